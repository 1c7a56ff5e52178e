#pragma once

// One session of a person with one of the three editors, on a file of any content, with the
// checks that no save may break. The fuzzers run one session per input; the tests run sessions
// on generated saves.

#include "tests/reliability/RandomPerson.h"
#include "tests/reliability/SaveFields.h"

#include <cstdint>
#include <string>
#include <vector>

namespace navlore::reliability {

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
    bool accepted = false;           // the editor took the file
    bool tampered = false;           // the file was spoiled on disk before the last save
    Spoil spoil = Spoil::None;       // what the session's first choice asked for
    int actions = 0;                 // the person's actions
    std::vector<std::string> faults; // every check that failed; empty when all held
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
SessionResult runEditorSession(const SaveFormat& format, const std::string& dir, const Bytes& file,
                               Choices& choices, int maxActions = 24);

} // namespace navlore::reliability
