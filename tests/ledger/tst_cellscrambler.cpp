#include "ledger/CellScrambler.h"
#include "platform/core/Cp1252.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// The scrambler written out plainly, a byte at a time with the running value reduced to 16 bits
// at every step: what every form of the program's scrambler must give.
QByteArray plainScrambler(const QByteArray& input, CryptKey key, bool encrypt) {
    quint16 running = key.Current;
    QByteArray output(input.size(), '\0');
    for (qsizetype i = 0; i < input.size(); ++i) {
        const auto keyByte = quint8(running >> 8);
        output[i] = char(quint8(input[i]) ^ keyByte);
        const auto plain = quint8(encrypt ? input[i] : output[i]);
        const auto mixed = quint8(plain + (running & 0xFF));
        running = quint16((quint32(mixed) * key.Multiplier + key.Increment) % 65536);
    }
    return output;
}

QByteArray encrypt(const QByteArray& plain, CryptKey key) {
    QByteArray scrambled(plain.size(), '\0');
    const auto length = qint32(plain.size());
    if (!EncryptBuffer(plain.constData(), length, scrambled.data(), length, key)) {
        return "<refused>";
    }
    return scrambled;
}

QByteArray decrypt(const QByteArray& scrambled, CryptKey key) {
    QByteArray plain(scrambled.size(), '\0');
    const auto length = qint32(scrambled.size());
    if (!DecryptBuffer(scrambled.constData(), length, plain.data(), length, key)) {
        return "<refused>";
    }
    return plain;
}

QByteArray allBytes() {
    QByteArray bytes;
    for (int value = 0; value < 256; ++value) {
        bytes.append(char(value));
    }
    return bytes;
}

QByteArray randomBytes(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(2004);
    for (char& byte : bytes) {
        byte = char(generator.bounded(256));
    }
    return bytes;
}

using Buffer = bool (*)(const char*, qint32, char*, qint32, CryptKey);

} // namespace

Q_DECLARE_METATYPE(CryptKey)
Q_DECLARE_METATYPE(Buffer)

class TestCellScrambler : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void scramblesAsTheAlgorithmGives_data();
    void scramblesAsTheAlgorithmGives();
    void followsThePlainAlgorithm_data();
    void followsThePlainAlgorithm();
    void loadAndSaveFollowThePlainAlgorithm_data();
    void loadAndSaveFollowThePlainAlgorithm();
    void changesEveryByte();
    void keepsTextBytesAboveControlCharacters();
    void refusesUnequalLengths_data();
    void refusesUnequalLengths();
    void worksInPlace();
    void cryptStringStartsAnewForEveryText();
};

// Expected bytes worked out by hand from the update rule, independently of this code and of the
// plain form above, which they check as well.
void TestCellScrambler::scramblesAsTheAlgorithmGives_data() {
    QTest::addColumn<CryptKey>("key");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("scrambled");

    QTest::newRow("ledger key") << LedgerCryptKey << QByteArray("Geb\xFChr")
                                << QByteArray::fromHex("547472ef797c");
    QTest::newRow("large multiplier wraps at 16 bits")
        << CryptKey{40503, 12345, 54321} << QByteArray("Zuzahlung f\xFCr")
        << QByteArray::fromHex("8e6d624e117d206b798381b696");
    QTest::newRow("all ones") << CryptKey{0xFFFF, 0xFFFF, 0xFFFF} << QByteArray("Geb\xFChr")
                              << QByteArray::fromHex("b89a9d03978d");
}

void TestCellScrambler::scramblesAsTheAlgorithmGives() {
    QFETCH(CryptKey, key);
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, scrambled);

    QCOMPARE(plainScrambler(plain, key, true), scrambled);
    QCOMPARE(encrypt(plain, key), scrambled);
    QCOMPARE(decrypt(scrambled, key), plain);
}

