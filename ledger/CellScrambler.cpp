#include "ledger/CellScrambler.h"

namespace {

enum class Direction { Encrypt, Decrypt };

// The update of the running value for any key.
struct AnyKeyUpdate {
    quint32 multiplier;
    quint32 increment;
    quint32 operator()(quint32 mixed) const { return mixed * multiplier + increment; }
};

// The same for the ledger's key, whose constants let the compiler replace the multiplication:
// the loop is one long chain of dependent steps, so every cycle saved in it counts.
struct LedgerKeyUpdate {
    quint32 operator()(quint32 mixed) const {
        return mixed * LedgerCryptKey.Multiplier + LedgerCryptKey.Increment;
    }
};

// The running value is kept in 32 bits: only its low byte and its second byte are ever used, and
// neither depends on the bits above 16, so the reduction modulo 65536 is left out of the loop.
// Input and output may be the same buffer.
template <Direction direction, typename Update>
void cryptBytes(const char* input, qint32 length, char* output, quint32 running, Update update) {
    const auto* in = reinterpret_cast<const unsigned char*>(input);
    auto* out = reinterpret_cast<unsigned char*>(output);
    for (qint32 i = 0; i < length; ++i) {
        const unsigned char source = in[i];
        const unsigned char result = source ^ static_cast<unsigned char>(running >> 8);
        out[i] = result;
        const unsigned char plain = direction == Direction::Encrypt ? source : result;
        running = update(static_cast<unsigned char>(plain + running));
    }
}

template <Direction direction>
bool cryptBuffer(const char* input, qint32 inputLength, char* output, qint32 outputLength,
                 CryptKey key) {
    if (inputLength != outputLength) {
        return false;
    }
    if (key.Multiplier == LedgerCryptKey.Multiplier && key.Increment == LedgerCryptKey.Increment) {
        cryptBytes<direction>(input, inputLength, output, key.Current, LedgerKeyUpdate{});
    } else {
        cryptBytes<direction>(input, inputLength, output, key.Current,
                              AnyKeyUpdate{key.Multiplier, key.Increment});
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

QByteArray CryptString(QByteArray text, bool encrypt) {
    const auto length = static_cast<qint32>(text.size());
    const auto crypt = encrypt ? EncryptBuffer : DecryptBuffer;
    // In place: the buffers may be the same, and a text handed over needs no copy.
    if (!crypt(text.constData(), length, text.data(), length, LedgerCryptKey)) {
        return {};
    }
    return text;
}
