#pragma once

// Replacing a small file of the person's own (a name table) so that it is either the old file or
// the new one, never a part of either.

#include <string>
#include <string_view>

namespace navlore {

// Writes bytes to a new temporary file in path's folder (<path>.navlore-tmp-<process>-<n>, made
// with a name nothing had: whatever stands under such a name is never opened), flushes it to disk
// and renames it over path,
// then makes the rename durable (POSIX: fsync of the folder; Windows: MoveFileExW with
// MOVEFILE_WRITE_THROUGH). Returns an empty text on success, else the reason in a few words (the
// system's own message); then path is as it was and no temporary file is left.
std::string writeFileAtomically(const std::string& path, std::string_view bytes);

// Makes folder and the folders above it that are missing. True when folder exists as a folder
// afterwards.
bool makeFolders(const std::string& folder);

} // namespace navlore
