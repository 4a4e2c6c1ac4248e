#include "calculator/BurdenLimit.h"

#include <QTest>

#include <limits>

namespace {

constexpr qint32 Largest = std::numeric_limits<qint32>::max();
constexpr qint32 Smallest = std::numeric_limits<qint32>::min();

} // namespace

class TestBurdenLimit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void computes_data();
    void computes();
};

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

    const BurdenLimit result =
        BurdenLimit::of({partner, children, ownIncome, partnerIncome, childrenIncome, chronic});
    QCOMPARE(result.allowance, allowance);
    QCOMPARE(result.limit, limit);
}

QTEST_GUILESS_MAIN(TestBurdenLimit)
#include "tst_burdenlimit.moc"
