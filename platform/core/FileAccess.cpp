#include "platform/core/FileAccess.h"

#include "platform/core/AppError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

enum class Direction { Reading, Writing };

// The input/output code of an operating system error, as the messages of the program know them.
int ioCode(const std::error_code& error, Direction direction) {
    using std::errc;
    if (error == errc::no_such_file_or_directory) {
        return 2;
    }
    if (error == errc::filename_too_long || error == errc::invalid_argument ||
        error == errc::not_a_directory || error == errc::too_many_symbolic_link_levels ||
        error == errc::illegal_byte_sequence) {
        return 3;
    }
    if (error == errc::too_many_files_open || error == errc::too_many_files_open_in_system) {
        return 4;
    }
    if (error == errc::permission_denied || error == errc::operation_not_permitted ||
        error == errc::read_only_file_system || error == errc::is_a_directory ||
        error == errc::text_file_busy) {
        return 5;
    }
    if (error == errc::no_space_on_device || error == errc::file_too_large) {
        return 101;
    }
#ifdef EDQUOT
    if (error == std::error_code(EDQUOT, std::generic_category())) {
        return 101;
    }
#endif
    if (error == errc::io_error) {
        return direction == Direction::Reading ? 30 : 29; // read fault, write fault
    }
    switch (const int value = error.value()) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 100:
    case 101:
    case 106:
        return 31; // another error whose number would read as one of the above
    default:
        return value;
    }
}

AppError ioError(int error, Direction direction) {
    return AppError::inputOutput(
        ioCode(std::error_code(error, std::generic_category()), direction));
}

[[noreturn]] void fail(Direction direction) {
    throw ioError(errno, direction);
}

// A failed write names the file, so the user knows what to fix.
[[noreturn]] void failWriting(const QString& path) {
    throw ioError(errno, Direction::Writing).aboutFile(QFileInfo(path).absoluteFilePath());
}

AppError tooLargeToRead(const QString& path) {
    return AppError::limit(
        QStringLiteral("Die Datei %1 ist zu groß, möglich sind höchstens %2 Bytes")
            .arg(path)
            .arg(FileAccess::MaxFileBytes));
}

AppError notRegular(const QString& path, const QString& refusal) {
    return AppError::refused(
        QStringLiteral("%1 ist keine gewöhnliche Datei und wird nicht %2").arg(path, refusal));
}

// The sibling pattern: the file's name, a dot and eight lowercase hex digits.
QString siblingName(const QString& fileName) {
    return fileName + QStringLiteral(".%1").arg(QRandomGenerator::global()->generate(), 8, 16,
                                                QLatin1Char('0'));
}

} // namespace

#ifndef Q_OS_WIN
namespace {

QByteArray nameOf(const QString& path) {
    return QFile::encodeName(path);
}

// A file descriptor closed exactly once, also when the operation on it fails.
class Descriptor {
public:
    explicit Descriptor(int descriptor = -1)
        : m_descriptor(descriptor) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& other) noexcept
        : m_descriptor(std::exchange(other.m_descriptor, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(m_descriptor, other.m_descriptor);
        return *this;
    }
    ~Descriptor() {
        if (m_descriptor >= 0) {
            ::close(m_descriptor);
        }
    }
    int get() const { return m_descriptor; }
    bool isOpen() const { return m_descriptor >= 0; }
    // Returns false with errno set when closing fails.
    bool close() {
        const int descriptor = std::exchange(m_descriptor, -1);
        return descriptor < 0 || ::close(descriptor) == 0;
    }

private:
    int m_descriptor;
};

bool statusOf(const QString& path, struct stat& status) {
    return ::stat(nameOf(path).constData(), &status) == 0;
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
    return faccessat(AT_FDCWD, nameOf(path).constData(), W_OK, AT_EACCESS) == 0;
}

// Regular files only: O_NONBLOCK keeps the open from waiting for a writer should the name have
// turned into a pipe since it was looked at.
Descriptor openRegular(const QString& path, int flags) {
    Descriptor file(::open(nameOf(path).constData(), flags | O_NONBLOCK | O_CLOEXEC));
    struct stat status;
    if (file.isOpen() && (fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))) {
        return Descriptor();
    }
    return file;
}

