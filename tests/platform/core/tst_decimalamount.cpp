/*
 * Checks how amounts typed as text become doubles and whole cents, and how both are written back
 * with two decimals. Most tests are tables of texts or values that name the separator themselves;
 * one compares thousands of generated texts with std::from_chars. The tests also hold the two ways
 * to cents against each other: those counted from the text's own decimals and those from the
 * double. Calls without a separator use the one DecimalSeparator::adopt set last for the whole
 * program, so tests that make such calls adopt a locale first.
 */
#include "platform/core/AppError.h"
#include "platform/core/DecimalAmount.h"
#include "platform/core/DecimalSeparator.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QTest>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

// QTest::addColumn and QFETCH need the column's type known to Qt's meta-type system, and optional
// cents are a column below.
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

// The cents of a fee read for both, checked against its value.
std::optional<qint64> centsOf(const QString& text, QChar separator) {
    // The result is empty for a refused text, for an amount too large to count in cents, and when
    // tryParse and tryParseFee disagree on the value. The warning tells the last case from the
    // others, and a caller that expects cents then fails its comparison.
    const std::optional<DecimalAmount::Fee> fee = DecimalAmount::tryParseFee(text, separator);
    if (fee && DecimalAmount::tryParse(text, separator) != fee->value) {
        qWarning("%s reads as another value for its cents", qPrintable(text));
        return std::nullopt;
    }
    return fee ? fee->cents : std::nullopt;
}

} // namespace

class TestDecimalAmount : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void reads_data();
    void reads();
    void refuses_data();
    void refuses();
    void refusalNamesTheText_data();
    void refusalNamesTheText();
    void readsAsTheExactConversionDoes();
    void countsTheCentsItShows_data();
    void countsTheCentsItShows();
    void formats_data();
    void formats();
    void formatsCents_data();
    void formatsCents();
    void separatorOfLocale_data();
    void separatorOfLocale();
};

void TestDecimalAmount::reads_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<double>("value");

    const QChar comma(u',');
    const QChar point(u'.');
    QTest::newRow("integer") << QStringLiteral("12") << comma << 12.0;
    QTest::newRow("decimal") << QStringLiteral("12,5") << comma << 12.5;
    QTest::newRow("separator first") << QStringLiteral(",25") << comma << 0.25;
    QTest::newRow("separator last") << QStringLiteral("7,") << comma << 7.0;
    // A separator without digits counts as zero, also behind a minus or before an exponent. A bare
    // sign or a bare exponent is refused, as refuses_data shows.
    QTest::newRow("separator alone") << QStringLiteral(",") << comma << 0.0;
    QTest::newRow("minus separator alone") << QStringLiteral("-,") << comma << 0.0;
    QTest::newRow("blanks around") << QStringLiteral("  3,5  ") << comma << 3.5;
    QTest::newRow("plus") << QStringLiteral("+4") << comma << 4.0;
    QTest::newRow("minus") << QStringLiteral("-4,25") << comma << -4.25;
    QTest::newRow("blank before sign") << QStringLiteral(" -1") << comma << -1.0;
    QTest::newRow("exponent") << QStringLiteral("1,5E2") << comma << 150.0;
    QTest::newRow("small e, signed") << QStringLiteral("25e-1") << comma << 2.5;
    QTest::newRow("exponent plus") << QStringLiteral("2e+1") << comma << 20.0;
    QTest::newRow("separator then exponent") << QStringLiteral(",e5") << comma << 0.0;
    QTest::newRow("exponent then blanks") << QStringLiteral("1e1 ") << comma << 10.0;
    QTest::newRow("leading zeros") << QStringLiteral("007,50") << comma << 7.5;
    QTest::newRow("many digits") << QStringLiteral("123456789012345678901234567890") << comma
                                 << 1.2345678901234568e29;
    // Too small a value becomes 0, while one too large for a double, such as 1e400, is refused.
    QTest::newRow("below double range reads as 0") << QStringLiteral("1e-400") << comma << 0.0;
    // The exponent does not fit a 32-bit integer, so reading it into an int without a limit would
    // overflow.
    QTest::newRow("huge exponent, tiny value")
        << QStringLiteral("0,1e-99999999999") << comma << 0.0;
    QTest::newRow("point locale") << QStringLiteral("12.5") << point << 12.5;
    QTest::newRow("point alone") << QStringLiteral(".") << point << 0.0;
}

