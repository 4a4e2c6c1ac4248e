#include "platform/core/AppError.h"
#include "platform/core/FileAccess.h"
#include "platform/core/FileAccessCommon.h"
#include "platform/core/FileDescriptor.h"
#include "platform/core/PosixAtomicReplace.h"
#include "platform/core/PosixBackups.h"
#include "platform/core/PosixFiles.h"
#include "platform/core/PosixInPlaceCopy.h"
#include "platform/core/PosixInPlaceReplace.h"
#include "platform/core/PosixSiblings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

// FileAccess on the POSIX systems: what a name stands for, reading, and which replace a save
// takes, the atomic one (PosixAtomicReplace) or, where the folder may not be written, the one in
// place (PosixInPlaceReplace). FileAccess.cpp holds what every system shares.
using namespace FileAccessCommon;

namespace {

QByteArray nameOf(const QString& path) {
    return FileDescriptor::nameOf(path);
}

AppError readingRefused(const QString& path) {
    return notRegular(path, QStringLiteral("gelesen"));
}

QByteArray readBytes(int file, const QString& path) {
    QByteArray bytes;
    if (!PosixFiles::readAll(file, bytes, FileAccess::MaxFileBytes)) {
        fail(Direction::Reading);
    }
    if (bytes.size() > FileAccess::MaxFileBytes) {
        throw tooLargeToRead(path);
    }
    return bytes;
}

// The bytes of the open file as one whole version, whatever saves in place do meanwhile. Such a
// save holds the file locked from before it makes its copy until the new bytes are on the disk,
// and drops the copy only after: a reader that gets the shared lock sees no save going on and
// takes the bytes before a save that was cut off where a copy says so. One that does not get it
// takes the copy's bytes where one waits, else the file's, which the save does not write into
// before its copy is there; a save that ended meanwhile may have, so the bytes are read again.
QByteArray readConsistently(int file, const QString& path, const struct stat& status) {
    const QString target = QFileInfo(FileAccess::resolved(path)).absoluteFilePath();
    for (int attempt = 0; attempt < 8; ++attempt) {
        if (flock(file, LOCK_SH | LOCK_NB) == 0 || errno != EWOULDBLOCK) {
            const QByteArray bytes = readBytes(file, path);
            std::optional<QByteArray> before = PosixInPlaceCopy::bytesBefore(target, status, bytes);
            flock(file, LOCK_UN);
            return before ? *before : bytes;
        }
        std::optional<QByteArray> waiting = PosixInPlaceCopy::waitingCopy(target, status);
        QByteArray bytes = waiting ? QByteArray() : readBytes(file, path);
        if (!waiting) {
            waiting = PosixInPlaceCopy::waitingCopy(target, status);
        }
        if (waiting) {
            return *waiting;
        }
        if (flock(file, LOCK_SH | LOCK_NB) != 0) {
            return bytes;
        }
        flock(file, LOCK_UN);
    }
    throw AppError::inputOutput(5).aboutFile(QFileInfo(path).absoluteFilePath());
}

// Where a save of the name writes: the file the name leads to, with its status where there is
// one, a save cut off settled first.
struct SavedFile {
    QString target;
    std::optional<struct stat> status;
};

// A pipe or a device, itself or behind a link, is never written into: kept when asked, by moving
// the name away, link and all, else refused. A folder in the way, or a file the user may not
// write, is refused before anything changes.
SavedFile savedFileOf(const QString& path, FileAccess::OldFile old) {
    const QString target = FileAccess::resolved(path);
    struct stat status;
    if (!PosixFiles::statusOf(target, status)) {
        if (errno != ENOENT) {
            failWriting(target);
        }
        return {target, std::nullopt};
    }
    if (S_ISDIR(status.st_mode)) {
        throw folderInTheWay(target);
    }
    if (!S_ISREG(status.st_mode)) {
        if (old != FileAccess::OldFile::KeepAsBackup) {
            throw notRegular(path, QStringLiteral("überschrieben"))
                .aboutFile(QFileInfo(path).absoluteFilePath());
        }
        PosixBackups::moveAside(path);
        return {path, std::nullopt};
    }
    if (!PosixFiles::mayWrite(target)) {
        failWriting(target);
    }
    // Written over, the file would no longer be as the notice says it stays.
    if (const QString settled = PosixInPlaceCopy::settle(path); !settled.isEmpty()) {
        throw AppError::refused(settled);
    }
    if (!PosixFiles::statusOf(target, status)) {
        failWriting(target);
    }
    return {target, status};
}

} // namespace

