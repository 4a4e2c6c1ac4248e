/*
 * Checks what can be asked of the insurer for a year, given the limit and the sum already paid,
 * both in cents. Each row of the table names the expected kind of exemption, refund, prepayment
 * and German summary, and one test function compares them all with a single request. The day of
 * application always lies in 2027, so 2025 and 2026 are past years and 2028 is a coming one. The
 * rows sit mostly on the borders: exactly at the limit, a limit of 0, and sums below 0.
 */
#include "exemption/ExemptionRequest.h"

#include <QTest>

// Lets the enum travel in a data column, which QTest stores as a QVariant. It has to stand at
// global scope, ahead of its first use as a column type.
Q_DECLARE_METATYPE(ExemptionRequest::Exemption)

using Exemption = ExemptionRequest::Exemption;

class TestExemptionRequest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void followsTheYearAndWhatWasPaid_data();
    void followsTheYearAndWhatWasPaid();
};

void TestExemptionRequest::followsTheYearAndWhatWasPaid_data() {
    QTest::addColumn<int>("year");
    // QTest compares the type of each value with its column at run time, so the rows wrap their
    // amounts in qint64; a plain int literal would be refused.
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<qint64>("paid");
    QTest::addColumn<Exemption>("exemption");
    QTest::addColumn<qint64>("refund");
    QTest::addColumn<qint64>("prepayment");
    QTest::addColumn<QString>("summary");

    // Applied for on a day of 2027.
    QTest::newRow("past year above the limit")
        << 2026 << qint64(13369) << qint64(15000) << Exemption::None << qint64(1631) << qint64(0)
        << QStringLiteral("Beantragt wird die Erstattung von 16,31 €, die 2026 über der "
                          "Belastungsgrenze gezahlt wurden.");
    // A refund needs more than the limit; with 13369 paid of 13369 nothing lies above it.
    QTest::newRow("past year exactly at the limit: nothing to ask for")
        << 2026 << qint64(13369) << qint64(13369) << Exemption::None << qint64(0) << qint64(0)
        << QStringLiteral("Für 2026 ist nichts zu beantragen: Die Zuzahlungen liegen nicht über "
                          "der Belastungsgrenze.");
    // 590,00 € are missing to the limit here, yet no prepayment arises, as an exemption in advance
    // makes no sense for a past year.
    QTest::newRow("past year below the limit: no prepayment for a year that is over")
        << 2025 << qint64(60000) << qint64(1000) << Exemption::None << qint64(0) << qint64(0)
        << QStringLiteral("Für 2025 ist nichts zu beantragen: Die Zuzahlungen liegen nicht über "
                          "der Belastungsgrenze.");
    // The whole sum lies above the limit, 4500 - 0 = 4500, but a past year still gets no
    // exemption, unlike the current year with the same amounts further down.
    QTest::newRow("past year with a limit of 0: every receipt refunded")
        << 2026 << qint64(0) << qint64(4500) << Exemption::None << qint64(4500) << qint64(0)
        << QStringLiteral("Beantragt wird die Erstattung von 45,00 €, die 2026 über der "
                          "Belastungsgrenze gezahlt wurden.");
    // The refund is the excess, 4700000 - 4673800 = 26200 cents, and is asked for together with
    // the exemption.
    QTest::newRow("current year above the limit")
        << 2027 << qint64(4673800) << qint64(4700000) << Exemption::RestOfYear << qint64(26200)
        << qint64(0)
        << QStringLiteral("Beantragt wird die Befreiung für den Rest des Jahres 2027 und die "
                          "Erstattung von 262,00 €.");
    // Reaching the limit is enough for the exemption, while the refund needs an excess; the
    // summary then drops its part about the refund.
    QTest::newRow("current year exactly at the limit: no refund of 0,00 €")
        << 2027 << qint64(13369) << qint64(13369) << Exemption::RestOfYear << qint64(0) << qint64(0)
        << QStringLiteral("Beantragt wird die Befreiung für den Rest des Jahres 2027.");
    // The prepayment is the gap, 13369 - 11000 = 2369 cents, and the summary spells out the
    // subtraction.
    QTest::newRow("current year below the limit: the rest in advance")
        << 2027 << qint64(13369) << qint64(11000) << Exemption::InAdvance << qint64(0)
        << qint64(2369)
        << QStringLiteral("Beantragt wird die Befreiung für 2027 im Voraus gegen Vorauszahlung "
                          "des Rests von 23,69 € (Belastungsgrenze 133,69 € abzüglich 110,00 € "
                          "laut Belegen).");
    // With nothing paid there is no subtraction to explain, so the summary names the limit alone.
    // The amount also shows the dot between thousands.
    QTest::newRow("current year without receipts: the whole limit in advance")
        << 2027 << qint64(1234500) << qint64(0) << Exemption::InAdvance << qint64(0)
        << qint64(1234500)
        << QStringLiteral("Beantragt wird die Befreiung für 2027 im Voraus gegen Vorauszahlung "
                          "der Belastungsgrenze von 12.345,00 €.");
    QTest::newRow("coming year in advance")
        << 2028 << qint64(46738) << qint64(0) << Exemption::InAdvance << qint64(0) << qint64(46738)
        << QStringLiteral("Beantragt wird die Befreiung für 2028 im Voraus gegen Vorauszahlung "
                          "der Belastungsgrenze von 467,38 €.");
    // The same enum value as for the rest of the current year; only the wording changes for a year
    // that has not begun.
    QTest::newRow("coming year already reached: the whole year")
        << 2028 << qint64(10000) << qint64(10000) << Exemption::RestOfYear << qint64(0) << qint64(0)
        << QStringLiteral("Beantragt wird die Befreiung für das Jahr 2028.");
    // Paid is at least the limit here too, but a limit of 0 takes precedence and gives AtOnce
    // instead of RestOfYear.
    QTest::newRow("current year with a limit of 0: at once, with the refund")
        << 2027 << qint64(0) << qint64(4500) << Exemption::AtOnce << qint64(4500) << qint64(0)
        << QStringLiteral("Die Belastungsgrenze beträgt 0,00 €. Beantragt wird die sofortige "
                          "Befreiung für 2027 und die Erstattung von 45,00 €.");
    // Taken as it stands, -16000 would yield a refund of 160,00 € that nobody paid; counted as 0,
    // it leaves 0 - 0 = 0.
    QTest::newRow("a negative limit of the 2004 rule counts as 0")
        << 2027 << qint64(-16000) << qint64(0) << Exemption::AtOnce << qint64(0) << qint64(0)
        << QStringLiteral("Die Belastungsgrenze beträgt 0,00 €. Beantragt wird die sofortige "
                          "Befreiung für 2027.");
    // A fee typed as a credit cannot make the prepayment larger than the limit.
    QTest::newRow("receipts summing below 0")
        << 2027 << qint64(10000) << qint64(-500) << Exemption::InAdvance << qint64(0)
        << qint64(10000)
        << QStringLiteral("Beantragt wird die Befreiung für 2027 im Voraus gegen Vorauszahlung "
                          "der Belastungsgrenze von 100,00 €.");
}

void TestExemptionRequest::followsTheYearAndWhatWasPaid() {
    QFETCH(int, year);
    QFETCH(qint64, limit);
    QFETCH(qint64, paid);
    QFETCH(Exemption, exemption);
    QFETCH(qint64, refund);
    QFETCH(qint64, prepayment);
    QFETCH(QString, summary);

    // The current year is passed in, so the results stay the same whatever the date of the test
    // run.
    const ExemptionRequest request = ExemptionRequest::of(year, 2027, limit, paid);
    QCOMPARE(request.exemption, exemption);
    QCOMPARE(request.refundCents, refund);
    QCOMPARE(request.prepaymentCents, prepayment);
    // Empty means neither exemption nor refund. A prepayment needs no term of its own, since the
    // rows that have one also ask for an exemption in advance.
    QCOMPARE(request.isEmpty(), exemption == Exemption::None && refund == 0);
    QCOMPARE(request.summary(u','), summary);
}

QTEST_GUILESS_MAIN(TestExemptionRequest)
#include "tst_exemptionrequest.moc"
