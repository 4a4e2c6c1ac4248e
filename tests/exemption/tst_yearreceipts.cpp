/*
 * Checks how receipts are read and sorted into a year: first the date texts that count as dates,
 * then the fee texts that count as amounts, then both together on whole lists of rows. The first
 * two run as tables, one row for each text. The list tests reduce the entries to row number, date
 * text and cents, so that one comparison covers content and order alike. Fees are read with a
 * comma as decimal separator throughout.
 */
#include "exemption/ReceiptDate.h"
#include "exemption/YearReceipts.h"

#include <QTest>

#include <optional>

// Lets the optional amount be a column of a test table. It has to stand outside any namespace and
// before the first use of the type as a column.
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

// The part of an entry that the tests compare. An entry without cents equals only another without
// cents, never one of 0, so an unreadable fee can't pass for a free one.
struct Shown {
    int row;
    QString date;
    std::optional<qint64> cents;

    friend bool operator==(const Shown&, const Shown&) = default;
};

// Keeps the order of the entries, so comparing the result also checks how they were sorted.
QList<Shown> shown(const QList<YearReceipts::Entry>& entries) {
    QList<Shown> list;
    for (const YearReceipts::Entry& entry : entries) {
        list.append({entry.row, entry.receipt.date, entry.cents});
    }
    return list;
}

// For QCOMPARE, found by its argument.
char* toString(const Shown& entry) {
    // The byte array is gone at the end of the statement, so the text is copied. Qt Test frees the
    // copy with delete[], which is what qstrdup's memory needs.
    return qstrdup(QStringLiteral("row %1 '%2' %3")
                       .arg(entry.row)
                       .arg(entry.date)
                       .arg(entry.cents ? QString::number(*entry.cents) : QStringLiteral("-"))
                       .toUtf8()
                       .constData());
}

} // namespace

class TestYearReceipts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void recognisesOnlyRealDatesOfBothForms_data();
    void recognisesOnlyRealDatesOfBothForms();
    void feesToTheCentAsTheLedgerShowsThem_data();
    void feesToTheCentAsTheLedgerShowsThem();
    void takesTheYearsReceiptsByDateAndSetsTheRestApart();
    void namesEveryYearOnce();
};

void TestYearReceipts::recognisesOnlyRealDatesOfBothForms_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");

    // An invalid date stands for a text that is not recognised.
    const QDate none;
    QTest::newRow("two-digit year is 2000 + JJ") << QStringLiteral("04.01.04") << QDate(2004, 1, 4);
    QTest::newRow("99 is 2099, not 1999") << QStringLiteral("01.01.99") << QDate(2099, 1, 1);
    QTest::newRow("four-digit year") << QStringLiteral("31.12.2026") << QDate(2026, 12, 31);
    QTest::newRow("blanks around") << QStringLiteral("  01.02.25 ") << QDate(2025, 2, 1);
    QTest::newRow("leap day") << QStringLiteral("29.02.2024") << QDate(2024, 2, 29);
    QTest::newRow("no leap day in 2025") << QStringLiteral("29.02.25") << none;
    QTest::newRow("31 April") << QStringLiteral("31.04.2026") << none;
    QTest::newRow("day 0") << QStringLiteral("00.01.2026") << none;
    QTest::newRow("month 13") << QStringLiteral("12.13.2026") << none;
    // Has the right form, but QDate knows no year 0.
    QTest::newRow("year 0000") << QStringLiteral("01.01.0000") << none;
    QTest::newRow("one-digit day and month") << QStringLiteral("4.1.2026") << none;
    // Years have two or four digits; three fit neither form.
    QTest::newRow("three-digit year") << QStringLiteral("04.01.004") << none;
    QTest::newRow("other separators") << QStringLiteral("04-01-2004") << none;
    QTest::newRow("text after the date") << QStringLiteral("04.01.2004 Arzt") << none;
    QTest::newRow("words") << QStringLiteral("Anfang März") << none;
    QTest::newRow("empty") << QString() << none;
    // A plain number conversion would take "+4" as 4, so the places have to be checked for digits
    // themselves.
    QTest::newRow("signs in the digits' places") << QStringLiteral("+4.01.2026") << none;
    // These characters read 04.01.04 in Arabic-Indic digits and count as digits in Unicode, yet
    // only 0 to 9 are accepted.
    QTest::newRow("digits of another script")
        << QString::fromUtf8("\u0660\u0664.\u0660\u0661.\u0660\u0664") << none;
}

void TestYearReceipts::recognisesOnlyRealDatesOfBothForms() {
    QFETCH(QString, text);
    QFETCH(QDate, date);

    // No result becomes the invalid date, so the rejected texts need no check of their own.
    QCOMPARE(ReceiptDate::recognise(text).value_or(QDate()), date);
}

