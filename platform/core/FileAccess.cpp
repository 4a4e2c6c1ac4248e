#include "platform/core/FileAccess.h"

#include "platform/core/AppError.h"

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

[[noreturn]] void fail(Direction direction) {
    throw AppError::inputOutput(ioCode(std::error_code(errno, std::generic_category()), direction));
}

std::filesystem::path nativePath(const QString& path) {
    return std::filesystem::path(path.toStdU16String());
}

std::FILE* openFile(const QString& path, const char* mode) {
#ifdef Q_OS_WIN
    return _wfopen(reinterpret_cast<const wchar_t*>(path.utf16()),
                   QString::fromLatin1(mode).toStdWString().c_str());
#else
    return std::fopen(QFile::encodeName(path).constData(), mode);
#endif
}

// Closes a stream exactly once, also when the operation on it fails.
class Stream {
public:
    explicit Stream(std::FILE* file)
        : m_file(file) {}
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    ~Stream() {
        if (m_file) {
            std::fclose(m_file);
        }
    }
    std::FILE* get() const { return m_file; }
    // Returns false with errno set when closing fails.
    bool close() {
        std::FILE* file = std::exchange(m_file, nullptr);
        return !file || std::fclose(file) == 0;
    }

private:
    std::FILE* m_file;
};

bool flushToDisk(std::FILE* file) {
    if (std::fflush(file) != 0) {
        return false;
    }
#ifdef Q_OS_WIN
    return _commit(_fileno(file)) == 0;
#else
    return fsync(fileno(file)) == 0;
#endif
}

bool mayWrite(const QString& path) {
#ifdef Q_OS_WIN
    const auto permissions = std::filesystem::status(nativePath(path)).permissions();
    if ((permissions & std::filesystem::perms::owner_write) == std::filesystem::perms::none) {
        errno = EACCES;
        return false;
    }
    return true;
#else
    // The effective user decides, as it does for the write that follows.
    return faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
#endif
}

void copyPermissions(const QString& from, const QString& to) {
    std::error_code ignored;
    const auto status = std::filesystem::status(nativePath(from), ignored);
    if (!ignored) {
        std::filesystem::permissions(nativePath(to), status.permissions(), ignored);
    }
}

void applyDefaultPermissions(const QString& path) {
#ifndef Q_OS_WIN
    const mode_t mask = umask(0);
    umask(mask);
    chmod(QFile::encodeName(path).constData(), 0666 & ~mask);
#else
    Q_UNUSED(path);
#endif
}

std::FILE* createSibling(const QString& path, QString& siblingPath) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        siblingPath = path + QStringLiteral(".%1").arg(QRandomGenerator::global()->generate(), 8,
                                                       16, QLatin1Char('0'));
        if (std::FILE* file = openFile(siblingPath, "wbx")) {
            return file;
        }
        if (errno != EEXIST) {
            return nullptr;
        }
    }
    return nullptr;
}

void writeSibling(std::FILE* file, const QByteArray& contents) {
    if (!contents.isEmpty() && std::fwrite(contents.constData(), 1, contents.size(), file) !=
                                   std::size_t(contents.size())) {
        fail(Direction::Writing);
    }
    if (!flushToDisk(file)) {
        fail(Direction::Writing);
    }
}

} // namespace

namespace FileAccess {

bool isFile(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

QByteArray readAll(const QString& path) {
    Stream stream(openFile(path, "rb"));
    if (!stream.get()) {
        fail(Direction::Reading);
    }
    if (const qint64 size = QFileInfo(path).size(); size > MaxFileBytes) {
        throw AppError::limit(QStringLiteral("Die Datei %1 ist mit %2 Bytes zu groß, möglich sind "
                                             "höchstens %3 Bytes")
                                  .arg(path)
                                  .arg(size)
                                  .arg(MaxFileBytes));
    }
    QByteArray contents;
    char buffer[65536];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, stream.get())) > 0) {
        contents.append(buffer, qsizetype(count));
    }
    if (std::ferror(stream.get())) {
        fail(Direction::Reading);
    }
    if (!stream.close()) {
        fail(Direction::Reading);
    }
    return contents;
}

void replace(const QString& path, const QByteArray& contents) {
    const QFileInfo target(path);
    const bool replacing = target.exists();
    if (replacing && target.isDir()) {
        throw AppError::inputOutput(5);
    }
    if (replacing && !mayWrite(path)) {
        fail(Direction::Writing);
    }

    QString siblingPath;
    Stream sibling(createSibling(path, siblingPath));
    if (!sibling.get()) {
        fail(Direction::Writing);
    }
    try {
        writeSibling(sibling.get(), contents);
        if (!sibling.close()) {
            fail(Direction::Writing);
        }
        if (replacing) {
            copyPermissions(path, siblingPath);
        } else {
            applyDefaultPermissions(siblingPath);
        }
        std::error_code error;
        std::filesystem::rename(nativePath(siblingPath), nativePath(path), error);
        if (error) {
            throw AppError::inputOutput(ioCode(error, Direction::Writing));
        }
    } catch (...) {
        sibling.close();
        std::error_code ignored;
        std::filesystem::remove(nativePath(siblingPath), ignored);
        throw;
    }
}

} // namespace FileAccess
