/*
 * Checks which problems ApplicationCheck::of() reports for an application, with person, field and
 * German wording. Each table row applies a change to the faultless applicant of complete(); the
 * test then derives the list of persons and runs the check for a fixed day. A problem's person is
 * its index in that list, with 0 for the applicant. The last test starts from an almost empty
 * applicant and looks only at the order of the problems.
 */
#include "exemption/ApplicationCheck.h"
#include "exemption/ApplicationHousehold.h"
#include "tests/exemption/SampleHousehold.h"

#include <QTest>

#include <functional>

using ApplicationCheck::Field;
using ApplicationCheck::Problem;

Q_DECLARE_METATYPE(Problem)

namespace QTest {

// Makes a failed comparison readable, with the field shown as its enum number. QTest releases the
// text with delete[], which fits qstrdup.
template <>
char* toString(const Problem& problem) {
    return qstrdup(QStringLiteral("person %1, field %2: %3")
                       .arg(problem.person)
                       .arg(int(problem.field))
                       .arg(problem.message)
                       .toUtf8()
                       .constData());
}

} // namespace QTest

namespace {

// A household of two whose every part is as the insurer needs it.
Applicant complete() {
    // The row without a change must yield no problem, so a new rule in the check needs its part
    // filled here as well; otherwise the other rows gain a problem they do not expect.
    Applicant applicant = erika();
    applicant.place = QStringLiteral("51147 Köln");
    applicant.insurerStreet = QStringLiteral("Kasernenstraße 61");
    applicant.insurerPlace = QStringLiteral("40213 Düsseldorf");
    applicant.iban = QStringLiteral("DE02 1203 0000 0000 2020 51");
    applicant.benefitNoticeDate = QStringLiteral("03.11.2026");
    applicant.members = {{.relation = HouseholdMember::Relation::Child,
                          .firstName = QStringLiteral("Lena"),
                          .birthDate = QStringLiteral("03.03.2015"),
                          .insuranceNumber = QStringLiteral("B987654321")}};
    return applicant;
}

using Change = std::function<void(Applicant&)>;

} // namespace

class TestApplicationCheck : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void namesWhatIsMissingOrWrong_data();
    void namesWhatIsMissingOrWrong();
    void everyProblemInTheOrderOfTheForm();
};

