#pragma once

#include <QByteArray>
#include <QString>

// Code page 1252, the encoding of every file the program reads and writes.
// Decoding is total: the five bytes the code page leaves undefined map to the C1 controls of
// the same value, so any byte string survives decode and encode unchanged.
namespace Cp1252 {

QString decode(QByteArrayView bytes);
// Characters the code page cannot hold become '?'.
QByteArray encode(QStringView text);
bool canEncode(QChar character);

} // namespace Cp1252
