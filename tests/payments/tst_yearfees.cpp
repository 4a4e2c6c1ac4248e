/*
 * Checks how receipt rows typed as text become dated amounts in cents, and how YearFees adds them
 * up by year and sets one year against a limit. Rows made from text pass through rowOf, while the
 * limit test hands over its row ready-made. Two conventions run through the expectations: a day is
 * one number such as 20260315, with 0 for no valid date, and a row without a usable amount may
 * still be a receipt. The last test makes random edits and compares the sums kept along the way
 * with sums built afresh from the same rows.
 */
#include "payments/ReceiptDate.h"
#include "payments/YearFees.h"
#include "platform/core/DecimalAmount.h"
#include "tests/support/TestSeed.h"

#include <QRandomGenerator>
#include <QTest>

#include <optional>

// Lets the optional travel in a QVariant, as the cents column of the row test needs. The macro
// specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

using Row = YearFees::Row;

// The fee goes in twice, as the text typed and as the amount parsed from it. The comma is passed
// as the separator here, which is why "12.50" is expected to give no amount.
Row rowOf(const QString& date, const QString& fee, const QString& purpose = {}) {
    return Row::of(date, purpose, fee, DecimalAmount::tryParseFee(fee, u','));
}

// What a year of the sums holds, for QCOMPARE.
QString shown(const YearFees::Year& year) {
    // One text carries all three figures, so a failed comparison prints the whole sum, for example
    // "501 ct, 3 receipts, 2 fee rows".
    return QStringLiteral("%1 ct, %2 receipts, %3 fee rows")
        .arg(year.cents)
        .arg(year.receipts)
        .arg(year.feeRows);
}

} // namespace

class TestYearFees : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QTest calls a slot ending in _data before the test that shares its name, to fill that test's
    // rows. The two are tied by name alone, so rename them together.
    void recognisesOnlyRealDatesOfBothForms_data();
    void recognisesOnlyRealDatesOfBothForms();
    void readsARowAsTheLedgerShowsIt_data();
    void readsARowAsTheLedgerShowsIt();
    void sumsEachYearApart();
    void standsAgainstTheLimit_data();
    void standsAgainstTheLimit();
    void followsChangesAsReadingWholeDoes();
};

// The expected day is year * 10000 + month * 100 + day, so 4 January 2004 is 20040104; 0 stands
// for a text that is no date.
void TestYearFees::recognisesOnlyRealDatesOfBothForms_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("day");

    QTest::newRow("two-digit year is 2000 + JJ") << QStringLiteral("04.01.04") << 20040104;
    QTest::newRow("99 is 2099, not 1999") << QStringLiteral("01.01.99") << 20990101;
    QTest::newRow("four-digit year") << QStringLiteral("31.12.2026") << 20261231;
    QTest::newRow("blanks around") << QStringLiteral("  01.02.25 ") << 20250201;
    QTest::newRow("leap day") << QStringLiteral("29.02.2024") << 20240229;
    QTest::newRow("no leap day in 2025") << QStringLiteral("29.02.25") << 0;
    QTest::newRow("31 April") << QStringLiteral("31.04.2026") << 0;
    QTest::newRow("day 0") << QStringLiteral("00.01.2026") << 0;
    QTest::newRow("month 13") << QStringLiteral("12.13.2026") << 0;
    // Taken as a date this would be day 101, whose year 0 is the one the sums use for undated
    // rows.
    QTest::newRow("year 0000") << QStringLiteral("01.01.0000") << 0;
    QTest::newRow("one-digit day and month") << QStringLiteral("4.1.2026") << 0;
    QTest::newRow("three-digit year") << QStringLiteral("04.01.004") << 0;
    QTest::newRow("other separators") << QStringLiteral("04-01-2004") << 0;
    QTest::newRow("text after the date") << QStringLiteral("04.01.2004 Arzt") << 0;
    QTest::newRow("words") << QStringLiteral("Anfang März") << 0;
    QTest::newRow("empty") << QString() << 0;
    // QString::toInt reads "+4" as 4, so a check of the converted numbers alone would let this
    // through.
    QTest::newRow("signs in the digits' places") << QStringLiteral("+4.01.2026") << 0;
    // Arabic-Indic digits spelling 04.01.04. Unicode counts them as decimal digits, so a check
    // with QChar::isDigit would accept them.
    QTest::newRow("digits of another script")
        << QString::fromUtf8("\u0660\u0664.\u0660\u0661.\u0660\u0664") << 0;
}