void TestYearReceipts::feesToTheCentAsTheLedgerShowsThem_data() {
    QTest::addColumn<QString>("fee");
    QTest::addColumn<std::optional<qint64>>("cents");

    const std::optional<qint64> none;
    QTest::newRow("whole euros") << QStringLiteral("10") << std::optional<qint64>(1000);
    QTest::newRow("one decimal") << QStringLiteral("12,5") << std::optional<qint64>(1250);
    // The double nearest to 2.675 lies just below it, so rounding its exact value to two places
    // would give 2.67; 268 cents are expected.
    QTest::newRow("third decimal rounds as shown")
        << QStringLiteral("2,675") << std::optional<qint64>(268);
    // Counts as zero, unlike an empty fee, which is no amount at all.
    QTest::newRow("the separator alone") << QStringLiteral(",") << std::optional<qint64>(0);
    QTest::newRow("negative") << QStringLiteral("-3") << std::optional<qint64>(-300);
    // 1.5 times 1000 is 1500 euros, or 150000 cents.
    QTest::newRow("exponent") << QStringLiteral("1,5e3") << std::optional<qint64>(150000);
    QTest::newRow("empty") << QString() << none;
    QTest::newRow("letters") << QStringLiteral("zehn") << none;
    QTest::newRow("the other separator") << QStringLiteral("12.50") << none;
    // 1e20 euros would be 1e22 cents, far above the 9.2e18 or so that a qint64 holds, so there is
    // no amount instead of an overflow.
    QTest::newRow("beyond any payment") << QStringLiteral("1e20") << none;
}

void TestYearReceipts::feesToTheCentAsTheLedgerShowsThem() {
    QFETCH(QString, fee);
    QFETCH(std::optional<qint64>, cents);

    QCOMPARE(YearReceipts::centsOf(fee, u','), cents);
}

void TestYearReceipts::takesTheYearsReceiptsByDateAndSetsTheRestApart() {
    // Rows are numbered from 1. The third and sixth are blank and appear in no list, but they
    // still count, so the row after the second blank one stays number 7. The ninth has only a fee
    // and is kept.
    const QList<Receipt> rows = {
        {QStringLiteral("15.03.2026"), QStringLiteral("Apotheke"), QStringLiteral("5,00")},
        {QStringLiteral("20.12.2025"), QStringLiteral("Krankenhaus"), QStringLiteral("100,00")},
        {},
        {QStringLiteral("Anfang März"), QStringLiteral("Physiotherapie"), QStringLiteral("20")},
        {QStringLiteral("02.01.26"), QStringLiteral("Hausarzt"), QStringLiteral("10,00")},
        {QStringLiteral(" "), QString(), QStringLiteral("  ")},
        {QStringLiteral("15.03.2026"), QStringLiteral("Hilfsmittel"), QStringLiteral("zehn")},
        {QStringLiteral("15.03.2026"), QStringLiteral("Fahrkosten"), QStringLiteral("7,255")},
        {QString(), QString(), QStringLiteral("3,00")},
        {QStringLiteral("01.01.2027"), QStringLiteral("Apotheke"), QStringLiteral("5")},
    };

    const YearReceipts year = YearReceipts::of(rows, 2026, u',');

    QCOMPARE(year.year, 2026);
    // By date; the three of 15 March in the order of their rows.
    QCOMPARE(shown(year.dated), (QList<Shown>{{5, QStringLiteral("02.01.26"), 1000},
                                              {1, QStringLiteral("15.03.2026"), 500},
                                              {7, QStringLiteral("15.03.2026"), std::nullopt},
                                              {8, QStringLiteral("15.03.2026"), 726}}));
    // The entry holds the date as read beside the text as typed: "02.01.26" stays in the receipt
    // and sorts as 2 January 2026, ahead of the first row.
    QCOMPARE(year.dated.at(0).date, QDate(2026, 1, 2));
    QCOMPARE(year.dated.at(1).receipt.purpose, QStringLiteral("Apotheke"));
    // A fee that is no amount adds nothing, as in the ledger's total.
    QCOMPARE(year.cents, 1000 + 500 + 726);
    // A fee without a usable date is set apart with its amount instead of being dropped, whether
    // the date is words or missing.
    QCOMPARE(shown(year.undated),
             (QList<Shown>{{4, QStringLiteral("Anfang März"), 2000}, {9, QString(), 300}}));
    // Receipts from before and after the year share one list.
    QCOMPARE(shown(year.otherYears), (QList<Shown>{{2, QStringLiteral("20.12.2025"), 10000},
                                                   {10, QStringLiteral("01.01.2027"), 500}}));
}

void TestYearReceipts::namesEveryYearOnce() {
    const QList<Receipt> rows = {
        {QStringLiteral("15.03.2026"), {}, {}}, {QStringLiteral("20.12.25"), {}, {}},
        {QStringLiteral("kein Datum"), {}, {}}, {QStringLiteral("01.01.2026"), {}, {}},
        {QStringLiteral("31.02.2024"), {}, {}},
    };
    // 2026 occurs twice and is named once, and the two-digit 25 gives 2025. 31 February is no real
    // date, so 2024 is missing. The years come in ascending order, not in that of the rows.
    QCOMPARE(YearReceipts::yearsIn(rows), (QList<int>{2025, 2026}));
    QCOMPARE(YearReceipts::yearsIn({}), QList<int>());
}

QTEST_MAIN(TestYearReceipts)
#include "tst_yearreceipts.moc"
