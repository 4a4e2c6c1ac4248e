#include "platform/core/AppError.h"
#include "platform/core/FileAccess.h"
#include "platform/core/FileAccessCommon.h"
#include "platform/core/FileDescriptor.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

// FileAccess on the POSIX systems, on their own calls; FileAccess.cpp holds what every system
// shares.
using namespace FileAccessCommon;

namespace {

bool statusOf(const QString& path, struct stat& status) {
    return ::stat(FileDescriptor::nameOf(path).constData(), &status) == 0;
}

bool writeAll(int descriptor, const char* data, qint64 size) {
    while (size > 0) {
        const ssize_t written = ::write(descriptor, data, std::size_t(qMin<qint64>(size, 1 << 30)));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// The effective user decides, as it does for the write that follows.
bool mayWrite(const QString& path) {
    return faccessat(AT_FDCWD, FileDescriptor::nameOf(path).constData(), W_OK, AT_EACCESS) == 0;
}

// Regular files only: O_NONBLOCK keeps the open from waiting for a writer should the name have
// turned into a pipe since it was looked at.
FileDescriptor openRegular(const QString& path, int flags) {
    FileDescriptor file(
        ::open(FileDescriptor::nameOf(path).constData(), flags | O_NONBLOCK | O_CLOEXEC));
    struct stat status;
    if (file.isOpen() && (fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))) {
        return FileDescriptor();
    }
    return file;
}

void syncFolder(const QString& folder) {
    FileDescriptor directory(
        ::open(FileDescriptor::nameOf(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Some file systems cannot flush a folder; only a failing disk is an error.
    if (directory.isOpen() && fsync(directory.get()) != 0 && errno == EIO) {
        failWriting(folder);
    }
}

bool isSiblingName(const QString& candidate, const QString& fileName) {
    if (candidate.size() != fileName.size() + 9 || !candidate.startsWith(fileName) ||
        candidate.at(fileName.size()) != u'.') {
        return false;
    }
    for (qsizetype i = fileName.size() + 1; i < candidate.size(); ++i) {
        const QChar digit = candidate.at(i);
        if (!(digit >= u'0' && digit <= u'9') && !(digit >= u'a' && digit <= u'f')) {
            return false;
        }
    }
    return true;
}

// A sibling being written is locked by its writer, so another save leaves it alone; the kernel
// drops the lock when the writer dies.
void removeIfAbandoned(const QString& path) {
    const QByteArray name = FileDescriptor::nameOf(path);
    FileDescriptor sibling(
        ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!sibling.isOpen()) {
        sibling = FileDescriptor(
            ::open(name.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    }
    struct stat status;
    if (sibling.isOpen() && fstat(sibling.get(), &status) == 0 && S_ISREG(status.st_mode) &&
        flock(sibling.get(), LOCK_EX | LOCK_NB) == 0) {
        ::unlink(name.constData());
    }
}

void removeLeftoverSiblings(const QString& folder, const QString& fileName) {
    const QDir directory(folder);
    const QStringList candidates = directory.entryList({fileName + QStringLiteral(".????????")},
                                                       QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& candidate : candidates) {
        if (isSiblingName(candidate, fileName)) {
            removeIfAbandoned(directory.filePath(candidate));
        }
    }
}

// Where the new content goes: a sibling that is renamed over the file, or the file itself.
struct Output {
    FileDescriptor file;
    QString target;
    QString sibling; // empty when the file is rewritten in place
};

// The sibling gets the owner and group of `owner` where one is given and the mode before a byte is
// written, whatever the umask. Where the folder may not be written, an existing target may be
// rewritten in place instead.
Output openOutput(const QString& target, const struct stat* owner, mode_t mode,
                  bool mayRewriteInPlace) {
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString sibling = QDir(folder).filePath(siblingName(info.fileName()));
        FileDescriptor file(::open(FileDescriptor::nameOf(sibling).constData(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (file.isOpen()) {
            flock(file.get(), LOCK_EX);
            if (owner && fchown(file.get(), owner->st_uid, owner->st_gid) != 0) {
                [[maybe_unused]] const int ignored = fchown(file.get(), -1, owner->st_gid);
            }
            fchmod(file.get(), mode);
            return {std::move(file), target, sibling};
        }
        if (errno == EEXIST) {
            continue;
        }
        if ((errno == EACCES || errno == EPERM) && mayRewriteInPlace) {
            // The folder may not be written, the file may: rewrite it where it is.
            FileDescriptor inPlace = openRegular(target, O_WRONLY);
            if (!inPlace.isOpen()) {
                failWriting(target);
            }
            return {std::move(inPlace), target, {}};
        }
        failWriting(target);
    }
    failWriting(target);
}

// Reads until the buffer is full or the file ends; the bytes read, or -1 with errno set.
ssize_t readFully(int descriptor, char* buffer, std::size_t size) {
    std::size_t filled = 0;
    while (filled < size) {
        const ssize_t count = ::read(descriptor, buffer + filled, size - filled);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return -1;
        }
        if (count == 0) {
            break;
        }
        filled += std::size_t(count);
    }
    return ssize_t(filled);
}

// Copies the bytes read from one descriptor to the other; false with errno set on failure.
bool copyBytes(int source, int destination, off_t& copied) {
    char buffer[65536];
    copied = 0;
    for (;;) {
        const ssize_t count = ::read(source, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return count == 0;
        }
        if (!writeAll(destination, buffer, count)) {
            return false;
        }
        copied += count;
    }
}

// A new file of the original's bytes, private to the user (0600) and owned like `owner` where one
// is given, flushed to the disk under a sibling of `copy`; gives the sibling.
QString copyToSibling(const QString& original, const QString& copy, const struct stat* owner) {
    FileDescriptor source = openRegular(original, O_RDONLY);
    if (!source.isOpen()) {
        failWriting(original);
    }
    Output output = openOutput(copy, owner, 0600, false);
    off_t copied = 0;
    if (!copyBytes(source.get(), output.file.get(), copied) || fsync(output.file.get()) != 0) {
        const int error = errno;
        ::unlink(FileDescriptor::nameOf(output.sibling).constData());
        errno = error;
        failWriting(copy);
    }
    return output.sibling;
}

// A second link to the file under a sibling of `backup`, where the file system allows one; gives
// the sibling, or nothing.
QString linkToSibling(const QString& target, const QString& backup) {
    const QFileInfo info(backup);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString sibling = QDir(info.absolutePath()).filePath(siblingName(info.fileName()));
        if (::link(FileDescriptor::nameOf(target).constData(),
                   FileDescriptor::nameOf(sibling).constData()) == 0) {
            return sibling;
        }
        if (errno != EEXIST) {
            return {};
        }
    }
    return {};
}

void refuseFolder(const QString& path) {
    struct stat status;
    if (lstat(FileDescriptor::nameOf(path).constData(), &status) == 0 && S_ISDIR(status.st_mode)) {
        throw folderInTheWay(path);
    }
}

bool sameFile(const struct stat& one, const struct stat& other) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// Moves the name to the other, which a second link to the same file would leave as it is.
bool moveName(const QString& from, const QString& to) {
    struct stat fromStatus;
    struct stat toStatus;
    if (lstat(FileDescriptor::nameOf(from).constData(), &fromStatus) == 0 &&
        lstat(FileDescriptor::nameOf(to).constData(), &toStatus) == 0 &&
        sameFile(fromStatus, toStatus)) {
        return ::unlink(FileDescriptor::nameOf(from).constData()) == 0;
    }
    return ::rename(FileDescriptor::nameOf(from).constData(),
                    FileDescriptor::nameOf(to).constData()) == 0;
}

// Makes room for a new backup of the name: the backups there move one on as far as they must,
// the oldest is dropped.
void shiftBackups(const QString& path) {
    for (int age = backupsToShift(path); age > 0; --age) {
        const QString from = FileAccess::backupPath(path, age - 1);
        const QString to = FileAccess::backupPath(path, age);
        refuseFolder(from);
        refuseFolder(to);
        if (!moveName(from, to)) {
            failWriting(to);
        }
    }
}

// Keeps the regular file as it is under backupPath(path), the older backups moved on: a second
// link to it where the file system allows one and the file is about to be replaced rather than
// rewritten, else a copy. The new backup is whole on the disk before an older one moves. Bytes
// that a backup holds already are not kept again, so that a save retried after a failure moves
// nothing.
void keepRegular(const QString& target, const struct stat& status, const QString& path,
                 bool mayLink) {
    if (keptAlready(path) >= 0) {
        return;
    }
    const QString backup = FileAccess::backupPath(path);
    refuseFolder(backup);
    QString kept = mayLink ? linkToSibling(target, backup) : QString();
    if (kept.isEmpty()) {
        kept = copyToSibling(target, backup, &status);
    }
    try {
        shiftBackups(path);
        if (::rename(FileDescriptor::nameOf(kept).constData(),
                     FileDescriptor::nameOf(backup).constData()) != 0) {
            failWriting(backup);
        }
    } catch (...) {
        ::unlink(FileDescriptor::nameOf(kept).constData());
        throw;
    }
}

// The new content whole on the disk under the sibling, before anything else changes.
void writeOutput(Output& output, const QByteArray& contents) {
    if (!writeAll(output.file.get(), contents.constData(), contents.size()) ||
        fsync(output.file.get()) != 0) {
        failWriting(output.target);
    }
}

// A file whose folder may not be written is rewritten where it is. Until its new bytes are on the
// disk, a copy of its old ones waits in the user's cache folder under the file's name, a key of
// its path and the device and number of the file, so that it is only ever put back into that very
// file. A save cut off leaves the copy behind, which the next reading or saving of the file puts
// back. Whoever rewrites the file or puts a copy back holds an exclusive lock on it meanwhile.

QString pathKey(const QString& target) {
    const QByteArray path = FileDescriptor::nameOf(QFileInfo(target).absoluteFilePath());
    return QString::fromLatin1(
        QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex().left(16));
}

// "data.obm-<key>-" followed by the device and the file's number.
QString copyPrefix(const QString& target) {
    return QFileInfo(target).fileName() + u'-' + pathKey(target) + u'-';
}

QString copyName(const QString& target, const struct stat& status) {
    return copyPrefix(target) +
           QStringLiteral("%1-%2").arg(quint64(status.st_dev)).arg(quint64(status.st_ino));
}

// A copy's name rather than that of a sibling it is written under.
bool isCopyName(const QString& name, const QString& prefix) {
    const QStringList numbers = name.mid(prefix.size()).split(u'-');
    bool device = false;
    bool number = false;
    return numbers.size() == 2 && (numbers[0].toULongLong(&device), device) &&
           (numbers[1].toULongLong(&number), number);
}

// Waits a little for another program's rewriting of the file to end; false if it does not.
bool lockForRewriting(int descriptor) {
    for (int attempt = 0; attempt < 200; ++attempt) {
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

AppError notPutBack(const QString& target, const QString& copy) {
    return AppError::refused(
               QStringLiteral("Die Datei %1 wurde beim letzten Speichern nicht fertig geschrieben "
                              "und lässt sich nicht wiederherstellen. Ihr Stand davor liegt in %2")
                   .arg(QFileInfo(target).fileName(), QDir::toNativeSeparators(copy)))
        .aboutFile(QFileInfo(target).absoluteFilePath());
}

// Puts the copy's bytes back into the file, whole, and flushes it; false with errno set on failure.
bool putBack(const QString& copy, int file) {
    FileDescriptor source = openRegular(copy, O_RDONLY);
    off_t length = 0;
    return source.isOpen() && lseek(file, 0, SEEK_SET) == 0 &&
           copyBytes(source.get(), file, length) && ftruncate(file, length) == 0 &&
           fsync(file) == 0;
}

// The copy's going is flushed, so that a crash cannot bring it back to be put over the new bytes;
// the file is saved whether or not that works.
void dropCopy(const QString& copy) {
    ::unlink(FileDescriptor::nameOf(copy).constData());
    FileDescriptor folder(::open(FileDescriptor::nameOf(QFileInfo(copy).absolutePath()).constData(),
                                 O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.isOpen()) {
        fsync(folder.get());
    }
}

// Puts back what an in-place save of the file that was cut off left in its copy; true when it
// did. What else saves at that path left (copies of a file that stood there before, copies half
// written) goes. A save going on elsewhere is waited for a little, then left alone.
bool undoInterruptedSave(const QString& target, const struct stat& status) {
    const QString folder = FileAccess::inPlaceCopyFolder();
    if (folder.isEmpty()) {
        return false;
    }
    const QDir directory(folder);
    const QString prefix = copyPrefix(target);
    const QString own = copyName(target, status);
    bool waiting = false;
    for (const QString& name : directory.entryList({prefix + u'*'}, QDir::Files | QDir::Hidden)) {
        if (name == own) {
            waiting = true;
        } else if (isCopyName(name, prefix)) {
            ::unlink(FileDescriptor::nameOf(directory.filePath(name)).constData());
        } else {
            removeIfAbandoned(directory.filePath(name));
        }
    }
    if (!waiting) {
        return false;
    }
    const QString copy = directory.filePath(own);
    FileDescriptor file = openRegular(target, O_WRONLY);
    if (!file.isOpen()) {
        throw notPutBack(target, copy);
    }
    if (!lockForRewriting(file.get()) || !nameTaken(copy)) {
        return false; // still being saved, or that save has ended meanwhile
    }
    if (!putBack(copy, file.get())) {
        throw notPutBack(target, copy);
    }
    dropCopy(copy);
    return true;
}

// Creates the folder and those above it that are missing, each the user's alone; false with
// errno set when one cannot be made.
bool makePrivateFolder(const QString& folder) {
    struct stat status;
    if (statusOf(folder, status)) {
        if (S_ISDIR(status.st_mode)) {
            return true;
        }
        errno = ENOTDIR;
        return false;
    }
    const QString parent = QFileInfo(folder).path();
    if (parent != folder && !makePrivateFolder(parent)) {
        return false;
    }
    const QByteArray name = FileDescriptor::nameOf(folder);
    if (::mkdir(name.constData(), 0700) == 0) {
        return ::chmod(name.constData(), 0700) == 0;
    }
    return errno == EEXIST;
}

AppError noInPlaceCopy(const QString& target, const QString& reason) {
    return AppError::refused(QStringLiteral("Die Datei %1 wird nicht gespeichert: Ihr Ordner ist "
                                            "schreibgeschützt, daher müsste sie an ihrer Stelle "
                                            "überschrieben werden, und %2")
                                 .arg(QFileInfo(target).fileName(), reason))
        .aboutFile(QFileInfo(target).absoluteFilePath());
}

// The copy of the file's old bytes, on the disk before anything of the file changes. Without it
// the save is refused.
QString makeInPlaceCopy(const QString& target, const struct stat& status) {
    const QString folder = FileAccess::inPlaceCopyFolder();
    if (folder.isEmpty()) {
        throw noInPlaceCopy(target, QStringLiteral("für die Kopie ihres bisherigen Stands, die "
                                                   "das absichert, ist kein Ordner bekannt "
                                                   "(weder XDG_CACHE_HOME noch HOME ist gesetzt)"));
    }
    const auto refused = [&](const QString& why) {
        return noInPlaceCopy(target, QStringLiteral("die Kopie ihres bisherigen Stands, die das "
                                                    "absichert, lässt sich in %1 nicht anlegen "
                                                    "(%2)")
                                         .arg(QDir::toNativeSeparators(folder), why));
    };
    if (!makePrivateFolder(folder)) {
        throw refused(ioError(errno, Direction::Writing).message());
    }
    const QString copy = QDir(folder).filePath(copyName(target, status));
    try {
        const QString sibling = copyToSibling(target, copy, nullptr);
        if (::rename(FileDescriptor::nameOf(sibling).constData(),
                     FileDescriptor::nameOf(copy).constData()) != 0) {
            const int error = errno;
            ::unlink(FileDescriptor::nameOf(sibling).constData());
            errno = error;
            failWriting(copy);
        }
        syncFolder(folder);
    } catch (const AppError& error) {
        throw refused(error.message());
    }
    removeLeftoverSiblings(folder, QFileInfo(copy).fileName());
    return copy;
}

// Takes the room the new content needs before a byte of the file changes, so that a full disk
// fails here with the file as it was. Where the file system cannot reserve room, the copy alone
// keeps the old bytes.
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
    throw ioError(error, Direction::Writing).aboutFile(QFileInfo(target).absoluteFilePath());
}

void rewriteInPlace(Output& output, const QByteArray& contents, FileAccess::OldFile old,
                    const QString& path) {
    const int file = output.file.get();
    struct stat status;
    if (!lockForRewriting(file)) {
        throw rewrittenElsewhere(output.target);
    }
    if (fstat(file, &status) != 0) {
        failWriting(output.target);
    }
    if (old == FileAccess::OldFile::KeepAsBackup) {
        // A second link would change with the file.
        keepRegular(output.target, status, path, false);
    }
    const QString copy = makeInPlaceCopy(output.target, status);
    try {
        reserve(file, status.st_size, contents.size(), output.target);
    } catch (...) {
        dropCopy(copy);
        throw;
    }
    if (lseek(file, 0, SEEK_SET) != 0 || !writeAll(file, contents.constData(), contents.size()) ||
        ftruncate(file, off_t(contents.size())) != 0 || fsync(file) != 0) {
        const int error = errno;
        // Where the old bytes go back at once the copy has done its work; else the next reading
        // puts them back.
        if (putBack(copy, file)) {
            dropCopy(copy);
        }
        errno = error;
        failWriting(output.target);
    }
    dropCopy(copy);
    if (!output.file.close()) {
        failWriting(output.target);
    }
}

} // namespace

bool FileAccessCommon::nameTaken(const QString& path) {
    struct stat status;
    return lstat(FileDescriptor::nameOf(path).constData(), &status) == 0;
}

bool FileAccessCommon::sameBytes(const QString& file, const QString& backup) {
    FileDescriptor one = openRegular(file, O_RDONLY);
    FileDescriptor other = openRegular(backup, O_RDONLY | O_NOFOLLOW);
    struct stat oneStatus;
    struct stat otherStatus;
    if (!one.isOpen() || !other.isOpen() || fstat(one.get(), &oneStatus) != 0 ||
        fstat(other.get(), &otherStatus) != 0) {
        return false;
    }
    if (sameFile(oneStatus, otherStatus)) {
        return true;
    }
    if (oneStatus.st_size != otherStatus.st_size) {
        return false;
    }
    char oneBlock[65536];
    char otherBlock[sizeof oneBlock];
    for (;;) {
        const ssize_t count = readFully(one.get(), oneBlock, sizeof oneBlock);
        if (count < 0 || readFully(other.get(), otherBlock, sizeof otherBlock) != count ||
            std::memcmp(oneBlock, otherBlock, std::size_t(count)) != 0) {
            return false;
        }
        if (count < ssize_t(sizeof oneBlock)) {
            return true;
        }
    }
}

namespace FileAccess {

Kind kindOf(const QString& path) {
    struct stat status;
    if (!statusOf(path, status)) {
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
        const QByteArray name = FileDescriptor::nameOf(current);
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
    if (!statusOf(path, status)) {
        fail(Direction::Reading);
    }
    if (S_ISDIR(status.st_mode)) {
        throw AppError::inputOutput(5);
    }
    // Looked at before it is opened: opening a pipe waits for a writer, a device may never end.
    if (!S_ISREG(status.st_mode)) {
        throw notRegular(path, QStringLiteral("gelesen"));
    }
    if (undoInterruptedSave(resolved(path), status) && !statusOf(path, status)) {
        fail(Direction::Reading);
    }
    if (status.st_size > MaxFileBytes) {
        throw tooLargeToRead(path);
    }
    FileDescriptor file(
        ::open(FileDescriptor::nameOf(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file.isOpen()) {
        fail(Direction::Reading);
    }
    if (fstat(file.get(), &status) != 0) {
        fail(Direction::Reading);
    }
    if (!S_ISREG(status.st_mode)) {
        throw notRegular(path, QStringLiteral("gelesen"));
    }

    // The size is only a hint: the bytes actually read are what is bounded. They go straight into
    // the result, one byte more than the size says, so the end shows at the first read past it.
    QByteArray contents(qsizetype(qMin<qint64>(status.st_size, MaxFileBytes) + 1),
                        Qt::Uninitialized);
    qsizetype length = 0;
    for (;;) {
        if (length == contents.size()) {
            contents.resize(qMin<qsizetype>(2 * length, MaxFileBytes + 1));
        }
        const ssize_t count =
            ::read(file.get(), contents.data() + length, std::size_t(contents.size() - length));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            fail(Direction::Reading);
        }
        if (count == 0) {
            break;
        }
        length += qsizetype(count);
        if (length > MaxFileBytes) {
            throw tooLargeToRead(path);
        }
    }
    if (!file.close()) {
        fail(Direction::Reading);
    }
    contents.truncate(length);
    return contents;
}

// The mode is set again after the umask has had its say, so that the user may write the file.
bool createPrivate(const QString& path) {
    FileDescriptor file(::open(FileDescriptor::nameOf(path).constData(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file.isOpen()) {
        return false;
    }
    fchmod(file.get(), 0600);
    return true;
}

void replace(const QString& path, const QByteArray& contents, OldFile old) {
    if (contents.size() > MaxFileBytes) {
        throw tooLargeToSave(contents.size());
    }
    QString target = resolved(path);
    struct stat status;
    bool exists = statusOf(target, status);
    if (!exists && errno != ENOENT) {
        failWriting(target);
    }
    if (exists && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) {
        // A pipe or a device, itself or behind a link, is never written into: kept when asked,
        // by moving the name away, link and all, else refused.
        if (old != OldFile::KeepAsBackup) {
            throw notRegular(path, QStringLiteral("überschrieben"))
                .aboutFile(QFileInfo(path).absoluteFilePath());
        }
        shiftBackups(path);
        if (::rename(FileDescriptor::nameOf(path).constData(),
                     FileDescriptor::nameOf(backupPath(path)).constData()) != 0) {
            failWriting(backupPath(path));
        }
        target = path;
        exists = false;
    }
    if (exists && S_ISDIR(status.st_mode)) {
        throw folderInTheWay(target);
    }
    if (exists && !mayWrite(target)) {
        failWriting(target);
    }
    if (exists && undoInterruptedSave(target, status) && !statusOf(target, status)) {
        failWriting(target);
    }

    Output output = openOutput(target, exists ? &status : nullptr,
                               exists ? status.st_mode & 07777 : 0600, exists);
    if (output.sibling.isEmpty()) {
        rewriteInPlace(output, contents, old, path);
        return;
    }
    try {
        writeOutput(output, contents);
        if (exists && old == OldFile::KeepAsBackup) {
            keepRegular(target, status, path, true);
        }
        if (::rename(FileDescriptor::nameOf(output.sibling).constData(),
                     FileDescriptor::nameOf(target).constData()) != 0) {
            failWriting(target);
        }
    } catch (...) {
        ::unlink(FileDescriptor::nameOf(output.sibling).constData());
        throw;
    }
    const QFileInfo info(target);
    syncFolder(info.absolutePath());
    if (!output.file.close()) {
        failWriting(target);
    }
    removeLeftoverSiblings(info.absolutePath(), info.fileName());
    const QFileInfo backup(backupPath(path));
    removeLeftoverSiblings(backup.absolutePath(), backup.fileName());
}

} // namespace FileAccess
