#pragma once

#include "platform/core/FileDescriptor.h"

#include <QString>

#include <sys/stat.h>

// Private creation: how every file the program makes comes to be. A new file is made under a
// sibling of the name it is meant for (the name, a dot and eight hex digits) with O_EXCL and
// O_NOFOLLOW, so that nothing another user placed there is written through, and gets its owner,
// group and mode before a byte is written: the user's alone (0600) whatever the umask, or those of
// the file it replaces. Its writer holds it locked, so that a sibling an interrupted save left
// behind (no one holds it any more) can be told from one being written, and goes at the next save.
namespace PosixSiblings {

struct Sibling {
    FileDescriptor file;
    QString path;
};

// A new sibling of `name`, owned like `owner` where one is given, with that mode. Gives no file,
// with errno set, where the folder refuses it.
Sibling create(const QString& name, const struct stat* owner, mode_t mode);
// A new sibling of `name` holding the regular file's bytes, the user's alone (0600) or owned like
// `owner`, flushed to the disk; gives its path. Throws AppError about `name` on failure, having
// removed what it made.
QString copyOf(const QString& source, const QString& name, const struct stat* owner);
// A second link to the file under a sibling of `name`, where the file system allows one; gives
// its path, or nothing.
QString linkOf(const QString& source, const QString& name);

// Removes the siblings of the file name in that folder that no one is writing.
void removeLeftovers(const QString& folder, const QString& fileName);
// Removes the file of that path unless someone holds it locked, never through a link.
void removeIfAbandoned(const QString& path);

} // namespace PosixSiblings
