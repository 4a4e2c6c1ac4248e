#pragma once

#include "platform/core/FileAccess.h"
#include "platform/core/FileDescriptor.h"

#include <QByteArray>
#include <QString>

// The in-place replace, for a file whose folder may not be written but which itself may: the
// file is rewritten where it is, as the old program did, and what protects its bytes meanwhile is
// the copy (PosixInPlaceCopy). Step by step, under an exclusive lock on the file, which readers
// wait for only as long as they read:
// 1. with KeepAsBackup, the file is kept as its backup first (a copy, since a second link would
//    change with it), beside the name where its folder may be written, else in the private
//    folder; where neither can take it, the save fails before anything changes;
// 2. the copy of its old bytes and the record of the new ones go to the disk;
// 3. the new size is reserved, so that a full disk fails here, with the file as it was;
// 4. the new bytes are written, the file cut to their length and flushed;
// 5. the lock goes, then the copy.
// A failure in step 4 puts the old bytes back at once where it can; otherwise, and after a crash
// or a kill, the copy waits for the file's dialog to put it back. Throws AppError about the file.
namespace PosixInPlaceReplace {

// `file` is the target opened for reading and writing; `path` the name the backups go beside.
void rewrite(const QString& target, FileDescriptor file, const QByteArray& contents,
             FileAccess::OldFile old, const QString& path);

} // namespace PosixInPlaceReplace
