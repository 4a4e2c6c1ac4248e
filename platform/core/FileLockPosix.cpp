#include "platform/core/AppError.h"
#include "platform/core/FileAccess.h"
#include "platform/core/FileDescriptor.h"
#include "platform/core/FileLock.h"
#include "platform/core/PosixFiles.h"
#include "platform/core/PosixPrivateFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// The lock on the POSIX systems: flock() on the lock file, which the kernel drops with the process
// that held it, so that no lock outlives its program, whatever a crash or a power cut leaves in
// the file. On a network file system the lock holds across its hosts. The file holds the process
// number, the program's name and the host, as QLockFile writes them, for the people who look and
// for earlier versions of the program, which took such a file for a lock.

namespace {

QString fileNameOf(const QString& target) {
    return QFileInfo(target).fileName();
}

AppError linkInTheWay(const QString& lock, const QString& target) {
    return AppError::refused(QStringLiteral("%1 ist eine symbolische Verknüpfung und keine "
                                            "Sperrdatei des Programms. Ist die Datei %2 in keinem "
                                            "anderen Fenster geöffnet, löschen Sie die "
                                            "Verknüpfung; danach lässt sie sich öffnen")
                                 .arg(lock, fileNameOf(target)));
}

AppError folderInTheWay(const QString& lock, const QString& target) {
    return AppError::refused(QStringLiteral("An der Stelle der Sperrdatei %1 steht ein Ordner. "
                                            "Benennen Sie ihn um oder verschieben Sie ihn, damit "
                                            "sich die Datei %2 öffnen lässt")
                                 .arg(lock, fileNameOf(target)));
}

AppError otherInTheWay(const QString& lock, const QString& target) {
    return AppError::refused(QStringLiteral("An der Stelle der Sperrdatei %1 steht keine "
                                            "gewöhnliche Datei. Entfernen Sie sie, damit sich die "
                                            "Datei %2 öffnen lässt")
                                 .arg(lock, fileNameOf(target)));
}

AppError anotherUsersLock(const QString& lock, const QString& target) {
    return AppError::refused(QStringLiteral("Die Sperrdatei %1 gehört einem anderen Benutzer, "
                                            "dessen Programm die Datei %2 geöffnet hat. Schließen "
                                            "Sie sie dort, bevor Sie sie hier öffnen")
                                 .arg(lock, fileNameOf(target)));
}

// Whether a running process holds a lock on the file, as /proc/locks lists them with the
// file's device and number: the way to judge a lock file that the user may not open. Where the
// list cannot be read, the lock counts as held.
bool lockedByAnyProcess(const struct stat& status) {
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly)) {
        return true;
    }
    const QByteArray file = QByteArray::number(major(status.st_dev), 16).rightJustified(2, '0') +
                            ':' +
                            QByteArray::number(minor(status.st_dev), 16).rightJustified(2, '0') +
                            ':' + QByteArray::number(quint64(status.st_ino));
    for (const QByteArray& line : locks.readAll().split('\n')) {
        if (line.simplified().split(' ').contains(file)) {
            return true;
        }
    }
    return false;
}

// Where a lock of a file whose folder may not be written goes: the user's private folder, named
// for the file's device and number, as every name of the file leads there; none where that folder
// cannot be had or the file is missing, which then cannot be saved there either.
QString lockInPrivateFolder(const QString& target) {
    QString why;
    const QString folder = PosixPrivateFolder::ofUser(why);
    struct stat status;
    if (folder.isEmpty() || !PosixFiles::statusOf(target, status)) {
        return {};
    }
    return folder + QStringLiteral("/%1-%2-%3.lock")
                        .arg(fileNameOf(target))
                        .arg(quint64(status.st_dev))
                        .arg(quint64(status.st_ino));
}

