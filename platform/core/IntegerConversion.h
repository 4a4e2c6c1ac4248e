#pragma once

#include <QString>

#include <optional>

// A field's text to a signed 32-bit integer: leading blanks, then a signed decimal number or an
// unsigned hexadecimal one introduced by "$", "x", "X", "0x" or "0X", and nothing after it.
namespace IntegerConversion {

std::optional<qint32> tryToInt32(QStringView text);
// Throws the conversion error "'text' ist kein gültiger Integerwert", a long text quoted by its
// start (AppError::quoted).
qint32 toInt32(const QString& text);

} // namespace IntegerConversion
