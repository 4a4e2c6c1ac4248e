/*
 * Converts between code page 1252 bytes and UTF-16 units, one for one in both directions. Decoding
 * indexes the header's table; encoding handles plain Latin-1 inline and falls back to the reverse
 * table here, which is filled from characterOf on first use, so the two directions cannot
 * disagree.
 */
#include "platform/core/Cp1252.h"

namespace {

// Byte of every character up to the highest one the code page holds (U+2122), -1 where none.
constexpr char16_t HighestCharacter = 0x2122;

const std::array<qint16, HighestCharacter + 1>& bytesOfCharacters() {
    static const auto table = [] {
        std::array<qint16, HighestCharacter + 1> bytes;
        // The filler is -1 because 0 is a real byte, that of U+0000.
        bytes.fill(-1);
        for (int value = 0; value < 0x100; ++value) {
            bytes[Cp1252::characterOf(static_cast<unsigned char>(value))] = qint16(value);
        }
        return bytes;
    }();
    return table;
}

int tableByteOf(char16_t unicode) {
    return unicode <= HighestCharacter ? bytesOfCharacters()[unicode] : -1;
}

} // namespace

namespace Cp1252 {

QString decode(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        *out++ = QChar(characterOf(static_cast<unsigned char>(byte)));
    }
    return text;
}

QByteArray encode(QStringView text) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (const QChar character : text) {
        *out++ = static_cast<char>(byteOf(character));
    }
    return bytes;
}

bool canEncode(QChar character) {
    return tableByteOf(character.unicode()) >= 0;
}

unsigned char byteBeyondLatin1(char16_t unicode) {
    const int value = tableByteOf(unicode);
    return static_cast<unsigned char>(value < 0 ? '?' : value);
}

} // namespace Cp1252
