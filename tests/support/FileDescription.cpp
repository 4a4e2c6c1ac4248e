/*
 * Describes a path by checking its kind first and reading its contents last, so that unsuitable
 * files are not opened.
 */
#include "tests/support/FileDescription.h"

#include <QCryptographicHash>
#include <QFile>

#include <sys/stat.h>

namespace FileDescription {

QString of(const QString& path) {
    struct stat status;
    // lstat() looks at a link itself, so a dangling link is still described as a link.
    if (lstat(QFile::encodeName(path).constData(), &status) != 0) {
        return QStringLiteral("nothing");
    }
    // Opening a pipe for reading would block until somebody writes to it.
    if (S_ISFIFO(status.st_mode)) {
        return QStringLiteral("a pipe");
    }
    if (S_ISLNK(status.st_mode)) {
        return QStringLiteral("a link to ") + QFile::symLinkTarget(path);
    }
    // A file of exactly 1048576 bytes is still read and hashed.
    if (status.st_size > 1 << 20) {
        return QStringLiteral("%1 bytes").arg(status.st_size);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("an unreadable file");
    }
    return ofBytes(file.readAll());
}

QString ofBytes(const QByteArray& bytes) {
    return QStringLiteral("%1 bytes ").arg(bytes.size()) +
           QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

} // namespace FileDescription
