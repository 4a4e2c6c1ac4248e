/*
 * Checks how ApplicationHousehold turns the stored applicant and the calculator's counts into the
 * list of persons, and how edits find their way back. persons() and store() share one numbering:
 * place 0 is the applicant, then comes the partner if one is counted, then the children. A person
 * taken from persons(), changed and given to store() has to come back from the same place. Two
 * further tables cover the reading of dates and the notes drawn from a date of birth.
 */
#include "exemption/ApplicationHousehold.h"
#include "tests/exemption/SampleHousehold.h"

#include <QTest>

using Relation = HouseholdMember::Relation;
using Chronic = HouseholdMember::Chronic;

Q_DECLARE_METATYPE(HouseholdMember)

namespace {

HouseholdMember child(const QString& firstName) {
    return {.relation = Relation::Child, .firstName = firstName};
}

// Joins relation and full name into one text per person, so that a row states order, relation and
// name together. The applicant is passed along because a child without a surname bears the
// applicant's.
QStringList namesOf(const QList<HouseholdMember>& persons, const Applicant& applicant) {
    QStringList names;
    for (const HouseholdMember& person : persons) {
        names.append(ApplicationHousehold::relationText(person.relation) + u' ' +
                     ApplicationHousehold::fullName(person, applicant));
    }
    return names;
}

} // namespace

class TestApplicationHousehold : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void personsTheCalculationCounts_data();
    void personsTheCalculationCounts();
    void storedPersonsKeepThoseNotCounted();
    void datesOnlyAsRealDays_data();
    void datesOnlyAsRealDays();
    void notesFromTheDateOfBirth_data();
    void notesFromTheDateOfBirth();
};

void TestApplicationHousehold::personsTheCalculationCounts_data() {
    QTest::addColumn<bool>("partner");
    QTest::addColumn<int>("children");
    QTest::addColumn<QStringList>("persons");

    QTest::newRow("alone") << false << 0
                           << QStringList{QStringLiteral("Antragsteller/in Erika Müller")};
    QTest::newRow("partner and two children")
        << true << 2
        << QStringList{QStringLiteral("Antragsteller/in Erika Müller"),
                       QStringLiteral("eingetragene/r Lebenspartner/in Jo Schmitz"),
                       QStringLiteral("Kind Lena Müller"), QStringLiteral("Kind Tim Müller")};
    // The partner entered stays in the file but is not named.
    QTest::newRow("one child, no partner counted")
        << false << 1
        << QStringList{QStringLiteral("Antragsteller/in Erika Müller"),
                       QStringLiteral("Kind Lena Müller")};
    // The third child is not entered and has no first name, so its text is just the relation and
    // the surname, without a second blank.
    QTest::newRow("more children than entered: new ones")
        << false << 3
        << QStringList{QStringLiteral("Antragsteller/in Erika Müller"),
                       QStringLiteral("Kind Lena Müller"), QStringLiteral("Kind Tim Müller"),
                       QStringLiteral("Kind Müller")};
    QTest::newRow("a count the calculator cannot take")
        << false << -4 << QStringList{QStringLiteral("Antragsteller/in Erika Müller")};
}

// The children entered may stand before the partner in the file.
void TestApplicationHousehold::personsTheCalculationCounts() {
    QFETCH(bool, partner);
    QFETCH(int, children);
    QFETCH(QStringList, persons);

    Applicant applicant = erika();
    // Jo stands between the children, yet has to come out at place 1, with Lena and Tim behind in
    // their stored order. With no partner counted, Jo is passed over and the children move up by
    // one.
    applicant.members = {child(QStringLiteral("Lena")),
                         {.relation = Relation::RegisteredPartner,
                          .name = QStringLiteral("Schmitz"),
                          .firstName = QStringLiteral("Jo")},
                         child(QStringLiteral("Tim"))};
    const QList<HouseholdMember> counted =
        ApplicationHousehold::persons(applicant, {partner, children});
    QCOMPARE(namesOf(counted, applicant), persons);
    QCOMPARE(counted.first().insurer, applicant.insurer);
    // The number of children is capped; the 1 is the applicant.
    QCOMPARE(ApplicationHousehold::persons(applicant, {false, 500}).size(),
             1 + ApplicationHousehold::MostChildren);
}