void TestDecimalAmount::reads() {
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    QFETCH(double, value);
    const auto read = DecimalAmount::tryParse(text, separator);
    QVERIFY(read.has_value());
    // QCOMPARE lets doubles differ by a tiny relative amount; the exact comparison is made in
    // readsAsTheExactConversionDoes.
    QCOMPARE(*read, value);
    // From 10^16 on a text has no cents, so the row of thirty digits, about 1.2e29, is left out
    // here.
    if (std::fabs(value) < 1e16) {
        QCOMPARE(centsOf(text, separator), DecimalAmount::toCents(value));
    }
}

void TestDecimalAmount::refuses_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");

    const QChar comma(u',');
    QTest::newRow("empty") << QString() << comma;
    QTest::newRow("blanks only") << QStringLiteral("   ") << comma;
    QTest::newRow("letters") << QStringLiteral("abc") << comma;
    QTest::newRow("sign alone") << QStringLiteral("-") << comma;
    QTest::newRow("two separators") << QStringLiteral("1,2,3") << comma;
    QTest::newRow("other locale's separator") << QStringLiteral("12.5") << comma;
    // Grouping is refused rather than skipped: dropping the point would turn 12.5, typed with the
    // wrong separator, into 125.
    QTest::newRow("thousands separator") << QStringLiteral("1.000,00") << comma;
    // Around a number only the plain blank is accepted; tabs and the non-breaking space are
    // refused.
    QTest::newRow("tab before") << QStringLiteral("\t1") << comma;
    QTest::newRow("tab after") << QStringLiteral("1\t") << comma;
    QTest::newRow("blank inside") << QStringLiteral("1 000") << comma;
    QTest::newRow("blank after sign") << QStringLiteral("- 1") << comma;
    QTest::newRow("two signs") << QStringLiteral("+-1") << comma;
    QTest::newRow("exponent without digits") << QStringLiteral("1e") << comma;
    QTest::newRow("exponent sign without digits") << QStringLiteral("1e+") << comma;
    QTest::newRow("exponent alone") << QStringLiteral("e5") << comma;
    QTest::newRow("separator in exponent") << QStringLiteral("1e2,5") << comma;
    QTest::newRow("trailing letter") << QStringLiteral("12,50 €") << comma;
    QTest::newRow("beyond double range") << QStringLiteral("1e400") << comma;
    QTest::newRow("comma under point locale") << QStringLiteral("1,5") << QChar(u'.');
    QTest::newRow("non-breaking space") << QStringLiteral("\u00A01") << comma;
}

void TestDecimalAmount::refuses() {
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    QVERIFY(!DecimalAmount::tryParse(text, separator).has_value());
    QVERIFY(!centsOf(text, separator).has_value());
}

void TestDecimalAmount::refusalNamesTheText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("quoted");

    QTest::newRow("whole") << QStringLiteral("zwölf") << QStringLiteral("zwölf");
    // 150 letters are cut to 100 and an ellipsis. The letter takes two bytes in UTF-8, so a cut
    // counted in bytes would keep only 50.
    QTest::newRow("a long one by its first 100 characters")
        << QString(150, u'ö') << QString(100, u'ö') + QStringLiteral("…");
}

void TestDecimalAmount::refusalNamesTheText() {
    QFETCH(QString, text);
    QFETCH(QString, quoted);
    // parse() takes no separator here, so the result depends on the locale adopted last.
    DecimalSeparator::adopt(QLocale(QLocale::German, QLocale::Germany));
    try {
        DecimalAmount::parse(text);
        // Reached only if parse() returned. QFAIL records the failure and leaves the test
        // function.
        QFAIL("no conversion error");
    } catch (const AppError& error) {
        QCOMPARE(error.kind(), AppError::Kind::Conversion);
        QCOMPARE(error.message(),
                 QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(quoted));
    }
    // A refusal leaves the adopted comma in force for the next text.
    QCOMPARE(DecimalAmount::parse(QStringLiteral("2,5")), 2.5);
}