void TestApplicationCheck::namesWhatIsMissingOrWrong_data() {
    // A row stores its change as a function. Each lambda has a type of its own, so the rows wrap
    // it in Change to match the type of the column.
    QTest::addColumn<Change>("change");
    QTest::addColumn<QList<Problem>>("problems");
    // The limit worked out at 1 %.
    QTest::addColumn<bool>("chronicRate");

    // Shared by the applicant's own place and the insurer's, which follow the same rule once
    // something is entered.
    const QString postcode = QStringLiteral("Die Postleitzahl muss aus fünf Ziffern bestehen, "
                                            "gefolgt vom Ort (etwa „20095 Hamburg“).");
    const QString notADay = QStringLiteral("Das Geburtsdatum ist kein Kalendertag: bitte als "
                                           "TT.MM.JJJJ eintragen.");
    QTest::newRow("complete") << Change([](Applicant&) {}) << QList<Problem>() << false;
    // Own place, IBAN and the notice's date may be missing, even with the benefit claimed as the
    // test does. An IBAN of blanks alone counts as empty.
    QTest::newRow("optional parts empty") << Change([](Applicant& a) {
        a.place.clear();
        a.iban = QStringLiteral("  ");
        a.benefitNoticeDate.clear();
    }) << QList<Problem>() << false;
    QTest::newRow("a child without a name of its own bears the applicant's")
        << Change([](Applicant& a) { a.members[0].name.clear(); }) << QList<Problem>() << false;
    QTest::newRow("no name") << Change([](Applicant& a) {
        a.name = QStringLiteral(" ");
    }) << QList<Problem>{{0, Field::Name, QStringLiteral("Bitte den Namen eintragen.")}}
                             << false;
    QTest::newRow("the child's first name")
        << Change([](Applicant& a) { a.members[0].firstName.clear(); })
        << QList<Problem>{{1, Field::FirstName, QStringLiteral("Bitte den Vornamen eintragen.")}}
        << false;
    // An empty date asks for an entry, while text that names no calendar day gets the notADay
    // message.
    QTest::newRow("no date of birth")
        << Change([](Applicant& a) { a.birthDate.clear(); })
        << QList<Problem>{{0, Field::BirthDate,
                           QStringLiteral("Bitte das Geburtsdatum eintragen (TT.MM.JJJJ).")}}
        << false;
    QTest::newRow("30 February") << Change([](Applicant& a) {
        a.members[0].birthDate = QStringLiteral("30.02.2015");
    }) << QList<Problem>{{1, Field::BirthDate, notADay}}
                                 << false;
    // The year needs four digits; 64 is not completed to 1964.
    QTest::newRow("a two-digit year")
        << Change([](Applicant& a) { a.birthDate = QStringLiteral("12.08.64"); })
        << QList<Problem>{{0, Field::BirthDate, notADay}} << false;
    // The test's today is 5 January 2027, so this is the first day that lies too late.
    QTest::newRow("born tomorrow")
        << Change([](Applicant& a) { a.members[0].birthDate = QStringLiteral("06.01.2027"); })
        << QList<Problem>{{1, Field::BirthDate,
                           QStringLiteral("Das Geburtsdatum liegt nach dem heutigen Tag.")}}
        << false;
    QTest::newRow("the child's insurance number")
        << Change([](Applicant& a) { a.members[0].insuranceNumber.clear(); })
        << QList<Problem>{{1, Field::InsuranceNumber,
                           QStringLiteral("Bitte die Versichertennummer eintragen (sie steht auf "
                                          "der Gesundheitskarte).")}}
        << false;
    QTest::newRow("own postcode of four digits")
        << Change([](Applicant& a) { a.place = QStringLiteral("5114 Köln"); })
        << QList<Problem>{{0, Field::Place, postcode}} << false;
    QTest::newRow("no insurer")
        << Change([](Applicant& a) { a.insurer.clear(); })
        << QList<Problem>{{0, Field::Insurer,
                           QStringLiteral("Bitte den Namen der Krankenkasse eintragen.")}}
        << false;
    // Unlike the applicant's own address, the insurer's is required. The lists are compared in
    // order, so the street has to be reported before the place.
    QTest::newRow("the insurer's address missing")
        << Change([](Applicant& a) {
               a.insurerStreet.clear();
               a.insurerPlace.clear();
           })
        << QList<Problem>{{0, Field::InsurerStreet,
                           QStringLiteral("Bitte Straße oder Postfach der Krankenkasse "
                                          "eintragen.")},
                          {0, Field::InsurerPlace,
                           QStringLiteral("Bitte Postleitzahl und Ort der Krankenkasse "
                                          "eintragen.")}}
        << false;
    QTest::newRow("the insurer's place without a postcode")
        << Change([](Applicant& a) { a.insurerPlace = QStringLiteral("Düsseldorf"); })
        << QList<Problem>{{0, Field::InsurerPlace, postcode}} << false;
    // Five digits at the start are not enough: 40213 is followed by another digit here instead of
    // a blank and the place.
    QTest::newRow("a postcode of six digits")
        << Change([](Applicant& a) { a.insurerPlace = QStringLiteral("402130 Düsseldorf"); })
        << QList<Problem>{{0, Field::InsurerPlace, postcode}} << false;
    QTest::newRow("a postcode without a place")
        << Change([](Applicant& a) { a.insurerPlace = QStringLiteral("40213"); })
        << QList<Problem>{{0, Field::InsurerPlace, postcode}} << false;
    const QList<Problem> iban{{0, Field::Iban,
                               QStringLiteral("Die IBAN ist ungültig: Ländercode, Prüfziffern "
                                              "oder Länge stimmen nicht.")}};
    // By the IBAN rule the country and check digits move to the end, D and E become 13 and 14, and
    // the whole number must leave the remainder 1 when divided by 97. Raising 02 to 03 makes that
    // remainder 2.
    QTest::newRow("IBAN with check digits that fail")
        << Change([](Applicant& a) { a.iban = QStringLiteral("DE03 1203 0000 0000 2020 51"); })
        << iban << false;
    // Country, length and check digits look right, but 202051 turned into 200251 lowers the
    // account part by 1800. That is no multiple of 97, so the remainder changes.
    QTest::newRow("IBAN with two digits swapped")
        << Change([](Applicant& a) { a.iban = QStringLiteral("DE02 1203 0000 0000 2002 51"); })
        << iban << false;
    QTest::newRow("IBAN without its country")
        << Change([](Applicant& a) { a.iban = QStringLiteral("02120300000000202051"); }) << iban
        << false;
    // The length depends on the country, 20 characters for AT and 22 for DE. Small letters and
    // blanks between the groups do no harm.
    QTest::newRow("another country's IBAN, in small letters")
        << Change([](Applicant& a) { a.iban = QStringLiteral("at61 1904 3002 3457 3201"); })
        << QList<Problem>() << false;
    // Nobody in complete() has a proof of illness, so nothing supports the 1 % limit. The problem
    // concerns the whole household and is reported at person 0.
    QTest::newRow("1 % and nobody named ill")
        << Change([](Applicant&) {})
        << QList<Problem>{{0, Field::Illness,
                           QStringLiteral("Die Belastungsgrenze ist mit 1 % berechnet: bitte "
                                          "angeben, wer im Haushalt schwerwiegend chronisch krank "
                                          "ist.")}}
        << true;
    QTest::newRow("1 % with the child named ill")
        << Change([](Applicant& a) { a.members[0].chronic = HouseholdMember::Chronic::CareGrade; })
        << QList<Problem>() << true;
    // Looked at because the test sets benefit to true. An empty date would pass, a word does not.
    QTest::newRow("the notice's date")
        << Change([](Applicant& a) { a.benefitNoticeDate = QStringLiteral("November"); })
        << QList<Problem>{{0, Field::BenefitNoticeDate,
                           QStringLiteral("Das Datum des Bescheids ist kein Kalendertag: bitte "
                                          "als TT.MM.JJJJ eintragen.")}}
        << false;
}

