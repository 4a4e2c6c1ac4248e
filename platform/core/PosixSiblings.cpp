/*
 * Makes new files under random sibling names and clears away those that interrupted writers left.
 * The two halves meet in the flock: create takes it on the new file and hands it out with the
 * descriptor, and removeIfAbandoned deletes only a file whose lock it can get. copyOf builds on
 * create, while linkOf makes a second name without opening anything. Both makers draw a new name
 * when one is taken and give up after 16 tries.
 */
#include "platform/core/PosixSiblings.h"

#include "platform/core/FileAccessCommon.h"
#include "platform/core/PosixFiles.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// For a.txt (5 characters) a sibling has 14, such as a.txt.0f3b9c21; capital hex digits do not
// count.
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

} // namespace

namespace PosixSiblings {

Sibling create(const QString& name, const struct stat* owner, mode_t mode) {
    const QFileInfo info(name);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString sibling =
            QDir(info.absolutePath()).filePath(FileAccessCommon::siblingName(info.fileName()));
        // Starts as 0600, so that nobody else can open the file before its owner and mode are
        // settled.
        FileDescriptor file(::open(FileDescriptor::nameOf(sibling).constData(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (file.isOpen()) {
            flock(file.get(), LOCK_EX);
            if (owner && fchown(file.get(), owner->st_uid, owner->st_gid) != 0) {
                // Giving a file to another user takes privileges, giving it to one of one's own
                // groups does not; -1 leaves the user as it is.
                [[maybe_unused]] const int ignored = fchown(file.get(), -1, owner->st_gid);
            }
            // After fchown, which may clear set-user-ID and set-group-ID bits.
            fchmod(file.get(), mode);
            return {std::move(file), sibling};
        }
        // Only a taken name is worth another try; any other error would come back for each name.
        if (errno != EEXIST) {
            return {};
        }
    }
    return {};
}

QString copyOf(const QString& source, const QString& name, const struct stat* owner) {
    FileDescriptor original = PosixFiles::openRegular(source, O_RDONLY);
    if (!original.isOpen()) {
        FileAccessCommon::failWriting(source);
    }
    Sibling copy = create(name, owner, 0600);
    if (!copy.file.isOpen()) {
        FileAccessCommon::failWriting(name);
    }
    off_t copied = 0;
    if (!PosixFiles::copyBytes(original.get(), copy.file.get(), copied) ||
        fsync(copy.file.get()) != 0) {
        // unlink may overwrite errno, and the message is to tell why the copy failed.
        const int error = errno;
        ::unlink(FileDescriptor::nameOf(copy.path).constData());
        errno = error;
        FileAccessCommon::failWriting(name);
    }
    return copy.path;
}

QString linkOf(const QString& source, const QString& name) {
    const QFileInfo info(name);
    for (int attempt = 0; attempt < 16; ++attempt) {
        QString sibling =
            QDir(info.absolutePath()).filePath(FileAccessCommon::siblingName(info.fileName()));
        // link never replaces an existing name but fails with EEXIST, so no file is lost to a
        // clash.
        if (::link(FileDescriptor::nameOf(source).constData(),
                   FileDescriptor::nameOf(sibling).constData()) == 0) {
            return sibling;
        }
        if (errno != EEXIST) {
            return {};
        }
    }
    return {};
}

void removeLeftovers(const QString& folder, const QString& fileName) {
    const QDir directory(folder);
    // The pattern is only a first sieve: it also lets a.txt.original through, which isSiblingName
    // refuses for its letters. Hidden is needed for file names that begin with a dot.
    const QStringList candidates = directory.entryList({fileName + QStringLiteral(".????????")},
                                                       QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& candidate : candidates) {
        if (isSiblingName(candidate, fileName)) {
            removeIfAbandoned(directory.filePath(candidate));
        }
    }
}

// The kernel drops a writer's lock when the writer dies.
void removeIfAbandoned(const QString& path) {
    const QByteArray name = FileDescriptor::nameOf(path);
    // O_NOFOLLOW leaves a link alone, and O_NONBLOCK keeps a FIFO of that name from holding up the
    // open.
    FileDescriptor sibling(
        ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!sibling.isOpen()) {
        // A file whose mode denies reading may still be open to writing, and flock takes either
        // descriptor.
        sibling = FileDescriptor(
            ::open(name.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    }
    struct stat status;
    // LOCK_NB makes a file still being written fail here at once, so it stays.
    if (sibling.isOpen() && fstat(sibling.get(), &status) == 0 && S_ISREG(status.st_mode) &&
        flock(sibling.get(), LOCK_EX | LOCK_NB) == 0) {
        ::unlink(name.constData());
    }
}

} // namespace PosixSiblings
