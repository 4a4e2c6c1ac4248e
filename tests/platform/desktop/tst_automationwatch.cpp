/*
 * Checks in real time that a watch on a pending call puts the deadline off when the server has
 * used processor time, and otherwise lets it run out. Each data row goes through one call:
 * waiting, half a bound of sleep, a look, a check of the time left, then answered, after which no
 * deadline may remain.
 */
#include "platform/desktop/AutomationWatch.h"

#include <QTest>

namespace {

// Short, so that a look after a few milliseconds finds the answer nearly due.
constexpr qint64 BoundMs = 200;

} // namespace

class TestAutomationWatch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aServerThatWorksHasItsAnswerDueLater_data();
    void aServerThatWorksHasItsAnswerDueLater();
};

void TestAutomationWatch::aServerThatWorksHasItsAnswerDueLater_data() {
    QTest::addColumn<qint64>("startMs");
    QTest::addColumn<qint64>("workedMs");
    QTest::addColumn<bool>("measured");
    QTest::addColumn<qint64>("dueAtLeastMs");
    QTest::addColumn<qint64>("dueAtMostMs");

    // The look comes half a bound after the call began.
    QTest::newRow("works") << qint64(0) << BoundMs << true << BoundMs * 3 / 4 << BoundMs;
    // Of the 200 ms bound, 40 ms of work are enough to renew the deadline; the 4 ms of "works too
    // little" are not.
    QTest::newRow("works a little")
        << qint64(0) << BoundMs / 5 << true << BoundMs * 3 / 4 << BoundMs;
    QTest::newRow("does not work") << qint64(0) << qint64(0) << true << qint64(0) << BoundMs / 2;
    QTest::newRow("works too little")
        << qint64(0) << BoundMs / 50 << true << qint64(0) << BoundMs / 2;
    QTest::newRow("not measured") << qint64(0) << BoundMs << false << qint64(0) << BoundMs / 2;
    // Of a 6000 ms start about 5900 ms are left at the look, and work must not cut that down to
    // the 200 ms bound.
    QTest::newRow("starting, not given less")
        << 30 * BoundMs << BoundMs << true << 29 * BoundMs << 31 * BoundMs;
}

void TestAutomationWatch::aServerThatWorksHasItsAnswerDueLater() {
    QFETCH(qint64, startMs);
    QFETCH(qint64, workedMs);
    QFETCH(bool, measured);
    QFETCH(qint64, dueAtLeastMs);
    QFETCH(qint64, dueAtMostMs);

    AutomationWatch watch(BoundMs);
    // The reading is a running total that starts above zero, so only its increase may count as
    // work.
    qint64 processorMs = 1000;
    if (measured) {
        watch.measureWorkBy([&processorMs] { return processorMs; });
    }
    watch.waiting(startMs);
    QTest::qWait(int(BoundMs / 2));
    processorMs += workedMs;
    watch.look();

    const qint64 remaining = watch.due().remainingTime();
    QVERIFY2(remaining >= dueAtLeastMs && remaining <= dueAtMostMs,
             qPrintable(QString::number(remaining)));

    // Between calls nothing is due, however the server works.
    watch.answered();
    processorMs += BoundMs;
    watch.look();
    QVERIFY(watch.due().isForever());
}

QTEST_GUILESS_MAIN(TestAutomationWatch)
#include "tst_automationwatch.moc"
