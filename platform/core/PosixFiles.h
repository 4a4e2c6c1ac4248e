#pragma once

#include "platform/core/FileDescriptor.h"

#include <QString>

#include <sys/stat.h>
#include <sys/types.h>

// The small calls that every part of the file access on POSIX systems makes: each checks what the
// system says and leaves errno set where it fails.
namespace PosixFiles {

bool statusOf(const QString& path, struct stat& status);
// The effective user decides, as it does for the write that follows.
bool mayWrite(const QString& path);
bool sameFile(const struct stat& one, const struct stat& other);

// Regular files only, or nothing: O_NONBLOCK keeps the open from waiting for a writer should the
// name have turned into a pipe since it was looked at.
FileDescriptor openRegular(const QString& path, int flags);
// The same for a file the user owns, never through a link: what a private folder holds.
FileDescriptor openOwn(const QString& path, int flags);

bool writeAll(int descriptor, const char* data, qint64 size);
// Reads until the buffer is full or the file ends: the bytes read, or -1.
ssize_t readFully(int descriptor, char* buffer, std::size_t size);
// The file's bytes from the start, at most `limit` of them and one more to tell it is longer;
// false on a failed read.
bool readAll(int descriptor, QByteArray& bytes, qint64 limit);
// Copies what is left to read of one descriptor to the other.
bool copyBytes(int source, int destination, off_t& copied);

// Flushes the folder's entries, so that a rename or an unlink in it survives a crash. Some file
// systems cannot flush a folder; only a failing disk throws, about the folder.
void syncFolder(const QString& folder);

} // namespace PosixFiles
