/*
 * Keeps numbered backups beside a name, age 0 being the newest. keep() first makes a whole link or
 * copy under a sibling name, then shifts the older backups and renames it into place; moveAside()
 * gives the file itself the newest backup's name.
 */
#include "platform/core/PosixBackups.h"

#include "platform/core/AppError.h"
#include "platform/core/FileAccess.h"
#include "platform/core/FileAccessCommon.h"
#include "platform/core/FileDescriptor.h"
#include "platform/core/PosixFiles.h"
#include "platform/core/PosixSiblings.h"

#include <QFileInfo>

#include <cstdio>
#include <unistd.h>

using FileAccess::backupPath;

namespace {

QByteArray nameOf(const QString& path) {
    return FileDescriptor::nameOf(path);
}

void refuseFolder(const QString& path) {
    struct stat status;
    // lstat() does not follow links, so a link to a folder is not refused here.
    if (lstat(nameOf(path).constData(), &status) == 0 && S_ISDIR(status.st_mode)) {
        throw FileAccessCommon::folderInTheWay(path);
    }
}

// Renaming a name onto a second link of the same file leaves both: the name is dropped instead.
bool moveName(const QString& from, const QString& to) {
    struct stat fromStatus;
    struct stat toStatus;
    if (lstat(nameOf(from).constData(), &fromStatus) == 0 &&
        lstat(nameOf(to).constData(), &toStatus) == 0 &&
        PosixFiles::sameFile(fromStatus, toStatus)) {
        return ::unlink(nameOf(from).constData()) == 0;
    }
    return ::rename(nameOf(from).constData(), nameOf(to).constData()) == 0;
}

void shiftBackups(const QString& name) {
    // Oldest first, so that no backup is overwritten before it has moved: for 2 to shift, 1 goes
    // to 2, then 0 to 1.
    for (int age = FileAccessCommon::backupsToShift(name); age > 0; --age) {
        const QString from = backupPath(name, age - 1);
        const QString to = backupPath(name, age);
        // rename() would move a folder along like a backup, so both names are checked before each
        // step.
        refuseFolder(from);
        refuseFolder(to);
        if (!moveName(from, to)) {
            FileAccessCommon::failWriting(to);
        }
    }
}

// Moves the backups on and puts the whole new one in place; the new one goes on failure.
void putInPlace(const QString& kept, const QString& name) {
    try {
        shiftBackups(name);
        if (::rename(nameOf(kept).constData(), nameOf(backupPath(name)).constData()) != 0) {
            FileAccessCommon::failWriting(backupPath(name));
        }
    } catch (...) {
        ::unlink(nameOf(kept).constData());
        throw;
    }
    const QFileInfo backup(backupPath(name));
    PosixSiblings::removeLeftovers(backup.absolutePath(), backup.fileName());
}

} // namespace

namespace PosixBackups {

QString keep(const QString& source, const struct stat* owner, const QString& name,
             FileAccessCommon::SecondLink link) {
    // When a backup already holds these bytes, its path is returned and nothing moves.
    if (const int age = FileAccessCommon::keptAlready(name, source, link); age >= 0) {
        return backupPath(name, age);
    }
    QString backup = backupPath(name);
    refuseFolder(backup);
    // A hard link costs no copying but shares the file's bytes, so it is tried only where a second
    // link counts as a backup. An empty result leads to the copy below.
    QString kept = link == FileAccessCommon::SecondLink::Keeps
                       ? PosixSiblings::linkOf(source, backup)
                       : QString();
    if (kept.isEmpty()) {
        kept = PosixSiblings::copyOf(source, backup, owner);
    }
    putInPlace(kept, name);
    return backup;
}

void moveAside(const QString& name) {
    // The newest backup's name has to be free first, or the rename below would replace that
    // backup.
    shiftBackups(name);
    if (::rename(nameOf(name).constData(), nameOf(backupPath(name)).constData()) != 0) {
        FileAccessCommon::failWriting(backupPath(name));
    }
}

} // namespace PosixBackups
