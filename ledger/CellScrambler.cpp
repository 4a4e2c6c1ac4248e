#include "ledger/CellScrambler.h"

namespace {

enum class Direction { Encrypt, Decrypt };

// The running value is kept in 32 bits: only its low byte and its second byte are ever used, and
// neither depends on the bits above 16, so the reduction modulo 65536 is left out of the loop.
// Input and output may be the same buffer.
template <Direction direction>
bool cryptBuffer(const char* input, qint32 inputLength, char* output, qint32 outputLength,
                 CryptKey key) {
    if (inputLength != outputLength) {
        return false;
    }
    const auto* in = reinterpret_cast<const unsigned char*>(input);
    auto* out = reinterpret_cast<unsigned char*>(output);
    const quint32 multiplier = key.Multiplier;
    const quint32 increment = key.Increment;
    quint32 running = key.Current;
    for (qint32 i = 0; i < inputLength; ++i) {
        const unsigned char source = in[i];
        const unsigned char result = source ^ static_cast<unsigned char>(running >> 8);
        out[i] = result;
        const unsigned char plain = direction == Direction::Encrypt ? source : result;
        const unsigned char mixed = static_cast<unsigned char>(plain + running);
        running = mixed * multiplier + increment;
    }
    return true;
}

} // namespace

bool EncryptBuffer(const char* input, qint32 inputLength, char* output, qint32 outputLength,
                   CryptKey key) {
    return cryptBuffer<Direction::Encrypt>(input, inputLength, output, outputLength, key);
}

bool DecryptBuffer(const char* input, qint32 inputLength, char* output, qint32 outputLength,
                   CryptKey key) {
    return cryptBuffer<Direction::Decrypt>(input, inputLength, output, outputLength, key);
}

QByteArray CryptString(const QByteArray& text, bool encrypt) {
    QByteArray result(text.size(), Qt::Uninitialized);
    const auto length = static_cast<qint32>(text.size());
    const auto crypt = encrypt ? EncryptBuffer : DecryptBuffer;
    if (!crypt(text.constData(), length, result.data(), length, LedgerCryptKey)) {
        return {};
    }
    return result;
}
