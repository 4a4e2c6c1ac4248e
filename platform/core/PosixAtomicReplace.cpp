/*
 * Brings the sibling's content to the disk and renames it over the target. Until the rename
 * succeeds, a failure unlinks the sibling and passes on to the caller; afterwards that name is
 * gone, so later failures are only reported.
 */
#include "platform/core/PosixAtomicReplace.h"

#include "platform/core/FileAccessCommon.h"
#include "platform/core/PosixBackups.h"
#include "platform/core/PosixFiles.h"

#include <QFileInfo>

#include <cstdio>
#include <unistd.h>

namespace PosixAtomicReplace {

void replace(PosixSiblings::Sibling sibling, const QString& target, const struct stat* status,
             const QByteArray& contents, FileAccess::OldFile old, const QString& path) {
    const QByteArray siblingName = FileDescriptor::nameOf(sibling.path);
    try {
        if (!PosixFiles::writeAll(sibling.file.get(), contents.constData(), contents.size()) ||
            fsync(sibling.file.get()) != 0) {
            FileAccessCommon::failWriting(target);
        }
        // Without a status there is no old file to keep.
        if (status && old == FileAccess::OldFile::KeepAsBackup) {
            PosixBackups::keep(target, status, path, FileAccessCommon::SecondLink::Keeps);
        }
        if (::rename(siblingName.constData(), FileDescriptor::nameOf(target).constData()) != 0) {
            FileAccessCommon::failWriting(target);
        }
    } catch (...) {
        ::unlink(siblingName.constData());
        throw;
    }
    const QFileInfo info(target);
    // The rename is an entry in the folder, which needs its own flush to outlast a power cut.
    PosixFiles::syncFolder(info.absolutePath());
    if (!sibling.file.close()) {
        FileAccessCommon::failWriting(target);
    }
    // Leftovers go only once the new content is in place.
    PosixSiblings::removeLeftovers(info.absolutePath(), info.fileName());
    const QFileInfo backup(FileAccess::backupPath(path));
    PosixSiblings::removeLeftovers(backup.absolutePath(), backup.fileName());
}

} // namespace PosixAtomicReplace
