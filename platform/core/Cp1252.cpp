#include "platform/core/Cp1252.h"

#include <array>

namespace {

// Unicode of the bytes 0x80 to 0x9F; the undefined ones keep their own value.
constexpr std::array<char16_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Byte of every character up to the highest one the code page holds (U+2122), -1 where none.
constexpr char16_t HighestCharacter = 0x2122;

const std::array<qint16, HighestCharacter + 1>& bytesOfCharacters() {
    static const auto table = [] {
        std::array<qint16, HighestCharacter + 1> bytes;
        bytes.fill(-1);
        for (int value = 0; value < 0x100; ++value) {
            const bool high = value >= 0x80 && value < 0xA0;
            bytes[high ? HighControls[value - 0x80] : value] = qint16(value);
        }
        return bytes;
    }();
    return table;
}

int byteOf(char16_t unicode) {
    return unicode <= HighestCharacter ? bytesOfCharacters()[unicode] : -1;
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
        const int value = byteOf(character.unicode());
        *out++ = static_cast<char>(value < 0 ? '?' : value);
    }
    return bytes;
}

bool canEncode(QChar character) {
    return byteOf(character.unicode()) >= 0;
}

} // namespace Cp1252
