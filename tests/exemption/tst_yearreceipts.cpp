/*
 * Runs eleven receipts through YearReceipts::of for 2026 and checks which come back dated, which
 * undated and which were read at all. Shown cuts an entry down to row, date text and cents, so
 * that a whole list compares in one QCOMPARE, with toString printing entries that differ.
 * initTestCase adopts the German separator first, because the amounts are written with a comma.
 */
#include "exemption/YearReceipts.h"
#include "tests/support/ReceiptList.h"

#include <QLocale>
#include <QTest>

#include <optional>

namespace {

struct Shown {
    int row;
    QString date;
    // Null where the text gives no amount that counts, as for "zehn" and "1e12" below; the entry
    // is kept all the same.
    std::optional<qint64> cents;

    friend bool operator==(const Shown&, const Shown&) = default;
};

QList<Shown> shown(const QList<YearReceipts::Entry>& entries) {
    QList<Shown> list;
    for (const YearReceipts::Entry& entry : entries) {
        list.append({entry.row, entry.receipt.date, entry.cents});
    }
    return list;
}

// For QCOMPARE, found by its argument.
char* toString(const Shown& entry) {
    // QTest frees the text with delete[], so it must come from qstrdup.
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
    void initTestCase();
    void takesTheYearsReceiptsByDateAndSetsTheRestApart();
};

void TestYearReceipts::initTestCase() {
    DecimalSeparator::adopt(QLocale(QLocale::German, QLocale::Germany));
}

// Of the rows of other years and the empty ones not a text is read.
void TestYearReceipts::takesTheYearsReceiptsByDateAndSetsTheRestApart() {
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
        {QStringLiteral("14.03.2026"), QStringLiteral("Zahnarzt"), QStringLiteral("1e12")},
    };
    LedgerReceipts ledger = receiptsOf(rows);
    QList<int> read;
    // Ledger rows count from 1 and the list from 0. Wrapping the reader notes which rows were
    // asked for, which the result alone can't show.
    ledger.receipt = [&rows, &read](int row) {
        read.append(row);
        return rows.at(row - 1);
    };

    // Row 8 holds 7,255, which is 725.5 cents, and is expected as 726: the half cent goes up.
    const YearReceipts year = YearReceipts::of(ledger, 2026);

    QCOMPARE(year.year, 2026);
    // By date; the three of 15 March in the order of their rows.
    QCOMPARE(shown(year.dated), (QList<Shown>{{5, QStringLiteral("02.01.26"), 1000},
                                              {11, QStringLiteral("14.03.2026"), std::nullopt},
                                              {1, QStringLiteral("15.03.2026"), 500},
                                              {7, QStringLiteral("15.03.2026"), std::nullopt},
                                              {8, QStringLiteral("15.03.2026"), 726}}));
    // The two-digit year is read as 2026, while the receipt keeps its text "02.01.26".
    QCOMPARE(year.dated.at(0).date, QDate(2026, 1, 2));
    QCOMPARE(year.dated.at(2).receipt.purpose, QStringLiteral("Apotheke"));
    QCOMPARE(shown(year.undated),
             (QList<Shown>{{4, QStringLiteral("Anfang März"), 2000}, {9, QString(), 300}}));
    // The order of reading is left open, but sorting keeps duplicates, so a row read twice fails
    // here too.
    std::sort(read.begin(), read.end());
    QCOMPARE(read, (QList<int>{1, 4, 5, 7, 8, 9, 11}));
}

QTEST_MAIN(TestYearReceipts)
#include "tst_yearreceipts.moc"
