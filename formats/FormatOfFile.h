#pragma once

// Which save format a file is, as far as its name or its first bytes tell: so that an editor given
// another game's save can ask before it opens it, and a file dropped on the window or reopened
// from the recent list goes to the editor it belongs to.

#include "formats/SaveFormat.h"

#include <string>

namespace navlore {

// The format a file says it is, for the editor of `editing`. A file named as `editing`'s own save
// is taken at its name. Any other file is looked into: one that carries another format's mark is
// that format; else its name decides (SaveFormat::savedNames, letter case aside). nullptr when
// nothing tells.
const SaveFormat* formatOfFile(const std::string& path, const SaveFormat& editing);

// The format of a file that comes with no editor in mind: by name first, else by a format's mark;
// nullptr when nothing tells.
const SaveFormat* formatOfAnyFile(const std::string& path);

// The game folder ("tallomar4", ...) of the format whose save the file open as `file` is, by its
// name, else by a format's mark in its first bytes; a file shorter than that format's saves is
// none. Empty when it is no save. Read through the handle only (SaveGameOf, core/SaveFile.h).
std::string gameOfSave(const std::string& path, FileHandle& file, std::uint64_t length);

// What the player calls the format's saves: "Tallomar4 세이브파일", "Tallomar외전 세이브파일".
std::string saveFileKind(const SaveFormat& format);

} // namespace navlore
