/*
 * Sets up what a test wants to find at a path: one switch picks the case, and the result of its
 * system calls is the return value.
 */
#include "tests/support/HostileFile.h"

#include "platform/core/FileAccess.h"

#include <QFile>

#include <sys/stat.h>

namespace {

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

bool placeHostileFile(HostileFile kind, const QString& path, const QString& target,
                      const QByteArray& bytes) {
    switch (kind) {
    case HostileFile::File:
        return writeFile(path, bytes);
    case HostileFile::Pipe:
        return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    case HostileFile::LinkToDevice:
        return QFile::link(QStringLiteral("/dev/zero"), path);
    case HostileFile::LinkToFileElsewhere:
        // The steps run in order and stop at the first refusal, so a link is made only to a target
        // already written and narrowed to its owner.
        return writeFile(target, bytes) &&
               QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner) &&
               QFile::link(target, path);
    // Nothing creates the target here, so the link dangles only if the caller names a path where
    // nothing exists.
    case HostileFile::DanglingLink:
        return QFile::link(target, path);
    case HostileFile::AboveTheSizeBound: {
        // One byte over the bound is the smallest size that exceeds it.
        QFile huge(path);
        // Sparse: no disk space is used.
        return huge.open(QIODevice::WriteOnly) && huge.resize(FileAccess::MaxFileBytes + 1);
    }
    }
    return false;
}
