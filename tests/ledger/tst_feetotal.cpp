#include "controls/StringGrid.h"
#include "ledger/FeeTotal.h"
#include "platform/core/DecimalAmount.h"
#include "platform/core/DecimalSeparator.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QTest>

#include <functional>

namespace {

constexpr int DateColumn = 1;
constexpr int PurposeColumn = 2;
constexpr int FeeColumn = 3;

// The total as the ledger computed it before it kept one: every fee cell read anew and added row
// by row.
double rowByRowSum(const StringGrid& grid) {
    double sum = 0;
    for (int row = 1; row < grid.rowCount(); ++row) {
        const QString text = grid.cell(FeeColumn, row);
        sum += text.isEmpty() ? 0 : DecimalAmount::tryParse(text).value_or(0);
    }
    return sum;
}

// A grid of four columns whose data rows hold the fees, and its total.
struct Ledger {
    explicit Ledger(const QStringList& fees) {
        grid.setColumnCount(4);
        grid.setRowCount(int(fees.size()) + 1);
        for (int row = 1; row <= fees.size(); ++row) {
            grid.setCell(FeeColumn, row, fees[row - 1]);
        }
    }

    QString shown() { return DecimalAmount::format(total.value()); }

    StringGrid grid;
    FeeTotal total{grid, {DateColumn, PurposeColumn, FeeColumn}, nullptr};
};

// One change at random, as the user makes them: a row removed, a row added at the end, or one of
// `cellEdits` kinds of edit of a cell in a row, which `edit` makes.
void changeAtRandom(StringGrid& grid, QRandomGenerator& random, int cellEdits,
                    const std::function<void(int row, int kind)>& edit) {
    const int row = 1 + int(random.bounded(grid.rowCount() - 1));
    const int change = random.bounded(2 + cellEdits);
    if (change == 0) {
        grid.removeRow(row);
    } else if (change == 1) {
        grid.setRowCount(grid.rowCount() + 1);
    } else {
        edit(row, change - 2);
    }
}

enum class Change {
    None,
    EditFee,
    EditOther,
    RemoveRow,
    LowerCount,
    RaiseCount,
    AssignRow,
    DropFeeColumn
};

} // namespace

Q_DECLARE_METATYPE(Change)

class TestFeeTotal : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void followsEveryChange_data();
    void followsEveryChange();
    void feesThatComeAndGoLeaveNoTrace();
    void agreesWithTheRowByRowSum();
    void readsAgainUnderAnotherSeparator();
    void beyondTheRangeOfADoubleAddsRowByRow();
    void yearsFollowDatesAndFees();
};

void TestFeeTotal::init() {
    DecimalSeparator::adopt(QLocale(QLocale::German, QLocale::Germany));
}

void TestFeeTotal::followsEveryChange_data() {
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("shown");
    // How often the total announces that it changed.
    QTest::addColumn<int>("announced");

    // From the fees 10,00  2,50  Brille  0,25  ",", which add up to 12,75.
    QTest::newRow("as loaded") << Change::None << QStringLiteral("12,75") << 0;
    QTest::newRow("fee edited") << Change::EditFee << QStringLiteral("10,50") << 1;
    QTest::newRow("other column edited") << Change::EditOther << QStringLiteral("12,75") << 0;
    QTest::newRow("row removed") << Change::RemoveRow << QStringLiteral("10,25") << 1;
    QTest::newRow("row count lowered") << Change::LowerCount << QStringLiteral("12,50") << 1;
    QTest::newRow("row count raised") << Change::RaiseCount << QStringLiteral("12,75") << 1;
    QTest::newRow("row assigned whole") << Change::AssignRow << QStringLiteral("17,75") << 1;
    QTest::newRow("fee column dropped and back")
        << Change::DropFeeColumn << QStringLiteral("0,00") << 2;
}

void TestFeeTotal::followsEveryChange() {
    QFETCH(Change, change);
    QFETCH(QString, shown);
    QFETCH(int, announced);

    Ledger ledger({QStringLiteral("10,00"), QStringLiteral("2,50"), QStringLiteral("Brille"),
                   QStringLiteral("0,25"), QStringLiteral(",")});
    StringGrid& grid = ledger.grid;
    // What a follower of the total reads when it hears of a change.
    QStringList heard;
    connect(&ledger.total, &FeeTotal::changed, this, [&] { heard.append(ledger.shown()); });
    switch (change) {
    case Change::None:
        break;
    case Change::EditFee:
        grid.setCell(FeeColumn, 2, QStringLiteral("0,25"));
        break;
    case Change::EditOther:
        grid.setCell(2, 2, QStringLiteral("7"));
        break;
    case Change::RemoveRow:
        grid.removeRow(2);
        break;
    case Change::LowerCount:
        grid.setRowCount(4);
        break;
    case Change::RaiseCount:
        grid.setRowCount(20);
        break;
    case Change::AssignRow:
        grid.setRowTexts(3, {QStringLiteral("3."), {}, {}, QStringLiteral("5")});
        break;
    case Change::DropFeeColumn:
        grid.setColumnCount(3);
        grid.setColumnCount(4);
        break;
    }
    QCOMPARE(ledger.shown(), shown);
    QCOMPARE(ledger.total.value(), rowByRowSum(grid));
    QCOMPARE(heard.size(), announced);
    if (!heard.isEmpty()) {
        QCOMPARE(heard.last(), shown);
    }
}

