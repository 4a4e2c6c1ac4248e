/*
 * Checks that Cp1252 converts text to single bytes and back without loss, and that encode writes a
 * question mark for a character the code page lacks.
 */
#include "platform/core/Cp1252.h"

#include <QTest>

class TestCp1252 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void mapsGermanTextToSingleBytes();
    void everyByteSurvivesDecodeAndEncode();
    void unrepresentableCharactersBecomeQuestionMarks();
};

void TestCp1252::mapsGermanTextToSingleBytes() {
    const QString text = QStringLiteral("Gebühr 12,50 € für Äpfel, Öl, Übung, Maß – „Zitat“");
    const QByteArray bytes = Cp1252::encode(text);
    QCOMPARE(bytes.size(), text.size());
    QCOMPARE(bytes.mid(3, 1), QByteArray("\xFC"));
    QCOMPARE(bytes.mid(13, 1), QByteArray("\x80"));
    QVERIFY(bytes.contains("\x96"));          // en dash
    QVERIFY(bytes.contains("\x84Zitat\x93")); // German quotation marks
    QCOMPARE(Cp1252::decode(bytes), text);
}

void TestCp1252::everyByteSurvivesDecodeAndEncode() {
    QByteArray all(256, Qt::Uninitialized);
    for (int i = 0; i < 256; ++i) {
        all[i] = char(i);
    }
    // The code page assigns nothing to 0x81, 0x8D, 0x8F, 0x90 and 0x9D, so decode must still give
    // each of them a character of its own that encode turns back into the same byte.
    const QString text = Cp1252::decode(all);
    for (const QChar character : text) {
        QVERIFY(Cp1252::canEncode(character));
    }
    QCOMPARE(Cp1252::encode(text), all);
}

void TestCp1252::unrepresentableCharactersBecomeQuestionMarks() {
    QVERIFY(!Cp1252::canEncode(QChar(0x0100)));
    // U+20AD directly follows the euro sign U+20AC, which does have a byte.
    QVERIFY(!Cp1252::canEncode(QChar(0x20AD)));
    QCOMPARE(Cp1252::encode(QStringLiteral("a\u0100b\u4E2D")), QByteArray("a?b?"));
}

QTEST_GUILESS_MAIN(TestCp1252)
#include "tst_cp1252.moc"
