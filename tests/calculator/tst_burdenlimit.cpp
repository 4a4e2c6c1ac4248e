#include "calculator/BurdenLimit.h"
#include "platform/core/AppError.h"

#include <QTest>

#include <limits>

using BurdenLimit::Household;

namespace {

constexpr qint32 Largest = std::numeric_limits<qint32>::max();
constexpr qint32 Smallest = std::numeric_limits<qint32>::min();

CalculatorInputs inputs(const char* ownIncome, bool partner, const char* partnerIncome,
                        const char* children, const char* childrenIncome, bool chronic) {
    return {QString::fromUtf8(ownIncome),      partner,
            QString::fromUtf8(partnerIncome),  QString::fromUtf8(children),
            QString::fromUtf8(childrenIncome), chronic};
}

} // namespace

namespace BurdenLimit {

char* toString(const Household& household) {
    return QTest::toString(QStringLiteral("partner %1, %2 children, incomes %3, %4, %5%6")
                               .arg(household.partner)
                               .arg(household.children)
                               .arg(household.ownIncome)
                               .arg(household.partnerIncome)
                               .arg(household.childrenIncome)
                               .arg(household.chronic ? QStringLiteral(", chronic") : QString()));
}

} // namespace BurdenLimit

Q_DECLARE_METATYPE(CalculatorInputs)
Q_DECLARE_METATYPE(Household)

class TestBurdenLimit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void convertsTheInputs_data();
    void convertsTheInputs();
    void computes_data();
    void computes();
};

void TestBurdenLimit::convertsTheInputs_data() {
    QTest::addColumn<CalculatorInputs>("inputs");
    QTest::addColumn<Household>("household");
    // The text the conversion error quotes; null where every field converts.
    QTest::addColumn<QString>("failing");

    const QString none;
    QTest::newRow("as a new dialog shows them") << CalculatorInputs() << Household() << none;
    QTest::newRow("every field") << inputs("30000", true, "10000", "2", "500", true)
                                 << Household{true, 2, 30000, 10000, 500, true} << none;
    QTest::newRow("blanks before, hexadecimal")
        << inputs("  30000", false, "0", "$2", "0X1f", false)
        << Household{false, 2, 30000, 0, 31, false} << none;
    QTest::newRow("unticked partner's field is not converted")
        << inputs("30000", false, "abc", "0", "0", false) << Household{false, 0, 30000, 0, 0, false}
        << none;

    QTest::newRow("empty children count")
        << inputs("0", false, "0", "", "0", false) << Household() << QStringLiteral("");
    QTest::newRow("children count before own income")
        << inputs("", false, "0", "abc", "0", false) << Household() << QStringLiteral("abc");
    QTest::newRow("own income before partner's income")
        << inputs("x", true, "y", "0", "z", false) << Household() << QStringLiteral("x");
    QTest::newRow("partner's income before children's income")
        << inputs("1", true, "y", "0", "z", false) << Household() << QStringLiteral("y");
    QTest::newRow("unticked partner's field is skipped")
        << inputs("1", false, "y", "0", "z", false) << Household() << QStringLiteral("z");
    QTest::newRow("trailing blank")
        << inputs("42 ", false, "0", "0", "0", false) << Household() << QStringLiteral("42 ");
    QTest::newRow("tab before the digits")
        << inputs("\t5", false, "0", "0", "0", false) << Household() << QStringLiteral("\t5");
    QTest::newRow("beyond 32 bits") << inputs("2147483648", false, "0", "0", "0", false)
                                    << Household() << QStringLiteral("2147483648");
}

void TestBurdenLimit::convertsTheInputs() {
    QFETCH(CalculatorInputs, inputs);
    QFETCH(Household, household);
    QFETCH(QString, failing);

    if (failing.isNull()) {
        QCOMPARE(BurdenLimit::householdOf(inputs), household);
        return;
    }
    try {
        BurdenLimit::householdOf(inputs);
        QFAIL("every field converted");
    } catch (const AppError& error) {
        QCOMPARE(error.kind(), AppError::Kind::Conversion);
        QCOMPARE(error.message(),
                 QStringLiteral("'%1' ist kein gültiger Integerwert").arg(failing));
    }
}

