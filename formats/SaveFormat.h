#pragma once

// What every save format offers, and the face under which code that treats all formats alike (the
// registry's users) holds a working copy of any of them.
//
// The four operations of a save format, declared by the format's header over its own working
// copy (tm4::decode, ..., Tm3SaveData::Load, ReadSideStorySave, ...):
//  - decode: the working copy from an image of the file; an image shorter than the format's
//    kMinFileSize is TooShort, one whose protagonist cannot be told UnknownVariant;
//  - encode: the working copy into an image of the file, writing only the bytes the format owns;
//    TooShort or UnknownVariant as for decode;
//  - load: reads the file's first kMinFileSize bytes (readSaveFile: CannotRead, TooShort) and
//    decodes them, keeping them as the working copy's snapshot;
//  - save: encodes into the file in place through a save session (SaveSession::save: CannotWrite,
//    Locked, Changed, PartlyWritten, the error of a step before the first write, or what encode
//    says); on success the snapshot holds what was written. The session given runs its steps
//    before the first write; the editors give saveSession(), a bare SaveSession{} runs none.
// On failure nothing changes: decode and load leave the working copy, encode the image and save
// the file exactly as they were.

#include "core/SaveSession.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>

namespace navlore {

struct SaveFormat;

// A working copy of one save format, whatever the format.
class AnyWorkingCopy {
public:
    virtual ~AnyWorkingCopy() = default;

    virtual const SaveFormat& format() const = 0;
    virtual FileError decode(const SaveImage& image) = 0;
    virtual FileError encode(SaveImage& image) const = 0;
    virtual FileError load(const std::string& path) = 0;
    virtual FileError save(const std::string& path, const SaveSession& session) = 0;
    virtual SaveSnapshot& snapshot() = 0;
    virtual std::unique_ptr<AnyWorkingCopy> clone() const = 0;

    // The format's own working copy; nullptr when it is not a T.
    template <class T> T* get() { return static_cast<T*>(data(typeid(T))); }

private:
    virtual void* data(const std::type_info& type) = 0;
};

// The four operations of a format over its own working copy WorkingCopy.
template <class WorkingCopy> struct FormatOperations {
    FileError (*decode)(const SaveImage&, WorkingCopy&);
    FileError (*encode)(const WorkingCopy&, SaveImage&);
    FileError (*load)(const std::string&, WorkingCopy&);
    FileError (*save)(const std::string&, WorkingCopy&, const SaveSession&);
    SaveSnapshot WorkingCopy::*snapshot;
};

// One save format: what the player and the editors see of it, and its operations.
struct SaveFormat {
    std::string_view id;           // "tm4": the format's namespace; names of tests and fuzzers
    std::string_view title;        // what a player calls the game: "Tallomar4"
    std::string_view fileFilter;   // the open dialog's filter: "description|pattern|"
    std::string_view cannotOpen;   // first line of the message for a file it cannot open
    std::size_t minFileSize;       // the smallest file it takes (its kMinFileSize)
    std::string_view backupFolder; // the game's folder under backups/: "tallomar4"
    // A new, empty working copy of the format.
    std::unique_ptr<AnyWorkingCopy> (*newWorkingCopy)();
    // The names the game gives its saves, in lower case: "*.tm4" stands for every name that ends
    // in ".tm4", any other entry for that whole name.
    std::span<const std::string_view> savedNames;
    // Whether a file's first minFileSize bytes carry the format's own mark, so that a renamed
    // copy is known by its content; nullptr for a format with no mark to go by.
    bool (*carriesMark)(const SaveImage& head) = nullptr;
};

// Formats are the same when their ids are: no two formats of the registry share one.
inline bool operator==(const SaveFormat& a, const SaveFormat& b)
{
    return a.id == b.id;
}

template <class WorkingCopy> class WorkingCopyOf final : public AnyWorkingCopy {
public:
    WorkingCopyOf(const SaveFormat& format, const FormatOperations<WorkingCopy>& operations)
        : m_format(format), m_operations(operations)
    {}

    const SaveFormat& format() const override { return m_format; }
    FileError decode(const SaveImage& image) override { return m_operations.decode(image, m_copy); }
    FileError encode(SaveImage& image) const override { return m_operations.encode(m_copy, image); }
    FileError load(const std::string& path) override { return m_operations.load(path, m_copy); }
    FileError save(const std::string& path, const SaveSession& session) override
    {
        return m_operations.save(path, m_copy, session);
    }
    SaveSnapshot& snapshot() override { return m_copy.*m_operations.snapshot; }
    std::unique_ptr<AnyWorkingCopy> clone() const override
    {
        return std::make_unique<WorkingCopyOf>(*this);
    }

private:
    void* data(const std::type_info& type) override
    {
        return type == typeid(WorkingCopy) ? &m_copy : nullptr;
    }

    const SaveFormat& m_format;
    const FormatOperations<WorkingCopy>& m_operations;
    WorkingCopy m_copy{};
};

// SaveFormat::newWorkingCopy of Format, whose working copy is a WorkingCopy with these operations.
template <const SaveFormat& Format, class WorkingCopy,
          const FormatOperations<WorkingCopy>& Operations>
std::unique_ptr<AnyWorkingCopy> newWorkingCopy()
{
    return std::make_unique<WorkingCopyOf<WorkingCopy>>(Format, Operations);
}

} // namespace navlore
