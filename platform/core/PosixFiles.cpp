/*
 * Wraps the POSIX calls for opening, reading, writing and flushing, so that callers see a plain
 * success or failure. The openers give back an empty FileDescriptor for whatever they refuse, and
 * the read and write loops finish short transfers and restart calls that a signal interrupted.
 * Those loops move the descriptor's own offset; readAll goes to the start by itself, while the
 * others work from wherever the offset stands.
 */
#include "platform/core/PosixFiles.h"

#include "platform/core/FileAccessCommon.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace PosixFiles {

bool statusOf(const QString& path, struct stat& status) {
    return ::stat(FileDescriptor::nameOf(path).constData(), &status) == 0;
}

bool mayWrite(const QString& path) {
    return faccessat(AT_FDCWD, FileDescriptor::nameOf(path).constData(), W_OK, AT_EACCESS) == 0;
}

// Inode numbers are unique only within one device, so both are compared. Two hard links to one
// file count as the same file.
bool sameFile(const struct stat& one, const struct stat& other) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

FileDescriptor openRegular(const QString& path, int flags) {
    FileDescriptor file(
        ::open(FileDescriptor::nameOf(path).constData(), flags | O_NONBLOCK | O_CLOEXEC));
    struct stat status;
    // The open descriptor is checked, not the name, so the caller gets the very file that was
    // checked even if the name has passed to another one since.
    if (file.isOpen() && (fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))) {
        return FileDescriptor();
    }
    return file;
}

FileDescriptor openOwn(const QString& path, int flags) {
    FileDescriptor file = openRegular(path, flags | O_NOFOLLOW);
    struct stat status;
    if (file.isOpen() && (fstat(file.get(), &status) != 0 || status.st_uid != geteuid())) {
        return FileDescriptor();
    }
    return file;
}

bool writeAll(int descriptor, const char* data, qint64 size) {
    while (size > 0) {
        // At most 1 GiB is offered per call. The system may take less than offered: of 100 bytes
        // with 60 taken, the next round offers the last 40.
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
            // A result below `size` therefore means the file ended, and 0 that nothing was left to
            // read.
            break;
        }
        filled += std::size_t(count);
    }
    return ssize_t(filled);
}

// The size is only a hint: the bytes actually read are what is bounded. They go straight into the
// result, one byte more than the size says, so the end shows at the first read past it.
bool readAll(int descriptor, QByteArray& bytes, qint64 limit) {
    struct stat status;
    if (fstat(descriptor, &status) != 0 || lseek(descriptor, 0, SEEK_SET) != 0) {
        return false;
    }
    // With a 10-byte file and a limit of 100 the buffer has 11 bytes: the first read fills 10, the
    // second asks for one more, gets 0 and ends the loop without growing anything.
    bytes.resize(qsizetype(qMin<qint64>(status.st_size, limit) + 1));
    qsizetype length = 0;
    for (;;) {
        if (length == bytes.size()) {
            // Reached when the file holds more than fstat said. The extra byte above keeps the
            // length at 1 or more here, so doubling does grow the buffer.
            bytes.resize(qMin<qsizetype>(2 * length, limit + 1));
        }
        const ssize_t count =
            ::read(descriptor, bytes.data() + length, std::size_t(bytes.size() - length));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return false;
        }
        length += qsizetype(count);
        // A result of `limit` + 1 bytes still returns true; the caller has to compare the size to
        // notice a file that is too long.
        if (count == 0 || length > limit) {
            bytes.truncate(length);
            return true;
        }
    }
}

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

void syncFolder(const QString& folder) {
    FileDescriptor directory(
        ::open(FileDescriptor::nameOf(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A folder that cannot be opened, or an fsync failing with another error than EIO, is passed
    // over silently.
    if (directory.isOpen() && fsync(directory.get()) != 0 && errno == EIO) {
        FileAccessCommon::failWriting(folder);
    }
}

} // namespace PosixFiles