void TestCellScrambler::followsThePlainAlgorithm_data() {
    QTest::addColumn<CryptKey>("key");
    QTest::addColumn<QByteArray>("plain");

    const QByteArray random = randomBytes(100000);
    for (const auto& [name, key] : {std::pair{"ledger key", LedgerCryptKey},
                                    std::pair{"all ones", CryptKey{0xFFFF, 0xFFFF, 0xFFFF}},
                                    std::pair{"large multiplier", CryptKey{40503, 12345, 54321}},
                                    std::pair{"all zero", CryptKey{0, 0, 0}}}) {
        QTest::addRow("%s, empty", name) << key << QByteArray();
        QTest::addRow("%s, one byte", name) << key << QByteArray("\xFF");
        QTest::addRow("%s, every byte", name) << key << allBytes();
        QTest::addRow("%s, random", name) << key << random;
    }
}

// Every form under any key: the buffer routines, the streams of the load and the save, and the
// cell string under the ledger's key.
void TestCellScrambler::followsThePlainAlgorithm() {
    QFETCH(CryptKey, key);
    QFETCH(QByteArray, plain);

    const QByteArray scrambled = plainScrambler(plain, key, true);
    QCOMPARE(plainScrambler(scrambled, key, false), plain);
    QCOMPARE(encrypt(plain, key), scrambled);
    QCOMPARE(decrypt(scrambled, key), plain);

    QByteArray streamed(plain.size(), '\0');
    scrambleLine(
        plain, streamed.data(), [](char byte) { return quint8(byte); }, CellKeyStream(key));
    QCOMPARE(streamed, scrambled);
    unscrambleLine(
        scrambled, streamed.data(), [](quint8 byte) { return char(byte); }, CellKeyStream(key));
    QCOMPARE(streamed, plain);

    if (key == LedgerCryptKey) {
        QCOMPARE(CryptString(plain, true), scrambled);
        QCOMPARE(CryptString(scrambled, false), plain);
    }
}

void TestCellScrambler::loadAndSaveFollowThePlainAlgorithm_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    const QString purpose = QStringLiteral("Fußpflege, Öl & Salbe: 5 € – „Übung“");
    const QString every = Cp1252::decode(allBytes());
    QTest::newRow("both empty") << QString() << QString();
    QTest::newRow("first empty") << QString() << purpose;
    QTest::newRow("second empty") << purpose << QString();
    QTest::newRow("first shorter") << QStringLiteral("10,00") << purpose;
    QTest::newRow("second shorter") << purpose << QStringLiteral("1.");
    QTest::newRow("same length") << every << every;
    QTest::newRow("long") << QString(100000, u'ß') << every + every;
}

// The save scrambles the cell's characters as their bytes; the load unscrambles two lines side by
// side into characters, and a line left over on its own.
void TestCellScrambler::loadAndSaveFollowThePlainAlgorithm() {
    QFETCH(QString, first);
    QFETCH(QString, second);

    const auto scrambled = [](const QString& text) {
        return plainScrambler(Cp1252::encode(text), LedgerCryptKey, true);
    };
    QByteArray saved(first.size(), '\0');
    scrambleLine(QStringView(first), saved.data(), Cp1252::byteOf);
    QCOMPARE(saved, scrambled(first));

    const auto decoded = [](unsigned char byte) { return Cp1252::characterOf(byte); };
    const QByteArray firstLine = scrambled(first);
    const QByteArray secondLine = scrambled(second);
    QString firstLoaded(first.size(), u'#');
    QString secondLoaded(second.size(), u'#');
    unscrambleTwoLines(firstLine, reinterpret_cast<char16_t*>(firstLoaded.data()), secondLine,
                       reinterpret_cast<char16_t*>(secondLoaded.data()), decoded);
    QCOMPARE(firstLoaded, first);
    QCOMPARE(secondLoaded, second);
}

void TestCellScrambler::changesEveryByte() {
    const QByteArray plain = randomBytes(10000) + allBytes();
    const QByteArray scrambled = CryptString(plain, true);
    for (qsizetype i = 0; i < plain.size(); ++i) {
        QVERIFY2(scrambled[i] != plain[i], qPrintable(QString::number(i)));
    }
}

