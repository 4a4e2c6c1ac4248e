/*
 * Translates between UTF-16 and code page 1252, one byte for each code unit, so both sides have
 * the same length. Bytes 0x80 to 0x9F go through the table, by index when decoding and by search
 * when encoding; the other values are equal on both sides.
 */
#include "platform/Cp1252.h"

#include <array>

namespace {

// Unicode of the bytes 0x80 to 0x9F; the undefined ones keep their own value.
constexpr std::array<char16_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Gives -1 for a character without a byte. The euro sign 0x20AC stands at index 0 and gives 0x80;
// 0x0178 at index 31 gives 0x9F.
int byteOf(char16_t unicode) {
    if (unicode < 0x80 || (unicode >= 0xA0 && unicode <= 0xFF)) {
        return unicode;
    }
    for (std::size_t i = 0; i < HighControls.size(); ++i) {
        if (HighControls[i] == unicode) {
            return int(0x80 + i);
        }
    }
    return -1;
}

} // namespace

namespace Cp1252 {

QString decode(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        *out++ = QChar(value >= 0x80 && value < 0xA0 ? HighControls[value - 0x80] : value);
    }
    return text;
}

QByteArray encode(QStringView text) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (const QChar character : text) {
        // A character outside the basic plane is two code units and becomes two question marks.
        const int value = byteOf(character.unicode());
        *out++ = static_cast<char>(value < 0 ? '?' : value);
    }
    return bytes;
}

bool canEncode(QChar character) {
    return byteOf(character.unicode()) >= 0;
}

} // namespace Cp1252
