#pragma once

#include <QByteArray>
#include <QString>

// What a name in the file system stands for, in words a test can compare: "nothing", "a pipe",
// "a link to <target>" (the link itself, not followed), or a file's size with a digest of its
// bytes ("<size> bytes <sha1>", the size alone above a megabyte).
namespace FileDescription {

QString of(const QString& path);
// The description of a small file holding these bytes.
QString ofBytes(const QByteArray& bytes);

} // namespace FileDescription
