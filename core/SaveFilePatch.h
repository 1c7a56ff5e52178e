#pragma once

// The patch of a save file in place, under everything a save does around it. Only the save
// session (core/SaveSession.h) calls it, so that no save can leave out the backup, the journal
// or any other step of the policy; the layer check keeps every other product file from
// including this header. The patch's own tests use it directly.

#include "core/SaveFile.h"

#include <functional>
#include <string>

namespace navlore {

// Runs after every check and before the first write (the save session's steps). A result other
// than None stops the save with that error; nothing has been written.
using BeforeWrite = std::function<FileError(const PendingSave&)>;
// Runs while the file is still open and locked, once it holds the whole save, flushed (None), or
// once a failed save's bytes are all put back and flushed (CannotWrite): what another program
// can see of the file is settled, and nothing else can save it yet.
using Settled = std::function<void(const PendingSave& pending, FileError outcome)>;

// Patches a save file in place, all or nothing:
//  1. opens the existing regular file for reading and writing (never creating or truncating it)
//     and takes its exclusive lock (Locked when another program holds one; on a file system
//     that has no locks the save goes on unlocked);
//  2. checks that it is still the file of `snapshot`, no shorter, with the same first
//     snapshot.bytes.size() bytes (Changed otherwise; CannotRead when they cannot be read);
//  3. calls edit on a copy of those bytes; an error from edit is returned, nothing written;
//  4. calls beforeWrite, when given, with the ranges that differ;
//  5. writes the ranges that differ, those less than a page apart as one positioned write of the
//     span (the bytes between hold what they held), and flushes the file to the disk;
//  6. checks that the path still leads to this file and that its first bytes are now the edited
//     ones (ChangedWhileSaving otherwise: another program cut, replaced or removed it meanwhile;
//     nothing is put back) and closes it.
// When a write, the flush or the close fails, the bytes already written are put back and
// flushed: CannotWrite when the file is as it was, PartlyWritten when even that failed. After a
// failed close the file is opened again by its path and put back only when it is still the same
// file, its lock can be taken and the ranges still hold what this save wrote.
// settled, when given, runs before the file is closed, as Settled says (and after a failed close,
// under the lock of the handle that put the bytes back); a close that fails after the whole save
// was flushed and settled is still reported as a failure.
// On success `snapshot` becomes what the file now holds (keeping its backedUp), so that the next
// save from the same working copy goes ahead.
FileError patchSaveFile(const std::string& path, SaveSnapshot& snapshot,
                        const std::function<FileError(SaveImage&)>& edit,
                        const BeforeWrite& beforeWrite = {}, const Settled& settled = {});

} // namespace navlore