// Short fees take a quicker way than long or written with an exponent; every one must read as the
// C library's correctly rounded conversion reads it, on both sides of 15 digits and ties included.
void TestDecimalAmount::readsAsTheExactConversionDoes() {
    // The fixed seed gives the same texts in each run, so a failure can be repeated.
    QRandomGenerator random(2004);
    const auto digits = [&random](int count) {
        QString text;
        for (int i = 0; i < count; ++i) {
            text.append(QChar(char16_t(u'0' + random.bounded(10))));
        }
        return text;
    };
    // Edge cases that chance would hardly hit. 9007199254740993 is 2^53 + 1, halfway between two
    // doubles, and goes to the even one, 9007199254740992; the two with e308 and e-324 are the
    // largest and the smallest positive double. Others have exactly 15 or 16 digits.
    QStringList texts{QStringLiteral("0,1"),
                      QStringLiteral("9007199254740993"),
                      QStringLiteral("900719925474099,3"),
                      QStringLiteral("1,7976931348623157e308"),
                      QStringLiteral("4,9e-324"),
                      QStringLiteral("123456789012345"),
                      QStringLiteral("1234567890123456"),
                      QStringLiteral("0,000000000000001")};
    for (int i = 0; i < 20000; ++i) {
        // Zero to nine digits before the separator and up to nine behind it make at most 18, so
        // texts fall on both sides of 15 digits.
        const int integers = int(random.bounded(10));
        QString text =
            (random.bounded(4) == 0 ? QStringLiteral("-") : QString()) + digits(integers);
        // Without integer digits the separator and at least one decimal are forced, since an empty
        // text or a lone minus would be refused. With integer digits the decimals may be missing,
        // which gives texts such as "12,".
        if (integers == 0 || random.bounded(3) > 0) {
            text += u',' + digits(int(random.bounded(integers == 0 ? 1 : 0, 10)));
        }
        if (random.bounded(4) == 0) {
            // The upper bound is exclusive, so exponents run from -30 to 30. With nine digits on
            // either side of the separator, no value leaves the range of a double.
            text += u'e' + QString::number(int(random.bounded(-30, 31)));
        }
        texts.append(text);
    }
    for (const QString& text : std::as_const(texts)) {
        // from_chars knows only the point as separator. It also refuses a leading plus, which is
        // why none of these texts has one.
        const QByteArray c = text.toLatin1().replace(',', '.');
        // Unlike strtod, from_chars reads the same whatever the C locale is.
        double expected = 0;
        const auto [end, error] =
            std::from_chars(c.constData(), c.constData() + c.size(), expected);
        // from_chars stops at the first character it cannot use and still reports success, so the
        // end has to be checked as well.
        QVERIFY2(error == std::errc() && end == c.constData() + c.size(), c.constData());
        const auto read = DecimalAmount::tryParse(text, u',');
        QVERIFY2(read.has_value(), qPrintable(text));
        // Exact equality is wanted here. As -0.0 == 0.0 holds, the sign bit is compared too; a
        // text such as "-0,0" must keep its minus. 17 significant digits in the message tell any
        // two doubles apart.
        QVERIFY2(*read == expected && std::signbit(*read) == std::signbit(expected),
                 qPrintable(QStringLiteral("%1 reads as %2, not %3")
                                .arg(text)
                                .arg(*read, 0, 'g', 17)
                                .arg(expected, 0, 'g', 17)));
        // The cents rounded from the text's decimals must equal those rounded from the double,
        // although the double is often slightly off the decimal text.
        if (std::fabs(expected) < 1e16) {
            QVERIFY2(centsOf(text, u',') == DecimalAmount::toCents(expected), qPrintable(text));
        }
    }
}

