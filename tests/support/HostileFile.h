#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>

// What can stand where a dialog expects its file: a file of given bytes or something else.
enum class HostileFile {
    File,
    Pipe,
    LinkToDevice,
    LinkToFileElsewhere,
    DanglingLink,
    AboveTheSizeBound
};
Q_DECLARE_METATYPE(HostileFile)

// Puts it at path. The bytes are the file's (File) or the link target's, which only its owner may
// read and write (LinkToFileElsewhere); links point to target. False when the system refused.
bool placeHostileFile(HostileFile kind, const QString& path, const QString& target,
                      const QByteArray& bytes = {});