void TestYearFees::recognisesOnlyRealDatesOfBothForms() {
    QFETCH(QString, text);
    QFETCH(int, day);

    // The reader reports a missing date as an empty optional and Row as 0; value_or brings both to
    // the same expected number.
    QCOMPARE(ReceiptDate::dayOf(text).value_or(0), day);
    const Row row = rowOf(text, {});
    QCOMPARE(row.day, day);
    // Takes the number apart again: 20261231 / 10000 is 2026, 20261231 / 100 % 100 is 12 and
    // 20261231 % 100 is 31. Without a day the row must give a null QDate.
    QCOMPARE(row.date(), day == 0 ? QDate() : QDate(day / 10000, day / 100 % 100, day % 100));
}

// The cents are optional so that an amount of 0 and no amount stay apart: "," gives 0, "zehn"
// gives none.
void TestYearFees::readsARowAsTheLedgerShowsIt_data() {
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("purpose");
    QTest::addColumn<QString>("fee");
    QTest::addColumn<std::optional<qint64>>("cents");
    QTest::addColumn<bool>("receipt");

    const std::optional<qint64> none;
    const QString day = QStringLiteral("02.01.26");
    QTest::newRow("whole euros") << day << QString() << QStringLiteral("10")
                                 << std::optional<qint64>(1000) << true;
    QTest::newRow("one decimal") << day << QString() << QStringLiteral("12,5")
                                 << std::optional<qint64>(1250) << true;
    // Leaving the cell shows "0,01", and that is what counts.
    QTest::newRow("half a cent") << day << QString() << QStringLiteral("0,005")
                                 << std::optional<qint64>(1) << true;
    // The double nearest to 2.675 lies just below it, so rounding that binary value would give 267
    // cents instead of 268.
    QTest::newRow("third decimal rounds as shown")
        << day << QString() << QStringLiteral("2,675") << std::optional<qint64>(268) << true;
    QTest::newRow("the separator alone")
        << day << QString() << QStringLiteral(",") << std::optional<qint64>(0) << true;
    QTest::newRow("negative") << day << QString() << QStringLiteral("-3")
                              << std::optional<qint64>(-300) << true;
    QTest::newRow("exponent") << day << QString() << QStringLiteral("1,5e3")
                              << std::optional<qint64>(150000) << true;
    QTest::newRow("just below a hundred billion euros")
        << day << QString() << QStringLiteral("99999999999,99")
        << std::optional<qint64>(9999999999999) << true;
    // One cent more than the row before, and no longer an amount. The row stays a receipt, since
    // something was typed in it.
    QTest::newRow("a hundred billion euros")
        << day << QString() << QStringLiteral("100000000000") << none << true;
    QTest::newRow("a trillion") << day << QString() << QStringLiteral("1e12") << none << true;
    QTest::newRow("letters") << day << QString() << QStringLiteral("zehn") << none << true;
    QTest::newRow("the other separator")
        << day << QString() << QStringLiteral("12.50") << none << true;
    QTest::newRow("a date alone") << day << QString() << QString() << none << true;
    QTest::newRow("a purpose alone")
        << QString() << QStringLiteral("Apotheke") << QString() << none << true;
    // A date cell that cannot be read still makes the row a receipt; the rows below show that
    // blanks do not.
    QTest::newRow("a date that is none")
        << QStringLiteral("Januar") << QString() << QString() << none << true;
    QTest::newRow("blanks only") << QStringLiteral(" ") << QStringLiteral("  ")
                                 << QStringLiteral("  ") << none << false;
    QTest::newRow("empty") << QString() << QString() << QString() << none << false;
}

