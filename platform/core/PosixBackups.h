#pragma once

#include "platform/core/FileAccessCommon.h"

#include <QString>

#include <sys/stat.h>

// Backups: the file as it is, kept as "name.bak" before a save replaces it, the older backups
// moved on to ".bak.1" and ".bak.2" as far as they must to make room, the oldest dropped. The new
// backup is whole on the disk under a sibling before any backup moves, so that a failure before
// the moves leaves every backup as it was and nothing beside them. Bytes that a backup holds
// already are not kept again, so a save retried after a failure moves nothing. A folder at a
// backup's name is refused with its message, untouched.
namespace PosixBackups {

// Keeps the regular file `source` as the newest backup of `name`: a second link to it where such a
// link keeps its bytes and the file system allows one, else a copy, the user's alone (0600) and
// owned like `owner` where one is given. Gives the backup that holds the bytes now. Throws
// AppError about the backup.
QString keep(const QString& source, const struct stat* owner, const QString& name,
             FileAccessCommon::SecondLink link);
// What is not a regular file (a pipe, a device) is moved aside as the newest backup, untouched.
void moveAside(const QString& name);

} // namespace PosixBackups