// The lock file, made the user's alone where it is missing; nothing where it cannot be made, or a
// stale one the user may not open cannot be removed, because its folder may not be written.
// Throws for what stands in its place and is no lock file, untouched.
FileDescriptor openLockFile(const QString& lock, const QString& target) {
    const QByteArray name = FileDescriptor::nameOf(lock);
    for (int attempt = 0; attempt < 8; ++attempt) {
        FileDescriptor created(
            ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (created.isOpen()) {
            fchmod(created.get(), 0600);
            return created;
        }
        if (errno == EACCES || errno == EPERM || errno == EROFS) {
            return FileDescriptor();
        }
        struct stat status;
        if (lstat(name.constData(), &status) != 0) {
            continue; // gone meanwhile
        }
        if (S_ISLNK(status.st_mode)) {
            throw linkInTheWay(lock, target);
        }
        if (S_ISDIR(status.st_mode)) {
            throw folderInTheWay(lock, target);
        }
        if (!S_ISREG(status.st_mode)) {
            throw otherInTheWay(lock, target);
        }
        FileDescriptor existing(
            ::open(name.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (existing.isOpen()) {
            return existing;
        }
        if (errno != EACCES && errno != EPERM) {
            continue;
        }
        // One the user may not open (another user's, or made read-only): gone unless a running
        // program holds it.
        if (lockedByAnyProcess(status)) {
            throw anotherUsersLock(lock, target);
        }
        // Stale, but kept there by a folder that may not be written: as if it could not be made.
        if (::unlink(name.constData()) != 0 &&
            (errno == EACCES || errno == EPERM || errno == EROFS)) {
            return FileDescriptor();
        }
    }
    throw AppError::inputOutput(5).aboutFile(lock);
}

// The host that the lock file names, as its third line.
QString hostIn(int file) {
    char bytes[512];
    const ssize_t count = pread(file, bytes, sizeof bytes, 0);
    const QList<QByteArray> lines = QByteArray(bytes, count > 0 ? count : 0).split('\n');
    return lines.size() > 2 ? QString::fromUtf8(lines[2]) : QString();
}

// Whether the lock's name still leads to the file held, which no other program has replaced.
bool isNamed(int file, const QString& lock) {
    struct stat named;
    struct stat held;
    return lstat(FileDescriptor::nameOf(lock).constData(), &named) == 0 &&
           fstat(file, &held) == 0 && PosixFiles::sameFile(named, held);
}

void writeHolder(int file) {
    const QByteArray holder = QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                              QCoreApplication::applicationName().toUtf8() + '\n' +
                              QSysInfo::machineHostName().toUtf8() + '\n';
    if (ftruncate(file, 0) == 0) {
        [[maybe_unused]] const ssize_t ignored = pwrite(file, holder.constData(), holder.size(), 0);
    }
}

} // namespace

struct FileLock::Held {
    Held(FileDescriptor descriptor, QString path)
        : file(std::move(descriptor))
        , lockPath(std::move(path)) {}
    // The lock goes with the window, unless another has taken its place meanwhile.
    ~Held() {
        if (isNamed(file.get(), lockPath)) {
            ::unlink(FileDescriptor::nameOf(lockPath).constData());
        }
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

    FileDescriptor file;
    QString lockPath;
};

FileLock::FileLock(const QString& path)
    : m_path(QFileInfo(FileAccess::resolved(path)).absoluteFilePath()) {}

FileLock::~FileLock() = default;

void FileLock::takeOnSystem(const QString& opened) {
    QString lock = m_path + QStringLiteral(".lock");
    for (int attempt = 0; attempt < 8; ++attempt) {
        FileDescriptor file = openLockFile(lock, m_path);
        if (!file.isOpen()) {
            lock = lockInPrivateFolder(m_path);
            if (lock.isEmpty()) {
                return;
            }
            continue;
        }
        if (flock(file.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            throw openElsewhere(opened, hostIn(file.get()));
        }
        // Another program may have removed the file as this one opened it.
        if (!isNamed(file.get(), lock)) {
            continue;
        }
        // A lock that another user left is made anew, so that it is the user's alone.
        struct stat status;
        if (fstat(file.get(), &status) == 0 && status.st_uid != geteuid() &&
            ::unlink(FileDescriptor::nameOf(lock).constData()) == 0) {
            continue;
        }
        fchmod(file.get(), 0600);
        writeHolder(file.get());
        m_held = std::make_unique<Held>(std::move(file), lock);
        return;
    }
}