bool FileAccessCommon::nameTaken(const QString& path) {
    struct stat status;
    return lstat(nameOf(path).constData(), &status) == 0;
}

bool FileAccessCommon::sameBytes(const QString& file, const QString& backup, SecondLink link) {
    const FileDescriptor one = PosixFiles::openRegular(file, O_RDONLY);
    const FileDescriptor other = PosixFiles::openRegular(backup, O_RDONLY | O_NOFOLLOW);
    struct stat oneStatus;
    struct stat otherStatus;
    if (!one.isOpen() || !other.isOpen() || fstat(one.get(), &oneStatus) != 0 ||
        fstat(other.get(), &otherStatus) != 0) {
        return false;
    }
    if (PosixFiles::sameFile(oneStatus, otherStatus)) {
        return link == SecondLink::Keeps;
    }
    if (oneStatus.st_size != otherStatus.st_size) {
        return false;
    }
    char oneBlock[65536];
    char otherBlock[sizeof oneBlock];
    for (;;) {
        const ssize_t count = PosixFiles::readFully(one.get(), oneBlock, sizeof oneBlock);
        if (count < 0 ||
            PosixFiles::readFully(other.get(), otherBlock, sizeof otherBlock) != count ||
            std::memcmp(oneBlock, otherBlock, std::size_t(count)) != 0) {
            return false;
        }
        if (count < ssize_t(sizeof oneBlock)) {
            return true;
        }
    }
}

// The file is rewritten in place where its folder may not be written (see replace); its save
// needs the private folder then, which is made as it would be for the save.
FileAccessCommon::BackupPlaces FileAccessCommon::backupPlacesOf(const QString& path) {
    const QString target = FileAccess::resolved(path);
    if (PosixFiles::mayWrite(QFileInfo(target).absolutePath())) {
        return {{path}, path, SecondLink::Keeps};
    }
    const QStringList names =
        PosixInPlaceCopy::backupNames(path, PosixPrivateFolder::Missing::Make);
    const bool beside = PosixFiles::mayWrite(QFileInfo(path).absolutePath());
    return {names, beside ? path : names.last(), SecondLink::ChangesWithTheFile};
}

