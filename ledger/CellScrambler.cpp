#include "ledger/CellScrambler.h"

namespace {

// Runs `crypt` on the buffer with the key's stream. The ledger's key is handed over as the
// constant it is, so that the compiler replaces the multiplication: the loop is one long chain of
// dependent steps, so every cycle saved in it counts.
template <typename Crypt>
bool cryptBuffer(const char* input, qint32 inputLength, char* output, qint32 outputLength,
                 CryptKey key, Crypt crypt) {
    if (inputLength != outputLength) {
        return false;
    }
    const QByteArrayView bytes(input, qMax(inputLength, 0));
    if (key == LedgerCryptKey) {
        crypt(bytes, output, CellKeyStream(LedgerCryptKey));
    } else {
        crypt(bytes, output, CellKeyStream(key));
    }
    return true;
}

unsigned char byteOf(char byte) {
    return static_cast<unsigned char>(byte);
}

char charOf(unsigned char byte) {
    return static_cast<char>(byte);
}

} // namespace

// Input and output may be the same buffer.
bool EncryptBuffer(const char* input, qint32 inputLength, char* output, qint32 outputLength,
                   CryptKey key) {
    return cryptBuffer(input, inputLength, output, outputLength, key,
                       [](QByteArrayView bytes, char* out, CellKeyStream stream) {
                           scrambleLine(bytes, out, byteOf, stream);
                       });
}

bool DecryptBuffer(const char* input, qint32 inputLength, char* output, qint32 outputLength,
                   CryptKey key) {
    return cryptBuffer(input, inputLength, output, outputLength, key,
                       [](QByteArrayView bytes, char* out, CellKeyStream stream) {
                           unscrambleLine(bytes, out, charOf, stream);
                       });
}

QByteArray CryptString(QByteArray text, bool encrypt) {
    const auto length = static_cast<qint32>(text.size());
    const auto crypt = encrypt ? EncryptBuffer : DecryptBuffer;
    // In place: the buffers may be the same, and a text handed over needs no copy.
    if (!crypt(text.constData(), length, text.data(), length, LedgerCryptKey)) {
        return {};
    }
    return text;
}