void TestBurdenLimit::computes_data() {
    QTest::addColumn<bool>("partner");
    QTest::addColumn<qint32>("children");
    QTest::addColumn<qint32>("ownIncome");
    QTest::addColumn<qint32>("partnerIncome");
    QTest::addColumn<qint32>("childrenIncome");
    QTest::addColumn<bool>("chronic");
    QTest::addColumn<qint64>("allowance");
    QTest::addColumn<qint64>("limit");

    QTest::newRow("all zero") << false << 0 << 0 << 0 << 0 << false << 0LL << 0LL;
    QTest::newRow("own income alone") << false << 0 << 30000 << 0 << 0 << false << 0LL << 600LL;
    QTest::newRow("chronic halves the rate")
        << false << 0 << 30000 << 0 << 0 << true << 0LL << 300LL;
    QTest::newRow("partner, two children, chronic")
        << true << 2 << 30000 << 10000 << 0 << true << 4347LL + 2 * 3648 << 283LL;
    QTest::newRow("one child") << false << 1 << 20000 << 0 << 0 << false << 4347LL << 313LL;
    QTest::newRow("two children") << false << 2 << 20000 << 0 << 0 << false << 4347LL + 3648
                                  << 240LL;
    QTest::newRow("children's income counts")
        << false << 1 << 20000 << 0 << 5000 << false << 4347LL << 413LL;
    QTest::newRow("unticked partner's income does not count")
        << false << 0 << 30000 << 50000 << 0 << false << 0LL << 600LL;
    QTest::newRow("negative limit rounds down")
        << true << 1 << 0 << 0 << 0 << false << 4347LL + 3648 << -160LL;
    QTest::newRow("negative limit rounds down, chronic")
        << true << 1 << 0 << 0 << 0 << true << 4347LL + 3648 << -80LL;
    QTest::newRow("just below zero") << false << 0 << -1 << 0 << 0 << false << 0LL << -1LL;
    QTest::newRow("negative and exact") << false << 0 << -100 << 0 << 0 << false << 0LL << -2LL;
    QTest::newRow("negative dependant count gives no allowance")
        << true << -3 << 30000 << 0 << 0 << false << 0LL << 600LL;
    QTest::newRow("largest typed values")
        << true << 99 << 9999999 << 9999999 << 999999 << false << 4347LL + 99 * 3648 << 412689LL;

    // Values that only a state file or pasted text can bring: nothing wraps around.
    QTest::newRow("largest own income doubled beyond 32 bits")
        << false << 0 << Largest << 0 << 0 << false << 0LL << 42949672LL;
    QTest::newRow("three largest incomes")
        << true << 0 << Largest << Largest << Largest << false << 4347LL << 128848931LL;
    QTest::newRow("three smallest incomes")
        << true << 0 << Smallest << Smallest << Smallest << false << 4347LL << -128849106LL;
    QTest::newRow("largest children count with partner")
        << true << Largest << 0 << 0 << 0 << false << 7834020348603LL << -156680406973LL;
    QTest::newRow("largest children count, chronic")
        << true << Largest << 0 << 0 << 0 << true << 7834020348603LL << -78340203487LL;
    QTest::newRow("smallest children count")
        << true << Smallest << 0 << 0 << 0 << false << 0LL << 0LL;
}

void TestBurdenLimit::computes() {
    QFETCH(bool, partner);
    QFETCH(qint32, children);
    QFETCH(qint32, ownIncome);
    QFETCH(qint32, partnerIncome);
    QFETCH(qint32, childrenIncome);
    QFETCH(bool, chronic);
    QFETCH(qint64, allowance);
    QFETCH(qint64, limit);

    const BurdenLimit::Result result =
        BurdenLimit::of({partner, children, ownIncome, partnerIncome, childrenIncome, chronic});
    QCOMPARE(result.allowance, allowance);
    QCOMPARE(result.limit, limit);
}

QTEST_GUILESS_MAIN(TestBurdenLimit)
#include "tst_burdenlimit.moc"
