/*
 * Finds or makes a folder for the effective user alone and gives its path, or an empty string with
 * the reason in `why`. ofUser goes round at most twice: first with the folder FileAccess names,
 * then, if that one is sticky, with a subfolder that has to pass the same checks. makeFolder only
 * creates; whether the result may be used is judged afterwards, on the last folder of the path.
 */
#include "platform/core/PosixPrivateFolder.h"

#include "platform/core/AppError.h"
#include "platform/core/FileAccess.h"
#include "platform/core/FileAccessCommon.h"
#include "platform/core/FileDescriptor.h"

#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Creates the folder and those above it that are missing, each the user's alone; false with
// errno set when one cannot be made. What is there already is taken as it is.
bool makeFolder(const QString& folder) {
    struct stat status;
    const QByteArray name = FileDescriptor::nameOf(folder);
    if (lstat(name.constData(), &status) == 0) {
        return true;
    }
    const QString parent = QFileInfo(folder).path();
    // Parents first, as mkdir makes a single level; the root is its own parent, which ends the
    // recursion.
    if (parent != folder && !makeFolder(parent)) {
        return false;
    }
    if (::mkdir(name.constData(), 0700) == 0) {
        // The umask cuts the mode given to mkdir, but not the one given to chmod.
        return ::chmod(name.constData(), 0700) == 0;
    }
    // Another process may have made the folder since the lstat; that counts as made.
    return errno == EEXIST;
}

} // namespace

namespace PosixPrivateFolder {

QString ofUser(QString& why, Missing missing) {
    QString folder = FileAccess::inPlaceCopyFolder();
    if (folder.isEmpty()) {
        why = QStringLiteral("weder XDG_CACHE_HOME noch HOME ist gesetzt");
        return {};
    }
    for (bool shared = false;; shared = true) {
        if (missing == Missing::Leave && !FileAccessCommon::nameTaken(folder)) {
            why = FileAccessCommon::ioError(ENOENT, FileAccessCommon::Direction::Reading).message();
            return {};
        }
        if (!makeFolder(folder)) {
            why = FileAccessCommon::ioError(errno, FileAccessCommon::Direction::Writing).message();
            return {};
        }
        const QByteArray name = FileDescriptor::nameOf(folder);
        struct stat status;
        if (lstat(name.constData(), &status) != 0 || !S_ISDIR(status.st_mode)) {
            why = S_ISLNK(status.st_mode) ? QStringLiteral("er ist eine symbolische Verknüpfung")
                                          : QStringLiteral("er ist kein Ordner");
            return {};
        }
        // Comes before the owner check, which would refuse a shared folder such as /tmp, owned by
        // root. For user 1000, /tmp becomes /tmp/1000, and `shared` keeps the next round from
        // going deeper still.
        if ((status.st_mode & S_ISVTX) && !shared) {
            folder += QStringLiteral("/%1").arg(geteuid());
            continue;
        }
        if (status.st_uid != geteuid()) {
            why = QStringLiteral("er gehört einem anderen Benutzer");
            return {};
        }
        // A mode of 0755 leaves 055 here and is cut to 0700; 0700 leaves 0 and is not touched.
        if ((status.st_mode & 077) != 0 && ::chmod(name.constData(), 0700) != 0) {
            why = FileAccessCommon::ioError(errno, FileAccessCommon::Direction::Writing).message();
            return {};
        }
        return folder;
    }
}

} // namespace PosixPrivateFolder