void TestDecimalAmount::countsTheCentsItShows_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<qint64>>("cents");

    // Stands for no cents at all, which differs from the 0 cents that a lone separator gives.
    const std::optional<qint64> none;
    QTest::newRow("whole euros") << QStringLiteral("12") << std::optional<qint64>(1200);
    QTest::newRow("one decimal") << QStringLiteral("12,5") << std::optional<qint64>(1250);
    QTest::newRow("separator alone") << QStringLiteral(",") << std::optional<qint64>(0);
    QTest::newRow("half a cent up") << QStringLiteral("0,005") << std::optional<qint64>(1);
    QTest::newRow("under half a cent") << QStringLiteral("0,0049") << std::optional<qint64>(0);
    // The nearest double to 2,675 lies just below it, so rounding its exact binary value would
    // give 267.
    QTest::newRow("binary below half: 2,675")
        << QStringLiteral("2,675") << std::optional<qint64>(268);
    // 999,995 rounds up to 1000,00: the carry runs through all digits and adds one in front.
    QTest::newRow("carry through nines")
        << QStringLiteral("999,995") << std::optional<qint64>(100000);
    QTest::newRow("fifteen digits")
        << QStringLiteral("123456789012,345") << std::optional<qint64>(12345678901235);
    QTest::newRow("negative, away from zero")
        << QStringLiteral("-2,675") << std::optional<qint64>(-268);
    QTest::newRow("exponent") << QStringLiteral("1,5e3") << std::optional<qint64>(150000);
    QTest::newRow("fifteen nines")
        << QStringLiteral("999999999999999") << std::optional<qint64>(99999999999999900);
    // 9,99e15 is 999000000000000000 cents, which a qint64 still holds; the next row shows that
    // counting ends at 10^16 although its cents would fit as well.
    QTest::newRow("just below 10^16")
        << QStringLiteral("9,99e15") << std::optional<qint64>(999000000000000000);
    QTest::newRow("10^16 and above") << QStringLiteral("1e16") << none;
    QTest::newRow("letters") << QStringLiteral("zehn") << none;
    QTest::newRow("empty") << QString() << none;
}

// What the cell shows once left is what is counted: the text's own decimals rounded, never the
// binary value's.
void TestDecimalAmount::countsTheCentsItShows() {
    QFETCH(QString, text);
    QFETCH(std::optional<qint64>, cents);
    QCOMPARE(centsOf(text, u','), cents);
    // Cents that are present and passed the comparison above also mean that tryParse read the
    // text, so its result can be dereferenced.
    if (cents) {
        QCOMPARE(DecimalAmount::formatCents(*cents, u','),
                 DecimalAmount::format(*DecimalAmount::tryParse(text, u','), u','));
    }
}

void TestDecimalAmount::formats_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero") << 0.0 << QStringLiteral("0,00");
    // Neither a negative zero nor an amount that rounds to zero, such as -0.001 below, shows a
    // minus.
    QTest::newRow("negative zero") << -0.0 << QStringLiteral("0,00");
    QTest::newRow("integer") << 12.0 << QStringLiteral("12,00");
    QTest::newRow("one decimal") << 12.5 << QStringLiteral("12,50");
    // 0.125 is exact in binary, so this is a true tie, and it goes up. The rows after it are ties
    // only in decimal; their doubles lie slightly to one side.
    QTest::newRow("exact half up") << 0.125 << QStringLiteral("0,13");
    QTest::newRow("binary below half: 2,675") << 2.675 << QStringLiteral("2,68");
    QTest::newRow("binary below half: 1,005") << 1.005 << QStringLiteral("1,01");
    QTest::newRow("sum shows what the user adds") << 12.5 + 2.675 << QStringLiteral("15,18");
    QTest::newRow("below half") << 1.004999 << QStringLiteral("1,00");
    QTest::newRow("three decimals down") << 3.141 << QStringLiteral("3,14");
    QTest::newRow("carry into integer") << 9.995 << QStringLiteral("10,00");
    QTest::newRow("carry through nines") << 999.999 << QStringLiteral("1000,00");
    QTest::newRow("half a cent") << 0.005 << QStringLiteral("0,01");
    QTest::newRow("under half a cent") << 0.0049 << QStringLiteral("0,00");
    QTest::newRow("tiny") << 1e-20 << QStringLiteral("0,00");
    QTest::newRow("negative half away from zero") << -2.675 << QStringLiteral("-2,68");
    QTest::newRow("negative rounding to zero") << -0.001 << QStringLiteral("0,00");
    QTest::newRow("no digit grouping") << 1234567.891 << QStringLiteral("1234567,89");
    QTest::newRow("sum of tenths") << 0.1 + 0.2 << QStringLiteral("0,30");
    QTest::newRow("large, 15 digits kept") << 1e20 << QStringLiteral("100000000000000000000,00");
    // Only 15 significant digits count: 98765432109876.54 becomes 98765432109876.5 first, and the
    // missing last digit is shown as 0.
    QTest::newRow("cents beyond 15 digits")
        << 98765432109876.54 << QStringLiteral("98765432109876,50");
    // Infinity has no cents; the limit in formats() keeps it away from toCents.
    QTest::newRow("infinite") << double(INFINITY) << QStringLiteral("INF");
}

