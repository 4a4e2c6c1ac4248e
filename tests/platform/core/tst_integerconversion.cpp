/*
 * Checks the conversion of text to a 32-bit integer, decimal or hexadecimal, against tables of
 * accepted and refused texts. Both entry points must agree on what is refused: tryToInt32 returns
 * an empty optional, toInt32 throws an AppError of kind Conversion. The error quotes the refused
 * text up to its first 100 characters, so short and long texts are checked separately.
 */
#include "platform/core/AppError.h"
#include "platform/core/IntegerConversion.h"

#include <QTest>

class TestIntegerConversion : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void converts_data();
    void converts();
    void rejects_data();
    void rejects();
    void quotesALongTextByItsStart_data();
    void quotesALongTextByItsStart();
};

void TestIntegerConversion::converts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");

    QTest::newRow("zero") << QStringLiteral("0") << 0;
    QTest::newRow("two leading blanks") << QStringLiteral("  42") << 42;
    QTest::newRow("plus sign") << QStringLiteral("+7") << 7;
    QTest::newRow("minus sign") << QStringLiteral("-160") << -160;
    QTest::newRow("leading zeros") << QStringLiteral("0000042") << 42;
    QTest::newRow("largest") << QStringLiteral("2147483647") << 2147483647;
    // The literal 2147483648 does not fit in an int, so the minus is applied to a long long and
    // the result is then cast.
    QTest::newRow("smallest") << QStringLiteral("-2147483648") << int(-2147483648LL);
    QTest::newRow("dollar hex") << QStringLiteral("$10") << 16;
    QTest::newRow("0x hex") << QStringLiteral("0x1A") << 26;
    QTest::newRow("0X hex") << QStringLiteral("0X1a") << 26;
    QTest::newRow("x hex") << QStringLiteral("x1f") << 31;
    QTest::newRow("X hex") << QStringLiteral("X1f") << 31;
    // Hex digits give the 32 bits as they stand and not a magnitude: $FFFFFFFF has all of them set
    // and reads as -1, $80000000 is the smallest value. The same number in decimal, 2147483648, is
    // refused.
    QTest::newRow("hex all bits") << QStringLiteral("$FFFFFFFF") << -1;
    QTest::newRow("hex top bit") << QStringLiteral("$80000000") << int(-2147483648LL);
    QTest::newRow("hex after blanks") << QStringLiteral(" $ff") << 255;
}

void TestIntegerConversion::converts() {
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(IntegerConversion::toInt32(text), value);
}

void TestIntegerConversion::rejects_data() {
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QString();
    QTest::newRow("blanks only") << QStringLiteral("   ");
    // Blanks are skipped in front only, unlike in DecimalAmount, which accepts them at both ends.
    QTest::newRow("trailing blank") << QStringLiteral("42 ");
    QTest::newRow("letters") << QStringLiteral("ja");
    QTest::newRow("one past largest") << QStringLiteral("2147483648");
    QTest::newRow("one below smallest") << QStringLiteral("-2147483649");
    QTest::newRow("far too long") << QStringLiteral("99999999999999999999999");
    QTest::newRow("sign alone") << QStringLiteral("-");
    QTest::newRow("two signs") << QStringLiteral("+-1");
    QTest::newRow("sign with hex") << QStringLiteral("-$10");
    QTest::newRow("hex prefix alone") << QStringLiteral("$");
    QTest::newRow("0x alone") << QStringLiteral("0x");
    // Nine hex digits need 33 bits here. Keeping the low 32 would quietly give 0.
    QTest::newRow("hex too wide") << QStringLiteral("$100000000");
    QTest::newRow("hex digit in decimal") << QStringLiteral("1A");
    QTest::newRow("tab before") << QStringLiteral("\t1");
    QTest::newRow("decimal point") << QStringLiteral("1.5");
    // Unicode classes U+0661 as a decimal digit, so a test by QChar::isDigit would let it through.
    QTest::newRow("arabic-indic digit") << QString(QChar(0x0661));
}

void TestIntegerConversion::rejects() {
    QFETCH(QString, text);
    QVERIFY(!IntegerConversion::tryToInt32(text).has_value());
    try {
        IntegerConversion::toInt32(text);
        QFAIL("no error raised");
    } catch (const AppError& error) {
        QCOMPARE(error.kind(), AppError::Kind::Conversion);
        // The rows here are shorter than 100 characters, so the message holds the text whole.
        QCOMPARE(error.message(), QStringLiteral("'%1' ist kein gültiger Integerwert").arg(text));
    }
}

void TestIntegerConversion::quotesALongTextByItsStart_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("quoted");

    // The final x makes the text invalid and also shows whether the 100th character is kept.
    const QString hundred = QString(99, u'9') + u'x';
    QTest::newRow("100 characters whole") << hundred << hundred;
    QTest::newRow("101 characters by their first 100")
        << hundred + u'7' << hundred + QStringLiteral("…");
    // This text consists of digits alone, so it is refused for its range and not for a wrong
    // character.
    QTest::newRow("10 million digits by their first 100")
        << QString(10'000'000, u'1') << QString(100, u'1') + QStringLiteral("…");
}

// However long the text, the message stays short enough for a box to show at once.
void TestIntegerConversion::quotesALongTextByItsStart() {
    QFETCH(QString, text);
    QFETCH(QString, quoted);
    try {
        IntegerConversion::toInt32(text);
        QFAIL("no error raised");
    } catch (const AppError& error) {
        QCOMPARE(error.message(), QStringLiteral("'%1' ist kein gültiger Integerwert").arg(quoted));
    }
}

QTEST_GUILESS_MAIN(TestIntegerConversion)
#include "tst_integerconversion.moc"