void TestApplicationCheck::namesWhatIsMissingOrWrong() {
    QFETCH(Change, change);
    QFETCH(QList<Problem>, problems);
    QFETCH(bool, chronicRate);

    Applicant applicant = complete();
    // The change has to come before persons(), since the list is built from the applicant and
    // would otherwise lack it. {false, 1} counts no partner and one child, which makes Lena person
    // 1.
    change(applicant);
    const QList<HouseholdMember> persons = ApplicationHousehold::persons(applicant, {false, 1});
    QCOMPARE(ApplicationCheck::of(applicant, persons, {.benefit = true, .chronic = chronicRate},
                                  QDate(2027, 1, 5)),
             problems);
}

// Nothing entered: the applicant's parts first, then each person's.
void TestApplicationCheck::everyProblemInTheOrderOfTheForm() {
    Applicant applicant;
    // No date, yet not expected below: the check is called without benefit, so the notice is left
    // alone.
    applicant.benefitNoticeDate = QStringLiteral("kein Datum");
    // Counts a partner and a child that nobody entered; persons() supplies empty ones at 1 and 2.
    const QList<HouseholdMember> persons = ApplicationHousehold::persons(applicant, {true, 1});
    QList<std::pair<int, Field>> found;
    for (const Problem& problem :
         ApplicationCheck::of(applicant, persons, {.chronic = true}, QDate(2027, 1, 5))) {
        // Only person and field are kept, so the wording can change without touching this test.
        found.append({problem.person, problem.field});
    }
    // A missing name is reported for the applicant only. Illness concerns the household and comes
    // last, after the persons, although it carries person 0 again.
    const QList<std::pair<int, Field>> expected{{0, Field::Name},
                                                {0, Field::FirstName},
                                                {0, Field::BirthDate},
                                                {0, Field::InsuranceNumber},
                                                {0, Field::Insurer},
                                                {0, Field::InsurerStreet},
                                                {0, Field::InsurerPlace},
                                                {1, Field::FirstName},
                                                {1, Field::BirthDate},
                                                {1, Field::InsuranceNumber},
                                                {2, Field::FirstName},
                                                {2, Field::BirthDate},
                                                {2, Field::InsuranceNumber},
                                                {0, Field::Illness}};
    QCOMPARE(found, expected);
}

QTEST_GUILESS_MAIN(TestApplicationCheck)
#include "tst_applicationcheck.moc"