// A fee far larger than the others must not swallow them: once it is gone, they are all there.
void TestFeeTotal::feesThatComeAndGoLeaveNoTrace() {
    Ledger ledger(
        {QStringLiteral("1"), QStringLiteral("10000000000000000"), QStringLiteral("0,1")});
    ledger.grid.setCell(FeeColumn, 2, QString());
    QCOMPARE(ledger.shown(), QStringLiteral("1,10"));
    ledger.grid.setCell(FeeColumn, 2, QStringLiteral("10000000000000000"));
    ledger.grid.removeRow(2);
    QCOMPARE(ledger.shown(), QStringLiteral("1,10"));
    QCOMPARE(ledger.total.value(), 1.1);
}

// Typed fees are cents; over many of them and many changes the kept total shows what adding every
// fee anew shows.
void TestFeeTotal::agreesWithTheRowByRowSum() {
    QRandomGenerator random(2004);
    const auto fee = [&random] {
        return DecimalAmount::format(double(random.bounded(100000)) / 100);
    };
    QStringList fees;
    for (int row = 0; row < 500; ++row) {
        fees.append(random.bounded(10) == 0 ? QString() : fee());
    }
    Ledger ledger(fees);
    StringGrid& grid = ledger.grid;
    for (int step = 0; step < 1500; ++step) {
        changeAtRandom(grid, random, 2, [&](int row, int) { grid.setCell(FeeColumn, row, fee()); });
        QCOMPARE(ledger.shown(), DecimalAmount::format(rowByRowSum(grid)));
    }
}

void TestFeeTotal::readsAgainUnderAnotherSeparator() {
    Ledger ledger({QStringLiteral("1,5"), QStringLiteral("2.25")});
    QCOMPARE(ledger.shown(), QStringLiteral("1,50"));
    DecimalSeparator::adopt(QLocale::c());
    QCOMPARE(ledger.shown(), QStringLiteral("2.25"));
}

// Where the exact sum cannot be held, the total is what adding row by row gives, as it always was.
void TestFeeTotal::beyondTheRangeOfADoubleAddsRowByRow() {
    Ledger ledger({QStringLiteral("1e308"), QStringLiteral("1e308"), QStringLiteral("5")});
    QCOMPARE(ledger.shown(), QStringLiteral("INF"));
    ledger.grid.setCell(FeeColumn, 2, QStringLiteral("-1e308"));
    QCOMPARE(ledger.total.value(), rowByRowSum(ledger.grid));
    ledger.grid.setCell(FeeColumn, 1, QString());
    QCOMPARE(ledger.total.value(), rowByRowSum(ledger.grid));
}

// Over many changes of dates, purposes, fees and rows the sums by year are what reading every row
// anew gives, as the application reads a list of receipts.
void TestFeeTotal::yearsFollowDatesAndFees() {
    QRandomGenerator random(2026);
    const QStringList dates = {QStringLiteral("02.01.26"),
                               QStringLiteral("31.12.2026"),
                               QStringLiteral("15.06.2025"),
                               QStringLiteral("Januar"),
                               QString(),
                               QStringLiteral("29.02.2026")};
    const auto fee = [&random] {
        return random.bounded(5) == 0 ? QString()
                                      : DecimalAmount::format(double(random.bounded(10000)) / 100);
    };
    Ledger ledger({});
    StringGrid& grid = ledger.grid;
    grid.setRowCount(40);
    for (int step = 0; step < 1500; ++step) {
        changeAtRandom(grid, random, 3, [&](int row, int kind) {
            if (kind == 0) {
                grid.setCell(DateColumn, row, dates.at(random.bounded(int(dates.size()))));
            } else if (kind == 1) {
                grid.setCell(PurposeColumn, row,
                             random.bounded(2) == 0 ? QString() : QStringLiteral("Apotheke"));
            } else {
                grid.setCell(FeeColumn, row, fee());
            }
        });
        QList<YearFees::Row> rows;
        for (int r = 1; r < grid.rowCount(); ++r) {
            const QString cell = grid.cell(FeeColumn, r);
            rows.append(YearFees::Row::of(grid.cell(DateColumn, r), grid.cell(PurposeColumn, r),
                                          cell, DecimalAmount::tryParseFee(cell, u',')));
        }
        const YearFees& kept = ledger.total.years();
        QCOMPARE(kept.rows(), rows);
        const YearFees whole(rows);
        QCOMPARE(kept.years(), whole.years());
        for (const int year : {0, 2025, 2026}) {
            QCOMPARE(kept.year(year).cents, whole.year(year).cents);
            QCOMPARE(kept.year(year).receipts, whole.year(year).receipts);
            QCOMPARE(kept.year(year).feeRows, whole.year(year).feeRows);
        }
    }
}

QTEST_MAIN(TestFeeTotal)
#include "tst_feetotal.moc"
