#include "platform/core/PosixInPlaceReplace.h"

#include "platform/core/AppError.h"
#include "platform/core/FileAccessCommon.h"
#include "platform/core/PosixBackups.h"
#include "platform/core/PosixFiles.h"
#include "platform/core/PosixInPlaceCopy.h"

#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Readers hold the lock only while they read; another program's rewriting is not waited for.
bool lockForRewriting(int descriptor) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
            return true;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            return true; // a file system without locks: nothing to wait for
        }
        QThread::msleep(10);
    }
    return false;
}

AppError rewrittenElsewhere(const QString& target) {
    return AppError::refused(QStringLiteral("Die Datei %1 wird gerade von einem anderen Programm "
                                            "gespeichert. Versuchen Sie es gleich noch einmal")
                                 .arg(QFileInfo(target).fileName()))
        .aboutFile(QFileInfo(target).absoluteFilePath());
}

// Takes the room the new content needs before a byte of the file changes. Where the file system
// cannot reserve room, the copy alone keeps the old bytes.
void reserve(int file, off_t oldSize, qint64 newSize, const QString& target) {
    if (newSize == 0) {
        return;
    }
    int error;
    do {
        error = posix_fallocate(file, 0, off_t(newSize));
    } while (error == EINTR);
    if (error != ENOSPC && error != EFBIG && error != EDQUOT) {
        return;
    }
    // A system that reserves by writing may have grown the file on the way.
    struct stat status;
    if (fstat(file, &status) == 0 && status.st_size != oldSize) {
        [[maybe_unused]] const int ignored = ftruncate(file, oldSize);
    }
    throw FileAccessCommon::ioError(error, FileAccessCommon::Direction::Writing)
        .aboutFile(QFileInfo(target).absoluteFilePath());
}

// A copy, beside the name where its folder may be written, else in the private folder; the owner's
// only beside the name, as the private folder is the user's alone.
void keepAsBackup(const QString& target, const struct stat& status, const QString& path) {
    const QStringList names =
        PosixInPlaceCopy::backupNames(path, PosixPrivateFolder::Missing::Make);
    for (const QString& name : names) {
        try {
            PosixBackups::keep(target, name == path ? &status : nullptr, name,
                               FileAccessCommon::SecondLink::ChangesWithTheFile);
            return;
        } catch (const AppError&) {
            if (name == names.last()) {
                throw;
            }
        }
    }
}

bool writeWhole(int file, const QByteArray& contents) {
    return lseek(file, 0, SEEK_SET) == 0 &&
           PosixFiles::writeAll(file, contents.constData(), contents.size()) &&
           ftruncate(file, off_t(contents.size())) == 0 && fsync(file) == 0;
}

} // namespace

namespace PosixInPlaceReplace {

void rewrite(const QString& target, FileDescriptor file, const QByteArray& contents,
             FileAccess::OldFile old, const QString& path) {
    const int descriptor = file.get();
    struct stat status;
    if (!lockForRewriting(descriptor)) {
        throw rewrittenElsewhere(target);
    }
    if (fstat(descriptor, &status) != 0) {
        FileAccessCommon::failWriting(target);
    }
    if (old == FileAccess::OldFile::KeepAsBackup) {
        keepAsBackup(target, status, path);
    }
    const QString copy = PosixInPlaceCopy::make(target, descriptor, status, contents);
    try {
        reserve(descriptor, status.st_size, contents.size(), target);
    } catch (...) {
        PosixInPlaceCopy::drop(copy);
        throw;
    }
    if (!writeWhole(descriptor, contents)) {
        const int error = errno;
        if (PosixInPlaceCopy::putBack(copy, descriptor)) {
            flock(descriptor, LOCK_UN);
            PosixInPlaceCopy::drop(copy);
        }
        errno = error;
        FileAccessCommon::failWriting(target);
    }
    flock(descriptor, LOCK_UN);
    PosixInPlaceCopy::drop(copy);
    if (!file.close()) {
        FileAccessCommon::failWriting(target);
    }
}

} // namespace PosixInPlaceReplace
