#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

// The key of the cell scrambler: a running value updated from every plain byte.
struct CryptKey {
    quint16 Multiplier;
    quint16 Increment;
    quint16 Current;

    friend constexpr bool operator==(const CryptKey&, const CryptKey&) = default;
};

// The one key of the ledger file. Every running value it can reach stays below 0x2000 (the start
// 0x1357; after a byte at most 255 × 9 + 2969 = 5264, at least 2969), so every key byte lies
// between 0x0B and 0x14: a byte of 0x20 or above scrambles to a byte of 0x20 or above, so a cell
// line can never hold the CR or 0x1A that would split or cut the file, and no byte is left as it
// was. A multiplier of 9 also keeps the update to one address calculation, which matters in a loop
// that is one long chain of dependent steps.
inline constexpr CryptKey LedgerCryptKey{9, 2969, 0x1357};

// The claim above, checked: the start value and every value after a byte (b + R mod 256 can be
// any t, and R becomes t × Multiplier + Increment) have a key byte below 0x20.
inline constexpr bool LedgerKeyBytesBelowSpace = [] {
    if ((LedgerCryptKey.Current >> 8) >= 0x20) {
        return false;
    }
    for (unsigned mixed = 0; mixed < 256; ++mixed) {
        const unsigned running =
            (mixed * LedgerCryptKey.Multiplier + LedgerCryptKey.Increment) & 0xFFFF;
        if ((running >> 8) >= 0x20) {
            return false;
        }
    }
    return true;
}();

// The key stream of one cell, the one definition of the scrambler that every caller uses: a byte
// is scrambled or unscrambled by XOR with key(), and then the plain byte is fed. The running value
// is kept in 32 bits: only its low byte and its second byte are ever used, and neither depends on
// the bits above 16, so the reduction modulo 65536 is left out of the loop. Built from
// LedgerCryptKey where the compiler sees it, the multiplication becomes one address calculation.
class CellKeyStream {
public:
    constexpr explicit CellKeyStream(CryptKey key = LedgerCryptKey)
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

// Scrambles a cell's text into out, each unit of the text turned into its plain byte by `toByte`
// on the way, so a writer encodes in the same pass.
template <typename Text, typename ToByte>
void scrambleLine(const Text& text, char* out, ToByte toByte,
                  CellKeyStream stream = CellKeyStream()) {
    for (const auto unit : text) {
        const unsigned char plain = toByte(unit);
        *out++ = static_cast<char>(plain ^ stream.key());
        stream.feed(plain);
    }
}

// Unscrambles a cell's line into out, each plain byte turned into what out holds by `convert` on
// the way, so a reader decodes in the same pass. The stream is a fresh one unless the line goes on
// where another left off. out may be where the line is.
template <typename Unit, typename Convert>
void unscrambleLine(QByteArrayView line, Unit* out, Convert convert,
                    CellKeyStream stream = CellKeyStream()) {
    for (const char byte : line) {
        const auto plain =
            static_cast<unsigned char>(static_cast<unsigned char>(byte) ^ stream.key());
        stream.feed(plain);
        *out++ = convert(plain);
    }
}

// The same for two cells side by side. Each step of a cell waits for the one before and nothing
// of one cell waits for the other, so the processor runs both chains at once: two cells take
// little longer than one.
template <typename Unit, typename Convert>
void unscrambleTwoLines(QByteArrayView first, Unit* firstOut, QByteArrayView second,
                        Unit* secondOut, Convert convert) {
    CellKeyStream firstStream;
    CellKeyStream secondStream;
    const qsizetype common = qMin(first.size(), second.size());
    for (qsizetype i = 0; i < common; ++i) {
        const auto firstPlain =
            static_cast<unsigned char>(static_cast<unsigned char>(first[i]) ^ firstStream.key());
        const auto secondPlain =
            static_cast<unsigned char>(static_cast<unsigned char>(second[i]) ^ secondStream.key());
        firstStream.feed(firstPlain);
        secondStream.feed(secondPlain);
        firstOut[i] = convert(firstPlain);
        secondOut[i] = convert(secondPlain);
    }
    unscrambleLine(first.sliced(common), firstOut + common, convert, firstStream);
    unscrambleLine(second.sliced(common), secondOut + common, convert, secondStream);
}

// Scramble (Encrypt) and unscramble (Decrypt) a buffer under a copy of the key. Both feed the
// plain byte into the running value. False, with nothing written, when the lengths differ.
bool EncryptBuffer(const char* input, qint32 inputLength, char* output, qint32 outputLength,
                   CryptKey key);
bool DecryptBuffer(const char* input, qint32 inputLength, char* output, qint32 outputLength,
                   CryptKey key);

// A cell's bytes scrambled (encrypt true) or unscrambled under a fresh LedgerCryptKey.
QByteArray CryptString(QByteArray text, bool encrypt);