// What is stored at a place comes back from it; the members beyond the count stay as they were.
void TestApplicationHousehold::storedPersonsKeepThoseNotCounted() {
    Applicant applicant = erika();
    applicant.members = {child(QStringLiteral("Lena")), child(QStringLiteral("Tim"))};
    // The places with these counts are 0 Erika, 1 the partner, 2 Lena, 3 Tim and 4 a third child.
    // Partner and third child are not among the members yet, so persons() hands out new ones.
    const ApplicationHousehold::Counted counted{true, 3};

    HouseholdMember partner = ApplicationHousehold::persons(applicant, counted).at(1);
    QCOMPARE(partner.relation, Relation::Spouse);
    partner.firstName = QStringLiteral("Hans");
    ApplicationHousehold::store(applicant, counted, 1, partner);
    HouseholdMember third = child(QStringLiteral("Mia"));
    third.chronic = Chronic::Disability;
    ApplicationHousehold::store(applicant, counted, 4, third);
    HouseholdMember self = ApplicationHousehold::persons(applicant, counted).at(0);
    self.chronic = Chronic::Certificate;
    ApplicationHousehold::store(applicant, counted, 0, self);

    // Place 0 is no member: storing it writes to the applicant's own parts. The list therefore
    // grows only by Hans and Mia, from 2 to 4.
    QCOMPARE(applicant.chronic, Chronic::Certificate);
    QCOMPARE(applicant.members.size(), 4);
    // With three children entered, place 6 asks for a sixth. An empty person stored there adds no
    // member, nor are places 4 and 5 filled up.
    ApplicationHousehold::store(applicant, {false, 6}, 6, HouseholdMember{});
    QCOMPARE(applicant.members.size(), 4);
    QCOMPARE(ApplicationHousehold::persons(applicant, counted).at(1), partner);
    QCOMPARE(ApplicationHousehold::persons(applicant, counted).at(4), third);
    // The smaller count passes over Hans, Tim and Mia but removes none of them. The extra
    // parentheses keep the commas inside the braces from splitting the macro's arguments.
    QCOMPARE(namesOf(ApplicationHousehold::persons(applicant, {false, 1}), applicant),
             (QStringList{QStringLiteral("Antragsteller/in Erika Müller"),
                          QStringLiteral("Kind Lena Müller")}));
    QCOMPARE(applicant.members.size(), 4);
}

void TestApplicationHousehold::datesOnlyAsRealDays_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::newRow("TT.MM.JJJJ") << QStringLiteral("12.08.1964") << QDate(1964, 8, 12);
    QTest::newRow("one digit, blanks around") << QStringLiteral(" 1.2.2010 ") << QDate(2010, 2, 1);
    QTest::newRow("29 February of a leap year")
        << QStringLiteral("29.02.2024") << QDate(2024, 2, 29);
    QTest::newRow("29 February of another year") << QStringLiteral("29.02.2023") << QDate();
    QTest::newRow("31 April") << QStringLiteral("31.04.1980") << QDate();
    QTest::newRow("two-digit year") << QStringLiteral("12.08.64") << QDate();
    // QChar::isDigit() accepts these Arabic-Indic digits as well, so a test by it alone would let
    // them through; only 0 to 9 may count.
    QTest::newRow("other digits") << QStringLiteral("١٢.08.1964") << QDate();
    QTest::newRow("empty") << QString() << QDate();
}

void TestApplicationHousehold::datesOnlyAsRealDays() {
    QFETCH(QString, text);
    QFETCH(QDate, date);
    // A missing value becomes an invalid QDate, which equals the QDate() of the rows that expect
    // no date.
    QCOMPARE(ApplicationHousehold::dateOf(text).value_or(QDate()), date);
}

