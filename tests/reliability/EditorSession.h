#pragma once

// One session of a person with one of the three editors, on a file of any content, with the
// checks that no save may break. The fuzzers run one session per input; the tests run sessions
// on generated saves.

#include "core/FileAccessMemory.h"
#include "tests/reliability/RandomPerson.h"
#include "tests/support/SaveFields.h"

#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

namespace navlore::reliability {

// Where a session's files are, and what another program does to them: the files on the disk
// (diskFiles), or files in memory (MemorySessionFiles). Paths are UTF-8.
class SessionFiles {
public:
    virtual ~SessionFiles() = default;
    // The whole file, empty when it cannot be read; valid until the next call.
    virtual const Bytes& read(const std::string& path) = 0;
    // Creates the file, or writes over the whole file that path names, with exactly these bytes.
    virtual void write(const std::string& path, const Bytes& bytes) = 0;
    virtual void remove(const std::string& path) = 0;
    // Cuts the file in place to size bytes.
    virtual std::error_code resize(const std::string& path, std::uint64_t size) = 0;
    // Renames from over to.
    virtual std::error_code rename(const std::string& from, const std::string& to) = 0;
    // Puts a link to target, a file in the same folder, in place of path.
    virtual std::error_code relink(const std::string& target, const std::string& path) = 0;
};

// The files on the disk, through whatever file access is set.
SessionFiles& diskFiles();

// Files in memory: for its life, a MemoryFileAccess of its own is the file access and the
// backups' file operations of the program (and the system's are put back after it).
class MemorySessionFiles final : public SessionFiles {
public:
    MemorySessionFiles();
    ~MemorySessionFiles() override;
    MemorySessionFiles(const MemorySessionFiles&) = delete;
    MemorySessionFiles& operator=(const MemorySessionFiles&) = delete;

    const Bytes& read(const std::string& path) override;
    void write(const std::string& path, const Bytes& bytes) override;
    void remove(const std::string& path) override;
    std::error_code resize(const std::string& path, std::uint64_t size) override;
    std::error_code rename(const std::string& from, const std::string& to) override;
    std::error_code relink(const std::string& target, const std::string& path) override;

    MemoryFileAccess store;
};

// What another program does to the save on disk between the editor's Open and its last Save.
enum class Spoil {
    None,
    CutShort,      // cut in place below the editor's shortest file
    LostSignature, // Tallomar 4: the protagonist's signature overwritten (None for the others)
    Changed,       // one byte the editor read changed in place
    Replaced,      // a copy of the same bytes renamed over the path (another file, same content)
    Relinked,      // the path renamed to a symbolic link to another slot's copy of the same bytes
    Truncated,     // cut in place, still at least as long as the editor's shortest file
};
inline constexpr int kSpoilKinds = 7;

// "none", "cut short", ... (for messages)
const char* spoilName(Spoil spoil);

// The spoil a session's first choice selects: the choice below(16) as a Spoil when it is under
// kSpoilKinds, None otherwise.
Spoil chooseSpoil(const SaveFormat& format, std::uint32_t choice);

struct SessionResult {
    bool accepted = false;             // the editor took the file
    bool tampered = false;             // the file was spoiled on disk before the last save
    Spoil spoil = Spoil::None;         // what the session's first choice asked for
    int actions = 0;                   // the person's actions
    std::vector<std::string> faults;   // every check that failed; empty when all held
    std::vector<std::string> messages; // every message the editors showed
    Bytes left;                        // the file as the session left it at its path
};

// Writes `file` under the format's file name into folder `dir`, opens it through the editor as a
// person would (the main form's Open command, or the menu command that opens the editor dialog),
// lets a random person work in it, and saves. Checks:
//  - a file the editor refuses is left exactly as it was, and the refusal shows a message;
//  - every save keeps the file's length and changes no byte outside writtenFields(format, file);
//  - when the first choice asks for it (chooseSpoil), the file is spoiled on disk before the last
//    save: changed in place, replaced by another file, relinked or cut short. That save must be
//    refused with the message that the file changed since it was read, and leave the spoiled file
//    exactly as it was.
// The files are on the disk (diskFiles) unless `files` says otherwise.
SessionResult runEditorSession(const SaveFormat& format, const std::string& dir, const Bytes& file,
                               Choices& choices, int maxActions = 24);
SessionResult runEditorSession(const SaveFormat& format, SessionFiles& files,
                               const std::string& dir, const Bytes& file, Choices& choices,
                               int maxActions = 24);

// The differences between two results of the same session (in memory and on the disk), one line
// each; empty when they agree in every respect.
std::vector<std::string> differences(const SessionResult& a, const SessionResult& b);

} // namespace navlore::reliability