// Every key byte stays below 0x20, so every byte of 0x20 or above scrambles to one of 0x20 or above
// and a cell's line can hold no CR and no 0x1A. By induction over the bytes of a cell: the start
// value's key byte is below 0x20; from every running value, every plain byte leads to a running
// value whose key byte is below 0x20 (the plain byte after it is 0, so its scrambled byte is that
// key byte); and under every running value with such a key byte, every text byte stays a text byte.
void TestCellScrambler::keepsTextBytesAboveControlCharacters() {
    QVERIFY(quint8(encrypt(QByteArray(1, '\0'), LedgerCryptKey)[0]) < 0x20);

    CryptKey key = LedgerCryptKey;
    char plain[2] = {0, 0};
    char scrambled[2];
    for (int running = 0; running <= 0xFFFF; ++running) {
        key.Current = quint16(running);
        for (int byte = 0; byte <= 0xFF; ++byte) {
            plain[0] = char(byte);
            EncryptBuffer(plain, 2, scrambled, 2, key);
            const bool textByteStays =
                byte < 0x20 || running >= 0x2000 || quint8(scrambled[0]) >= 0x20;
            if (quint8(scrambled[1]) >= 0x20 || !textByteStays) {
                QFAIL(qPrintable(
                    QStringLiteral("running value %1, byte %2 gives %3, then key byte %4")
                        .arg(running)
                        .arg(byte)
                        .arg(quint8(scrambled[0]))
                        .arg(quint8(scrambled[1]))));
            }
        }
    }
}

void TestCellScrambler::refusesUnequalLengths_data() {
    QTest::addColumn<Buffer>("buffer");
    QTest::addColumn<int>("inputLength");
    QTest::addColumn<int>("outputLength");

    for (const auto& [name, buffer] : {std::pair{"encrypt", Buffer(EncryptBuffer)},
                                       std::pair{"decrypt", Buffer(DecryptBuffer)}}) {
        QTest::addRow("%s, shorter output", name) << buffer << 4 << 3;
        QTest::addRow("%s, longer output", name) << buffer << 3 << 4;
        QTest::addRow("%s, empty input", name) << buffer << 0 << 4;
        QTest::addRow("%s, negative output", name) << buffer << 4 << -4;
    }
}

void TestCellScrambler::refusesUnequalLengths() {
    QFETCH(Buffer, buffer);
    QFETCH(int, inputLength);
    QFETCH(int, outputLength);

    const QByteArray input("Zuzahlung");
    QByteArray output(8, '#');
    QVERIFY(!buffer(input.constData(), inputLength, output.data(), outputLength, LedgerCryptKey));
    QCOMPARE(output, QByteArray(8, '#'));
}

void TestCellScrambler::worksInPlace() {
    const QByteArray plain = randomBytes(1000);
    QByteArray buffer = plain;
    const auto length = qint32(buffer.size());
    QVERIFY(EncryptBuffer(buffer.constData(), length, buffer.data(), length, LedgerCryptKey));
    QCOMPARE(buffer, CryptString(plain, true));
    QVERIFY(DecryptBuffer(buffer.constData(), length, buffer.data(), length, LedgerCryptKey));
    QCOMPARE(buffer, plain);
}

void TestCellScrambler::cryptStringStartsAnewForEveryText() {
    const QByteArray text("Praxisgeb\xFChr");
    const QByteArray first = CryptString(text, true);
    CryptString(QByteArray("anderer Text"), true);
    QCOMPARE(CryptString(text, true), first);
    QCOMPARE(first, encrypt(text, LedgerCryptKey));
    QCOMPARE(CryptString(text + text, true).left(text.size()), first);
}

QTEST_GUILESS_MAIN(TestCellScrambler)
#include "tst_cellscrambler.moc"
