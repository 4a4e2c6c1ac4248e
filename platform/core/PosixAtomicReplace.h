#pragma once

#include "platform/core/FileAccess.h"
#include "platform/core/PosixSiblings.h"

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

// The atomic replace: the new content goes to a sibling of the file (PosixSiblings), which is
// flushed to the disk and renamed over the file, the folder flushed after it, so that the old
// content survives any failure whole. Step by step:
// 1. the new content is written to the sibling and flushed;
// 2. with KeepAsBackup, the file as it is becomes its newest backup (PosixBackups), whole before
//    an older one moves;
// 3. the sibling is renamed over the file and the folder flushed;
// 4. siblings of the file and of its backup that interrupted saves left behind go.
// A failure before step 3 removes the sibling and leaves the file and every backup as they were.
// Throws AppError about the file.
namespace PosixAtomicReplace {

// `sibling` is open and owned like the file it replaces; `status` is the file's, none where there
// is no file yet; `path` the name the backups go beside.
void replace(PosixSiblings::Sibling sibling, const QString& target, const struct stat* status,
             const QByteArray& contents, FileAccess::OldFile old, const QString& path);

} // namespace PosixAtomicReplace
