/*
 * Checks how a year's receipts are split among the people they were paid for. Each row gives
 * receipts and the expected sums in their expected order; the test runs them through the sample
 * household and the year 2026. It then adds the sums up and compares them with the year's total,
 * so that no receipt is lost or counted twice.
 */
#include "exemption/ApplicationHousehold.h"
#include "exemption/PersonSums.h"
#include "tests/exemption/SampleHousehold.h"
#include "tests/support/ReceiptList.h"

#include <QTest>

// Needed for the list of sums to be a data column of the table.
Q_DECLARE_METATYPE(PersonSum)

namespace QTest {

// Makes a failed comparison print the differing sum in readable form. QTest frees the returned
// text with delete[], which is why it is copied by qstrdup.
template <>
char* toString(const PersonSum& sum) {
    return qstrdup(QStringLiteral("%1: %2 ct, %3")
                       .arg(sum.person)
                       .arg(sum.cents)
                       .arg(sum.receipts)
                       .toUtf8()
                       .constData());
}

} // namespace QTest

namespace {

// The second field is the same throughout, as the rows differ only in date, fee and person.
Receipt paid(const QString& date, const QString& fee, const QString& person) {
    return {date, QStringLiteral("Apotheke"), fee, person};
}

} // namespace

class TestPersonSums : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void eachPersonsPartOfTheYear_data();
    void eachPersonsPartOfTheYear();
};

void TestPersonSums::eachPersonsPartOfTheYear_data() {
    QTest::addColumn<QList<Receipt>>("receipts");
    QTest::addColumn<QList<PersonSum>>("sums");

    // The receipt is valid and worth 10 €, yet the list is empty: the entry for nobody appears
    // only beside a named person.
    QTest::newRow("nobody named: no sums")
        << QList<Receipt>{paid(QStringLiteral("01.02.26"), QStringLiteral("10"), QString())}
        << QList<PersonSum>();
    // The household's order, whatever the order of the rows; the full name, any case, blanks
    // aside, is the same person; a name the household lacks comes as written, nobody last.
    QTest::newRow("the household first, then others, then nobody")
        << QList<Receipt>{paid(QStringLiteral("01.02.26"), QStringLiteral("10,00"),
                               QStringLiteral("Oma Gisela")),
                          paid(QStringLiteral("02.02.26"), QStringLiteral("5,50"),
                               QStringLiteral("  lena ")),
                          paid(QStringLiteral("03.02.26"), QStringLiteral("7,25"), QString()),
                          paid(QStringLiteral("04.02.26"), QStringLiteral("20"),
                               QStringLiteral("Erika")),
                          paid(QStringLiteral("05.02.26"), QStringLiteral("1,05"),
                               QStringLiteral("ERIKA MÜLLER")),
                          paid(QStringLiteral("06.02.26"), QStringLiteral("3"),
                               QStringLiteral("oma gisela")),
                          // Another year's receipt and one without a date count for nobody.
                          paid(QStringLiteral("06.02.25"), QStringLiteral("99"),
                               QStringLiteral("Hans")),
                          paid(QStringLiteral("Februar"), QStringLiteral("99"),
                               QStringLiteral("Tim"))}
        << QList<PersonSum>{{QStringLiteral("Erika Müller"), 2105, 2},
                            {QStringLiteral("Lena Müller"), 550, 1},
                            {QStringLiteral("Oma Gisela"), 1300, 2},
                            {QString(), 725, 1}};
    // The amount is 0 but the receipt still counts as one, so the person is listed.
    QTest::newRow("a fee that is no amount counts nothing")
        << QList<Receipt>{paid(QStringLiteral("01.02.26"), QStringLiteral("zehn"),
                               QStringLiteral("Tim"))}
        << QList<PersonSum>{{QStringLiteral("Tim Müller"), 0, 1}};
}

void TestPersonSums::eachPersonsPartOfTheYear() {
    QFETCH(QList<Receipt>, receipts);
    QFETCH(QList<PersonSum>, sums);

    const Applicant applicant = householdOfFour();
    const QList<HouseholdMember> persons = ApplicationHousehold::persons(applicant, {true, 2});
    // The fixed year is what leaves out the receipt of 2025 in the mixed row.
    const YearReceipts year = YearReceipts::of(receiptsOf(receipts), 2026);
    const QList<PersonSum> found = PersonSums::of(year, persons, applicant);
    QCOMPARE(found, sums);
    qint64 all = 0;
    for (const PersonSum& sum : found) {
        all += sum.cents;
    }
    // Without names the list is empty while the year's total is 1000 cents, so the totals can be
    // compared only when there are sums. In the mixed row 2105 + 550 + 1300 + 725 give 4680, the
    // 46,80 € of its six receipts of 2026.
    if (!found.isEmpty()) {
        QCOMPARE(all, receiptsOf(receipts).fees.year(2026).cents);
    }
}

// Needs no window system, since nothing here draws or opens a window.
QTEST_GUILESS_MAIN(TestPersonSums)
#include "tst_personsums.moc"
