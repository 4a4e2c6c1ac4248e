#pragma once

#include <QByteArray>
#include <QString>

#include <array>

// Code page 1252, the encoding of every file the program reads and writes.
// Decoding is total: the five bytes the code page leaves undefined map to the C1 controls of
// the same value, so any byte string survives decode and encode unchanged.
namespace Cp1252 {

// Unicode of the bytes 0x80 to 0x9F; the undefined ones keep their own value.
inline constexpr std::array<char16_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString decode(QByteArrayView bytes);
// Characters the code page cannot hold become '?'.
QByteArray encode(QStringView text);
bool canEncode(QChar character);

// The byte of a character outside Latin-1's printable ranges, '?' where there is none.
unsigned char byteBeyondLatin1(char16_t unicode);

// The character of every byte, looked up without a branch.
inline constexpr std::array<char16_t, 256> Characters = [] {
    std::array<char16_t, 256> characters{};
    for (int byte = 0; byte < 256; ++byte) {
        characters[byte] = byte >= 0x80 && byte < 0xA0 ? HighControls[byte - 0x80] : char16_t(byte);
    }
    return characters;
}();

// One byte or one character at a time, for loops that convert as they go.
inline char16_t characterOf(unsigned char byte) {
    return Characters[byte];
}
inline unsigned char byteOf(QChar character) {
    const char16_t unicode = character.unicode();
    if (unicode < 0x80 || (unicode >= 0xA0 && unicode < 0x100)) {
        return static_cast<unsigned char>(unicode);
    }
    return byteBeyondLatin1(unicode);
}

} // namespace Cp1252
