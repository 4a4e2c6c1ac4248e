#pragma once

#include <QByteArray>
#include <QString>

// Whole-file access with the operating system's errors turned into input/output errors.
namespace FileAccess {

// True when a file (not a directory) of that name exists.
bool isFile(const QString& path);

// The file's bytes; throws AppError::inputOutput on any failure.
QByteArray readAll(const QString& path);

// Replaces the file's content: writes a complete copy next to it, flushes it to the disk and
// renames it into place, so the old content survives any failure. A file the user may not write
// refuses with code 5. Throws AppError::inputOutput on any failure.
void replace(const QString& path, const QByteArray& contents);

} // namespace FileAccess
