#pragma once

#include <QByteArray>
#include <QtGlobal>

// The key of the cell scrambler: a running value updated from every plain byte.
struct CryptKey {
    quint16 Multiplier;
    quint16 Increment;
    quint16 Current;
};

// The one key of the ledger file. Every running value it can reach stays below 0x2000 (the start
// 0x1357; after a byte at most 255 × 9 + 2969 = 5264, at least 2969), so every key byte lies
// between 0x0B and 0x14: a byte of 0x20 or above scrambles to a byte of 0x20 or above, so a cell
// line can never hold the CR or 0x1A that would split or cut the file, and no byte is left as it
// was. A multiplier of 9 also keeps the update to one address calculation, which matters in a loop
// that is one long chain of dependent steps.
inline constexpr CryptKey LedgerCryptKey{9, 2969, 0x1357};

// Scramble (Encrypt) and unscramble (Decrypt) a buffer under a copy of the key. Both feed the
// plain byte into the running value. False, with nothing written, when the lengths differ.
bool EncryptBuffer(const char* input, qint32 inputLength, char* output, qint32 outputLength,
                   CryptKey key);
bool DecryptBuffer(const char* input, qint32 inputLength, char* output, qint32 outputLength,
                   CryptKey key);

// A cell's bytes scrambled (encrypt true) or unscrambled under a fresh LedgerCryptKey.
QByteArray CryptString(QByteArray text, bool encrypt);