void TestDecimalAmount::formats() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(DecimalAmount::format(value, u','), text);
    // The separator is the only difference between the two texts, as digits are not grouped.
    QCOMPARE(DecimalAmount::format(value, u'.'), QString(text).replace(u',', u'.'));
    // Its cents are what it shows.
    if (std::fabs(value) < 1e16) {
        QCOMPARE(DecimalAmount::formatCents(DecimalAmount::toCents(value), u','), text);
    }
}

void TestDecimalAmount::formatsCents_data() {
    QTest::addColumn<qint64>("cents");
    QTest::addColumn<QString>("text");

    // A row's values must have exactly the column's type. qint64 is long long, hence the LL
    // suffix.
    QTest::newRow("zero") << 0LL << QStringLiteral("0,00");
    QTest::newRow("one cent") << 1LL << QStringLiteral("0,01");
    // -5 / 100 is 0 and has no sign, so the minus cannot come from the euros alone.
    QTest::newRow("below a euro, negative") << -5LL << QStringLiteral("-0,05");
    QTest::newRow("whole euros") << 28300LL << QStringLiteral("283,00");
    QTest::newRow("euros and cents") << 13369LL << QStringLiteral("133,69");
    QTest::newRow("negative euros") << -16000LL << QStringLiteral("-160,00");
    // Beyond the 15 digits that a double keeps.
    QTest::newRow("largest") << std::numeric_limits<qint64>::max()
                             << QStringLiteral("92233720368547758,07");
    // The smallest qint64 has no positive counterpart: negating it in the same type would overflow
    // before a digit is written.
    QTest::newRow("smallest") << std::numeric_limits<qint64>::min()
                              << QStringLiteral("-92233720368547758,08");
}

void TestDecimalAmount::formatsCents() {
    QFETCH(qint64, cents);
    QFETCH(QString, text);
    QCOMPARE(DecimalAmount::formatCents(cents, u','), text);
    QCOMPARE(DecimalAmount::formatCents(cents, u'.'), QString(text).replace(u',', u'.'));
}

void TestDecimalAmount::separatorOfLocale_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QChar>("separator");

    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << QChar(u',');
    QTest::newRow("Austrian") << QLocale(QLocale::German, QLocale::Austria) << QChar(u',');
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << QChar(u'.');
    QTest::newRow("C") << QLocale::c() << QChar(u'.');
}

void TestDecimalAmount::separatorOfLocale() {
    QFETCH(QLocale, locale);
    QFETCH(QChar, separator);
    // of() is checked before adopt(), so its answer cannot come from the separator this row
    // adopts.
    QCOMPARE(DecimalSeparator::of(locale), separator);
    // The adopted separator outlives the row, so each row sets its own before reading it back.
    DecimalSeparator::adopt(locale);
    QCOMPARE(DecimalSeparator::current(), separator);
    // Without a separator argument format() has to follow the adopted one: 1,50 for German, 1.50
    // for English.
    QCOMPARE(DecimalAmount::format(1.5), QStringLiteral("1") + separator + QStringLiteral("50"));
}

QTEST_GUILESS_MAIN(TestDecimalAmount)
#include "tst_decimalamount.moc"
