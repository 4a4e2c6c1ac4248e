#include "calculator/BurdenYears.h"
#include "calculator/OwnFigures.h"
#include "platform/core/Clock.h"

#include <QTest>

// The one test that reads the system's clock: once a year begins that the table does not hold,
// ctest counts it as skipped and says which row is to be added, so that an old checkout still
// builds and passes. Once the row is there, it must look like the insurers' figures.
class TestTableReachesToday : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tableHoldsTheCurrentYear();
};

void TestTableReachesToday::tableHoldsTheCurrentYear() {
    const int year = Clock::real().today().year();
    const BurdenYear* row = BurdenYears::find(year);
    if (!row) {
        QSKIP(qPrintable(QStringLiteral("Die Tabelle der Jahre endet mit %1, heute ist %2: die "
                                        "Zeile für %2 in calculator/BurdenYears.cpp eintragen, "
                                        "sobald die Werte bekannt sind (README: Ein neues Jahr).")
                             .arg(BurdenYears::last().year)
                             .arg(year)));
    }
    // A row typed in for the new year passes the check the user's own figures get.
    const QStringList doubts = OwnFigures::doubts(*row, *BurdenYears::find(year - 1), u',');
    QVERIFY2(doubts.isEmpty(), qPrintable(doubts.join(u' ')));
}

QTEST_GUILESS_MAIN(TestTableReachesToday)
#include "tst_tablereachestoday.moc"
