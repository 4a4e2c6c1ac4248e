#pragma once

#include <QByteArray>
#include <QString>

// Whole-file access with the operating system's errors turned into input/output errors.
namespace FileAccess {

// True when a file (not a directory) of that name exists.
bool isFile(const QString& path);

// The program's files are small; a larger one is refused before it is read, so a damaged or
// foreign file cannot exhaust the memory.
inline constexpr qint64 MaxFileBytes = 256 * 1024 * 1024;

// The file's bytes; throws AppError::inputOutput on any failure and AppError::limit for a file
// above MaxFileBytes.
QByteArray readAll(const QString& path);

// Replaces the file's content: writes a complete copy next to it, flushes it to the disk and
// renames it into place, so the old content survives any failure. A file the user may not write
// refuses with code 5. Throws AppError::inputOutput on any failure.
void replace(const QString& path, const QByteArray& contents);

} // namespace FileAccess