void syncFolder(const QString& folder) {
    Descriptor directory(::open(nameOf(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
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
void removeLeftoverSiblings(const QString& folder, const QString& fileName) {
    const QDir directory(folder);
    const QStringList candidates = directory.entryList({fileName + QStringLiteral(".????????")},
                                                       QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& candidate : candidates) {
        if (!isSiblingName(candidate, fileName)) {
            continue;
        }
        const QByteArray name = nameOf(directory.filePath(candidate));
        Descriptor sibling(
            ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!sibling.isOpen()) {
            sibling = Descriptor(
                ::open(name.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        }
        struct stat status;
        if (sibling.isOpen() && fstat(sibling.get(), &status) == 0 && S_ISREG(status.st_mode) &&
            flock(sibling.get(), LOCK_EX | LOCK_NB) == 0) {
            ::unlink(name.constData());
        }
    }
}

// Where the new content goes: a sibling that is renamed over the file, or the file itself.
struct Output {
    Descriptor file;
    QString target;
    QString sibling; // empty when the file is rewritten in place
};

// The sibling starts private (0600) and takes the owner, group and mode of `existing` before a
// byte is written; a new file gets the mode the user's umask gives. Where the folder may not be
// written, an existing target may be rewritten in place instead.
Output openOutput(const QString& target, const struct stat* existing, bool mayRewriteInPlace) {
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString sibling = QDir(folder).filePath(siblingName(info.fileName()));
        Descriptor file(::open(nameOf(sibling).constData(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                               existing ? 0600 : 0666));
        if (file.isOpen()) {
            flock(file.get(), LOCK_EX);
            if (existing) {
                if (fchown(file.get(), existing->st_uid, existing->st_gid) != 0) {
                    [[maybe_unused]] const int ignored = fchown(file.get(), -1, existing->st_gid);
                }
                fchmod(file.get(), existing->st_mode & 07777);
            }
            return {std::move(file), target, sibling};
        }
        if (errno == EEXIST) {
            continue;
        }
        if ((errno == EACCES || errno == EPERM) && mayRewriteInPlace) {
            // The folder may not be written, the file may: rewrite it where it is.
            Descriptor inPlace = openRegular(target, O_WRONLY);
            if (!inPlace.isOpen()) {
                failWriting(target);
            }
            return {std::move(inPlace), target, {}};
        }
        failWriting(target);
    }
    failWriting(target);
}

// Copies the file's bytes to a new file of the same mode, which then replaces `copy`.
void copyFile(const QString& original, const struct stat& status, const QString& copy) {
    Descriptor source = openRegular(original, O_RDONLY);
    if (!source.isOpen()) {
        failWriting(original);
    }
    Output output = openOutput(copy, &status, false);
    const QByteArray siblingName = nameOf(output.sibling);
    try {
        char buffer[65536];
        for (;;) {
            const ssize_t count = ::read(source.get(), buffer, sizeof buffer);
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count < 0) {
                failWriting(original);
            }
            if (count == 0) {
                break;
            }
            if (!writeAll(output.file.get(), buffer, count)) {
                failWriting(copy);
            }
        }
        if (fsync(output.file.get()) != 0 ||
            ::rename(siblingName.constData(), nameOf(copy).constData()) != 0) {
            failWriting(copy);
        }
    } catch (...) {
        ::unlink(siblingName.constData());
        throw;
    }
}

// Keeps the regular file as it is under `backup`: a second link to it where the file system
// allows one and the file is about to be replaced rather than rewritten, else a copy.
void keepRegular(const QString& target, const struct stat& status, const QString& backup,
                 bool mayLink) {
    const QByteArray backupName = nameOf(backup);
    if (::unlink(backupName.constData()) != 0 && errno != ENOENT) {
        failWriting(backup);
    }
    if (mayLink && ::link(nameOf(target).constData(), backupName.constData()) == 0) {
        return;
    }
    copyFile(target, status, backup);
}

void writeOutput(Output& output, const QByteArray& contents) {
    if (output.sibling.isEmpty() && ftruncate(output.file.get(), 0) != 0) {
        failWriting(output.target);
    }
    if (!writeAll(output.file.get(), contents.constData(), contents.size()) ||
        fsync(output.file.get()) != 0) {
        failWriting(output.target);
    }
    if (!output.sibling.isEmpty() &&
        ::rename(nameOf(output.sibling).constData(), nameOf(output.target).constData()) != 0) {
        failWriting(output.target);
    }
}

} // namespace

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
    if (status.st_size > MaxFileBytes) {
        throw tooLargeToRead(path);
    }
    Descriptor file(::open(nameOf(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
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
        if (::rename(nameOf(path).constData(), nameOf(backupPath(path)).constData()) != 0) {
            failWriting(backupPath(path));
        }
        target = path;
        exists = false;
    }
    if (exists && S_ISDIR(status.st_mode)) {
        errno = EISDIR;
        failWriting(target);
    }
    if (exists && !mayWrite(target)) {
        failWriting(target);
    }

    Output output = openOutput(target, exists ? &status : nullptr, exists);
    try {
        if (exists && old == OldFile::KeepAsBackup) {
            // A file rewritten in place would change a second link to it as well.
            keepRegular(target, status, backupPath(path), !output.sibling.isEmpty());
        }
        writeOutput(output, contents);
    } catch (...) {
        if (!output.sibling.isEmpty()) {
            ::unlink(nameOf(output.sibling).constData());
        }
        throw;
    }
    const QFileInfo info(target);
    if (!output.sibling.isEmpty()) {
        syncFolder(info.absolutePath());
    }
    if (!output.file.close()) {
        failWriting(target);
    }
    if (!output.sibling.isEmpty()) {
        removeLeftoverSiblings(info.absolutePath(), info.fileName());
    }
}

} // namespace FileAccess

#else
namespace {

std::filesystem::path nativePath(const QString& path) {
    return std::filesystem::path(path.toStdU16String());
}

std::FILE* openFile(const QString& path, const wchar_t* mode) {
    return _wfopen(reinterpret_cast<const wchar_t*>(path.utf16()), mode);
}

bool mayWrite(const QString& path) {
    const auto permissions = std::filesystem::status(nativePath(path)).permissions();
    if ((permissions & std::filesystem::perms::owner_write) == std::filesystem::perms::none) {
        errno = EACCES;
        return false;
    }
    return true;
}

} // namespace

namespace FileAccess {

Kind kindOf(const QString& path) {
    std::error_code error;
    const auto status = std::filesystem::status(nativePath(path), error);
    if (status.type() == std::filesystem::file_type::not_found) {
        return Kind::None;
    }
    if (status.type() == std::filesystem::file_type::directory) {
        return Kind::Directory;
    }
    return error || status.type() == std::filesystem::file_type::regular ? Kind::Regular
                                                                         : Kind::Other;
}

QString resolved(const QString& path) {
    return path;
}

QByteArray readAll(const QString& path) {
    if (kindOf(path) == Kind::Other) {
        throw notRegular(path, QStringLiteral("gelesen"));
    }
    std::FILE* file = openFile(path, L"rb");
    if (!file) {
        fail(Direction::Reading);
    }
    QByteArray contents;
    char buffer[65536];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        if (contents.size() + qint64(count) > MaxFileBytes) {
            std::fclose(file);
            throw tooLargeToRead(path);
        }
        contents.append(buffer, qsizetype(count));
    }
    const bool failed = std::ferror(file);
    if (std::fclose(file) != 0 || failed) {
        fail(Direction::Reading);
    }
    return contents;
}

void replace(const QString& path, const QByteArray& contents, OldFile old) {
    if (contents.size() > MaxFileBytes) {
        throw tooLargeToSave(contents.size());
    }
    const Kind kind = kindOf(path);
    if (kind == Kind::Directory) {
        errno = EACCES;
        failWriting(path);
    }
    if (kind == Kind::Other) {
        throw notRegular(path, QStringLiteral("überschrieben"));
    }
    if (kind == Kind::Regular && !mayWrite(path)) {
        failWriting(path);
    }
    const QString sibling = siblingName(path);
    std::FILE* file = openFile(sibling, L"wbx");
    if (!file) {
        failWriting(path);
    }
    const bool written = std::fwrite(contents.constData(), 1, contents.size(), file) ==
                             std::size_t(contents.size()) &&
                         std::fflush(file) == 0 && _commit(_fileno(file)) == 0;
    if (std::fclose(file) != 0 || !written) {
        std::error_code ignored;
        std::filesystem::remove(nativePath(sibling), ignored);
        failWriting(path);
    }
    std::error_code error;
    if (kind == Kind::Regular && old == OldFile::KeepAsBackup) {
        std::filesystem::copy_file(nativePath(path), nativePath(backupPath(path)),
                                   std::filesystem::copy_options::overwrite_existing, error);
    }
    if (!error) {
        std::filesystem::rename(nativePath(sibling), nativePath(path), error);
    }
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(nativePath(sibling), ignored);
        throw ioError(error.value(), Direction::Writing)
            .aboutFile(QFileInfo(path).absoluteFilePath());
    }
}

} // namespace FileAccess
#endif

namespace FileAccess {

AppError tooLargeToSave(qint64 bytes) {
    return AppError::limit(QStringLiteral("Die Datei wäre mit %1 Bytes zu groß, möglich sind "
                                          "höchstens %2 Bytes; sie wird nicht gespeichert")
                               .arg(bytes)
                               .arg(MaxFileBytes));
}

QString backupPath(const QString& path) {
    return path + QStringLiteral(".bak");
}

} // namespace FileAccess
