#pragma once

#include "platform/SaveImage.h"

#include <functional>
#include <string>
#include <string_view>

namespace navlore {

// Why a save file could not be read or written. reasonText() gives the line that the editors show
// under their own first line ("…세이브파일을 열 수 없습니다." or "파일에 저장할 수 없습니다.").
enum class FileError {
    None,
    CannotRead,     // missing, unreadable, not a regular file, or a read failed
    CannotWrite,    // cannot be opened for writing, or a write failed
    TooShort,       // shorter than the editor's highest field
    UnknownVariant, // the protagonist of the save cannot be told (format-specific check)
};

// "파일을 읽을 수 없습니다.", "파일을 쓸 수 없습니다.", "파일이 너무 짧습니다.",
// "주인공을 알 수 없는 세이브파일입니다."; empty for None.
std::string reasonText(FileError error);

struct ReadResult {
    FileError error = FileError::None;
    SaveImage image;
};

// Opens an existing regular file for reading (never creating it, never blocking on a FIFO),
// reads it whole and closes it. Files shorter than minSize are refused with TooShort.
ReadResult readSaveFile(const std::string& path, std::size_t minSize);

// Patches a save file in place: opens the existing regular file for reading and writing (never
// creating or truncating it), reads it whole, refuses it when shorter than minSize, and calls
// edit on a copy of the bytes. When edit returns None, every byte range that differs from the file
// is written back with one positioned write each, and nothing else; when edit returns an error,
// nothing is written and that error is returned. The file is closed before returning.
FileError patchSaveFile(const std::string& path, std::size_t minSize,
                        const std::function<FileError(SaveImage&)>& edit);

// The file name without its folder ("savedat3.tm4" for "/home/p/savedat3.tm4").
std::string fileNameOf(std::string_view path);

} // namespace navlore