void TestYearFees::readsARowAsTheLedgerShowsIt() {
    QFETCH(QString, date);
    QFETCH(QString, purpose);
    QFETCH(QString, fee);
    QFETCH(std::optional<qint64>, cents);
    QFETCH(bool, receipt);

    const Row row = rowOf(date, fee, purpose);
    // The cents are looked at only when the row has an amount, so a row without one is compared as
    // none, whatever its cents field holds.
    QCOMPARE(row.hasAmount() ? std::optional<qint64>(row.cents) : std::nullopt, cents);
    QCOMPARE(row.receipt, receipt);
}

// Each year apart, and the undated rows as the year 0; an empty row counts nowhere.
void TestYearFees::sumsEachYearApart() {
    const YearFees fees({rowOf(QStringLiteral("15.03.2026"), QStringLiteral("5,00")),
                         rowOf(QStringLiteral("20.12.2025"), QStringLiteral("100")), rowOf({}, {}),
                         rowOf(QStringLiteral("Anfang März"), QStringLiteral("20")),
                         rowOf(QStringLiteral("02.01.26"), QStringLiteral("0,005")),
                         rowOf(QStringLiteral("15.03.2026"), QStringLiteral("zehn")),
                         rowOf({}, QStringLiteral("3"), QStringLiteral("Apotheke")),
                         rowOf(QStringLiteral("01.01.2027"), QStringLiteral(",")),
                         rowOf({}, {}, QStringLiteral("Notiz"))});

    // 5,00 and 0,005 give 500 + 1 = 501 cents. The "zehn" row is the third receipt but no fee row.
    QCOMPARE(shown(fees.year(2026)), shown({501, 3, 2}));
    QCOMPARE(shown(fees.year(2025)), shown({10000, 1, 1}));
    // A fee of 0 makes a receipt but no fee row, and its year is still listed by years().
    QCOMPARE(shown(fees.year(2027)), shown({0, 1, 0}));
    // 2000 cents beside "Anfang März" and 300 beside "Apotheke"; the note without a fee is the
    // third receipt.
    QCOMPARE(shown(fees.year(0)), shown({2300, 3, 2}));
    QCOMPARE(shown(fees.year(2024)), shown({}));
    // The years come in ascending order, whatever the order of the rows, and the undated year 0 is
    // left out.
    QCOMPARE(fees.years(), (QList<int>{2025, 2026, 2027}));
    QCOMPARE(fees.otherYearsFeeRows(2026), 1);
    const YearFees::NotCounted notCounted = fees.notCounted(2026);
    // Row numbers start at 1: the fee of 2025 stands second in the list above. The 2027 row is
    // missing here because its amount is 0.
    QCOMPARE(notCounted.otherYears, QList<int>{2});
    QCOMPARE(notCounted.undated, (QList<int>{4, 7}));
}

void TestYearFees::standsAgainstTheLimit_data() {
    QTest::addColumn<qint64>("paid");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<bool>("reached");
    QTest::addColumn<qint64>("above");
    // In thousandths.
    QTest::addColumn<int>("share");

    // QTest checks each value against its column's type, so the cents need the LL suffix to match
    // qint64; a plain 0 would be an int.
    QTest::newRow("nothing paid") << 0LL << 60000LL << false << -60000LL << 0;
    QTest::newRow("three cents") << 3LL << 60000LL << false << -59997LL << 0;
    // 59999 * 1000 / 60000 is 999.98; the share is cut off rather than rounded, so it shows full
    // only once the limit is reached.
    QTest::newRow("a cent below") << 59999LL << 60000LL << false << -1LL << 999;
    QTest::newRow("exactly the limit") << 60000LL << 60000LL << true << 0LL << 1000;
    // 100050 - 86600 = 13450 cents above, while the share stops at 1000.
    QTest::newRow("above") << 100050LL << 86600LL << true << 13450LL << 1000;
    QTest::newRow("half") << 30000LL << 60000LL << false << -30000LL << 500;
    // A negative sum leaves the share at 0, though aboveCents still gives the full distance of
    // -500 - 60000.
    QTest::newRow("refunds above the fees") << -500LL << 60000LL << false << -60500LL << 0;
    // Nothing paid already reaches a limit of 0, and the share must come out full without a
    // division by zero.
    QTest::newRow("a limit of 0") << 0LL << 0LL << true << 0LL << 1000;
    // As the rule of 2004 may give; nothing beyond what was paid is refunded.
    QTest::newRow("a limit below 0") << 1000LL << -16000LL << true << 1000LL << 1000;
}