void TestApplicationHousehold::notesFromTheDateOfBirth_data() {
    QTest::addColumn<HouseholdMember>("person");
    QTest::addColumn<int>("year");
    QTest::addColumn<QStringList>("starts");

    const QString counselling = QStringLiteral("Frauen, geboren nach dem 1. April 1987");
    const QString adultChild = QStringLiteral("2027 wird 19 Jahre alt");
    const auto ill = [](Relation relation, const QString& birthDate) {
        return HouseholdMember{
            .relation = relation, .birthDate = birthDate, .chronic = Chronic::Certificate};
    };
    QTest::newRow("born 1964, chronically ill")
        << ill(Relation::Applicant, QStringLiteral("12.08.1964")) << 2027
        << QStringList{counselling};
    QTest::newRow("born 1 April 1962: before the rule")
        << ill(Relation::Applicant, QStringLiteral("01.04.1962")) << 2027 << QStringList();
    // Turns 47 in 2027, short of the 50 in the row's name, and was born before 1 April 1987, so
    // neither age group fits.
    QTest::newRow("born 1980, not yet 50, not after 1987")
        << ill(Relation::Spouse, QStringLiteral("15.05.1980")) << 2027 << QStringList();
    QTest::newRow("born 1990, 37")
        << ill(Relation::Spouse, QStringLiteral("02.04.1990")) << 2027 << QStringList{counselling};
    QTest::newRow("a child of 12")
        << ill(Relation::Child, QStringLiteral("03.03.2015")) << 2027 << QStringList();
    QTest::newRow("not named ill")
        << HouseholdMember{.relation = Relation::Spouse, .birthDate = QStringLiteral("02.04.1990")}
        << 2027 << QStringList();
    // The age is the year less the year of birth, 2027 - 2008 = 19, even with the birthday on the
    // last day. The age note stands alone: no counselling note joins it, despite the birth after
    // 1987.
    QTest::newRow("a child of 19, ill")
        << ill(Relation::Child, QStringLiteral("31.12.2008")) << 2027 << QStringList{adultChild};
    QTest::newRow("a child of 18 all year")
        << ill(Relation::Child, QStringLiteral("01.01.2009")) << 2027
        << QStringList{QStringLiteral("2027 wird 18 Jahre alt")};
    // The first and the last day of 2009 both give 18, while 1 January 2010 gives 17 and no note.
    QTest::newRow("a child turning 18 on the last day")
        << ill(Relation::Child, QStringLiteral("31.12.2009")) << 2027
        << QStringList{QStringLiteral("2027 wird 18 Jahre alt")};
    QTest::newRow("a child of 17")
        << ill(Relation::Child, QStringLiteral("01.01.2010")) << 2027 << QStringList();
    // The year 1990 alone would call for the counselling note, but a date that is no real day
    // yields none.
    QTest::newRow("no calendar day")
        << ill(Relation::Applicant, QStringLiteral("31.02.1990")) << 2027 << QStringList();
}

void TestApplicationHousehold::notesFromTheDateOfBirth() {
    QFETCH(HouseholdMember, person);
    QFETCH(int, year);
    QFETCH(QStringList, starts);

    const QStringList notes = ApplicationHousehold::notesFor(person, year);
    // QCOMPARE leaves the function on a mismatch, so the loop cannot read past the end of starts.
    // Only the beginnings are compared, which leaves the rest of each note free to change.
    QCOMPARE(notes.size(), starts.size());
    for (qsizetype index = 0; index < notes.size(); ++index) {
        QVERIFY2(notes.at(index).startsWith(starts.at(index)), qPrintable(notes.at(index)));
    }
}

QTEST_GUILESS_MAIN(TestApplicationHousehold)
#include "tst_applicationhousehold.moc"
