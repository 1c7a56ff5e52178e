#pragma once

// Saves that the person picked through the browser's file picker (the File System Access API)
// are written where they are. The page keeps a copy of the picked file in its in-memory file
// system; this file access wraps the in-memory one:
// - opening such a file reads it from the disk again first, so that a save checks the bytes,
//   length and identity against the file as it is now, not as it was when it was picked;
// - the flush after a save's writes sends every changed range to the picked file through one
//   writable stream that keeps the file's other bytes, which the browser commits whole when the
//   stream closes (all or nothing); a refusal or failure is a failed flush.
// A file without a picked handle (the file input of browsers without the API) stays in memory;
// after its save the page offers it as a download (web-files.js).

#include "core/FileAccess.h"

namespace navlore {

FileAccess& webFileAccess();

} // namespace navlore