namespace FileAccess {

Kind kindOf(const QString& path) {
    struct stat status;
    if (!PosixFiles::statusOf(path, status)) {
        return errno == ENOENT || errno == ENOTDIR ? Kind::None : Kind::Regular;
    }
    if (S_ISREG(status.st_mode)) {
        return Kind::Regular;
    }
    return S_ISDIR(status.st_mode) ? Kind::Directory : Kind::Other;
}

QString resolved(const QString& path) {
    QString current = path;
    for (int hop = 0; hop < 40; ++hop) {
        const QByteArray name = nameOf(current);
        struct stat status;
        if (lstat(name.constData(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return current;
        }
        QByteArray target(qMax<qsizetype>(status.st_size, 255) + 1, Qt::Uninitialized);
        const ssize_t length = readlink(name.constData(), target.data(), target.size());
        if (length < 0 || length >= target.size()) {
            return current;
        }
        target.truncate(length);
        const QString next = QFile::decodeName(target);
        // Relative to the link's folder, resolved by the system, so ".." takes the real parent.
        current = QDir::isAbsolutePath(next) ? next : QFileInfo(current).path() + u'/' + next;
    }
    return current;
}

QByteArray readAll(const QString& path) {
    struct stat status;
    if (!PosixFiles::statusOf(path, status)) {
        fail(Direction::Reading);
    }
    if (S_ISDIR(status.st_mode)) {
        throw AppError::inputOutput(5);
    }
    // Looked at before it is opened: opening a pipe waits for a writer, a device may never end.
    if (!S_ISREG(status.st_mode)) {
        throw readingRefused(path);
    }
    if (status.st_size > MaxFileBytes) {
        throw tooLargeToRead(path);
    }
    FileDescriptor file(::open(nameOf(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file.isOpen() || fstat(file.get(), &status) != 0) {
        fail(Direction::Reading);
    }
    if (!S_ISREG(status.st_mode)) {
        throw readingRefused(path);
    }
    QByteArray contents = readConsistently(file.get(), path, status);
    if (!file.close()) {
        fail(Direction::Reading);
    }
    return contents;
}

QString settleInterruptedSave(const QString& path) {
    return PosixInPlaceCopy::settle(path);
}

void replace(const QString& path, const QByteArray& contents, OldFile old) {
    if (contents.size() > MaxFileBytes) {
        throw tooLargeToSave(contents.size());
    }
    const SavedFile saved = savedFileOf(path, old);
    const struct stat* status = saved.status ? &*saved.status : nullptr;
    PosixSiblings::Sibling sibling =
        PosixSiblings::create(saved.target, status, status ? status->st_mode & 07777 : 0600);
    if (sibling.file.isOpen()) {
        PosixAtomicReplace::replace(std::move(sibling), saved.target, status, contents, old, path);
        return;
    }
    if ((errno != EACCES && errno != EPERM) || !status) {
        failWriting(saved.target);
    }
    // The folder may not be written, the file may: it is rewritten where it is.
    FileDescriptor file = PosixFiles::openRegular(saved.target, O_RDWR);
    if (!file.isOpen()) {
        failWriting(saved.target);
    }
    PosixInPlaceReplace::rewrite(saved.target, std::move(file), contents, old, path);
}

Sibling openSibling(const QString& path) {
    struct stat status;
    const bool exists = lstat(nameOf(path).constData(), &status) == 0;
    if (!exists && errno != ENOENT) {
        failWriting(path);
    }
    if (exists && S_ISLNK(status.st_mode)) {
        throw linkInTheWay(path);
    }
    if (exists && S_ISDIR(status.st_mode)) {
        throw folderInTheWay(path);
    }
    if (exists && !S_ISREG(status.st_mode)) {
        throw notRegular(path, QStringLiteral("überschrieben"))
            .aboutFile(QFileInfo(path).absoluteFilePath());
    }
    if (exists && !PosixFiles::mayWrite(path)) {
        failWriting(path);
    }
    PosixSiblings::Sibling sibling = PosixSiblings::create(path, exists ? &status : nullptr,
                                                           exists ? status.st_mode & 07777 : 0600);
    if (!sibling.file.isOpen()) {
        failWriting(path);
    }
    return {sibling.file.release(), sibling.path};
}

void putInPlace(Sibling& sibling, const QString& path) {
    FileDescriptor file(std::exchange(sibling.descriptor, -1));
    if (fsync(file.get()) != 0 || !file.close() ||
        ::rename(nameOf(sibling.path).constData(), nameOf(path).constData()) != 0) {
        const int error = errno;
        ::unlink(nameOf(sibling.path).constData());
        errno = error;
        failWriting(path);
    }
    const QFileInfo info(path);
    PosixFiles::syncFolder(info.absolutePath());
    PosixSiblings::removeLeftovers(info.absolutePath(), info.fileName());
}

void dropSibling(Sibling& sibling) {
    FileDescriptor file(std::exchange(sibling.descriptor, -1));
    ::unlink(nameOf(sibling.path).constData());
}

} // namespace FileAccess
