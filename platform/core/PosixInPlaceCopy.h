#pragma once

#include "platform/core/PosixPrivateFolder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <sys/stat.h>

// The copy of an in-place save. While a file whose folder may not be written is rewritten where
// it is, its old bytes wait in the user's private folder (PosixPrivateFolder), and beside them a
// record of what the rewriting can leave in the file: the old bytes' length and digest, the new
// bytes' length and a digest of each of their blocks. The record is on the disk before the copy,
// the copy before a byte of the file changes; the copy goes once the new bytes are on the disk,
// the record after it.
//
// A copy that a save cut off (a crash, a kill) left behind goes back only over what that save can
// have left: each block of the file the old one or the new one, and its size one of theirs. The
// file is then put back as it was, unless it is a whole version already. Anything else means that
// another program has written the file since, replaced or removed it: the file stays as it is and
// the copy is kept as the file's backup, beside it where its folder may be written, else in the
// private folder, and the notice says where. Only the file's own dialog settles a copy, under the
// file's lock; a reader gets the bytes before the save that was cut off and writes nothing.
//
// A copy is named by the file's name, a key of its path, and its device and number, so that it
// only ever goes back into the file it was made of, and is taken only where it is the user's own,
// never through a link.
namespace PosixInPlaceCopy {

// The copy of the open file's bytes, before they are rewritten to `contents`, with its record, on
// the disk; gives the copy's path. Throws the save's refusal where no copy can be made.
QString make(const QString& target, int file, const struct stat& status,
             const QByteArray& contents);
// Puts the copy's bytes back into the open file, whole, and flushes it; false with errno set.
bool putBack(const QString& copy, int file);
// The copy and its record go, and their going is flushed, so that a crash cannot bring them back
// over the new bytes.
void drop(const QString& copy);

// The bytes of the copy that waits for the file: what it held before the save going on began.
std::optional<QByteArray> waitingCopy(const QString& target, const struct stat& status);
// Where a save of the file was cut off and left `bytes` in it: the bytes before that save. None
// where the bytes are a whole version, no copy waits or another program has written them.
std::optional<QByteArray> bytesBefore(const QString& target, const struct stat& status,
                                      const QByteArray& bytes);

// The names whose backups keep the file at `path` where it is rewritten in place, in the order
// tried: the name itself, then its name in the private folder, where that folder can be had.
QStringList backupNames(const QString& path, PosixPrivateFolder::Missing missing);

// For the file's own dialog: puts back or keeps what saves cut off left for the file at `path`.
// Gives the German notice of a copy kept as a backup or one that cannot go back; empty where there
// is nothing to say. A save going on is left alone.
QString settle(const QString& path);

} // namespace PosixInPlaceCopy
