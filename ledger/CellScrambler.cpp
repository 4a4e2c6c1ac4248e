#include "ledger/CellScrambler.h"

namespace {

enum class Direction { Encrypt, Decrypt };

// The key stream of any key, in the way of CellKeyStream.
class AnyKeyStream {
public:
    explicit AnyKeyStream(CryptKey key)
        : m_multiplier(key.Multiplier)
        , m_increment(key.Increment)
        , m_running(key.Current) {}
    unsigned char key() const { return static_cast<unsigned char>(m_running >> 8); }
    void feed(unsigned char plain) {
        m_running = static_cast<unsigned char>(plain + m_running) * m_multiplier + m_increment;
    }

private:
    quint32 m_multiplier;
    quint32 m_increment;
    quint32 m_running;
};

// Input and output may be the same buffer.
template <Direction direction, typename KeyStream>
void cryptBytes(const char* input, qint32 length, char* output, KeyStream stream) {
    const auto* in = reinterpret_cast<const unsigned char*>(input);
    auto* out = reinterpret_cast<unsigned char*>(output);
    for (qint32 i = 0; i < length; ++i) {
        const unsigned char source = in[i];
        const unsigned char result = source ^ stream.key();
        out[i] = result;
        stream.feed(direction == Direction::Encrypt ? source : result);
    }
}

template <Direction direction>
bool cryptBuffer(const char* input, qint32 inputLength, char* output, qint32 outputLength,
                 CryptKey key) {
    if (inputLength != outputLength) {
        return false;
    }
    // The ledger's constants let the compiler replace the multiplication: the loop is one long
    // chain of dependent steps, so every cycle saved in it counts.
    if (key.Multiplier == LedgerCryptKey.Multiplier && key.Increment == LedgerCryptKey.Increment &&
        key.Current == LedgerCryptKey.Current) {
        cryptBytes<direction>(input, inputLength, output, CellKeyStream());
    } else {
        cryptBytes<direction>(input, inputLength, output, AnyKeyStream(key));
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