void TestYearFees::standsAgainstTheLimit() {
    QFETCH(qint64, paid);
    QFETCH(qint64, limit);
    QFETCH(bool, reached);
    QFETCH(qint64, above);
    QFETCH(int, share);

    // The row is given directly as cents, day and receipt flag, so no parsing takes part in this
    // test.
    const YearFees fees({{paid, 20260101, true}});
    const YearFees::Standing standing = fees.against(2026, limit);
    QCOMPARE(standing.paidCents, paid);
    QCOMPARE(standing.reached(), reached);
    QCOMPARE(standing.aboveCents(), above);
    QCOMPARE(standing.share(1000), share);
}

// The ledger changes its sums row by row; whatever it did, they are what summing its rows at once
// gives, which is how the application reads a list of receipts.
void TestYearFees::followsChangesAsReadingWholeDoes() {
    QRandomGenerator random(TestSeed::take());
    // Of the limit's year in both forms, of the year before, none in three ways.
    const QStringList dates = {QStringLiteral("01.01.26"),   QStringLiteral("31.12.2026"),
                               QStringLiteral("31.12.25"),   QStringLiteral("Anfang März"),
                               QStringLiteral("30.02.2026"), QString()};
    const QStringList fees = {QString(),
                              QStringLiteral("12,34"),
                              QStringLiteral("0,005"),
                              QStringLiteral("-5"),
                              QStringLiteral("zehn"),
                              QStringLiteral("1e12"),
                              QStringLiteral("0")};
    // Two rows in three have no purpose, so rows with all three cells empty turn up too and must
    // count nowhere.
    const auto anyRow = [&] {
        return rowOf(dates.at(random.bounded(int(dates.size()))),
                     fees.at(random.bounded(int(fees.size()))),
                     random.bounded(3) == 0 ? QStringLiteral("Apotheke") : QString());
    };
    YearFees kept;
    kept.insertRows(0, 30);
    for (int step = 0; step < 3000; ++step) {
        const qsizetype size = kept.rows().size();
        const int change = random.bounded(10);
        // One step in ten removes rows, one inserts and the other eight overwrite a row. When no
        // rows are left, a step other than an insertion does nothing.
        if (change == 0 && size > 0) {
            const qsizetype at = random.bounded(int(size));
            // Takes one to three rows, but no more than stand from here to the end.
            kept.removeRows(at, qMin<qsizetype>(size - at, 1 + random.bounded(3)));
        } else if (change == 1) {
            // The upper bound of bounded() is excluded, so size + 1 also allows inserting after
            // the last row, or into an empty list.
            kept.insertRows(random.bounded(int(size) + 1), 1 + random.bounded(3));
        } else if (size > 0) {
            kept.setRow(random.bounded(int(size)), anyRow());
        }
        // Compared after each step, so a failure points to the edit that caused it.
        const YearFees whole(kept.rows());
        QCOMPARE(kept.years(), whole.years());
        QCOMPARE(shown(kept.year(0)), shown(whole.year(0)));
        for (const int year : {2025, 2026}) {
            QCOMPARE(shown(kept.year(year)), shown(whole.year(year)));
            QCOMPARE(kept.otherYearsFeeRows(year), whole.otherYearsFeeRows(year));
            // The row lists of the fresh sums must be as long as the counts that the edited sums
            // keep, which ties the two kinds of answer together.
            const YearFees::NotCounted notCounted = whole.notCounted(year);
            QCOMPARE(notCounted.otherYears.size(), kept.otherYearsFeeRows(year));
            QCOMPARE(notCounted.undated.size(), kept.year(0).feeRows);
        }
    }
}

QTEST_MAIN(TestYearFees)
#include "tst_yearfees.moc"
