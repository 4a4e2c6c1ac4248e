/*
 * Checks how ApplicantFile writes an applicant to disk and reads one back. The saving tests
 * compare bytes, while a table of byte sequences feeds restore() through a reader that needs no
 * file. Reading is judged by two things, the FileRead verdict and the applicant that comes out.
 * HouseholdLines must stay the exact byte form of household(), because both saving and reading are
 * measured against that pair.
 */
#include "exemption/ApplicantFile.h"
#include "platform/core/FileAccess.h"
#include "tests/support/WorkingDirectory.h"

#include <QDir>
#include <QTest>

Q_DECLARE_METATYPE(Applicant)
Q_DECLARE_METATYPE(FileRead)

namespace {

// Filled by position, ending with the insurance number and the IBAN. The IBAN is empty, so the
// eighth line of the saved file is empty too.
const Applicant Erika{
    QStringLiteral("Müller-Lüdenscheidt"), QStringLiteral("Erika"),
    QStringLiteral("12.08.1964"),          QStringLiteral("Heidestraße 17"),
    QStringLiteral("51147 Köln"),          QStringLiteral("AOK Rheinland/Hamburg"),
    QStringLiteral("A123456780"),          QString()};

// Erika's household of four: a spouse, two children, one of them with a disability's notice and
// an income of its own.
Applicant household() {
    Applicant applicant = Erika;
    applicant.insurerStreet = QStringLiteral("Postfach 10 05 55");
    applicant.insurerPlace = QStringLiteral("40005 Düsseldorf");
    applicant.phone = QStringLiteral("0221 123456");
    applicant.chronic = HouseholdMember::Chronic::Certificate;
    // Parts not named here keep their defaults, and the file shows them: Hans has no proof and no
    // income, so his lines end in 0 and 0, and his unset name becomes an empty line.
    applicant.members = {{.relation = HouseholdMember::Relation::Spouse,
                          .firstName = QStringLiteral("Hans"),
                          .birthDate = QStringLiteral("01.02.1960"),
                          .insurer = QStringLiteral("TK"),
                          .insuranceNumber = QStringLiteral("H111111111")},
                         {.relation = HouseholdMember::Relation::Child,
                          .firstName = QStringLiteral("Lena"),
                          .birthDate = QStringLiteral("03.03.2008"),
                          .insuranceNumber = QStringLiteral("L222222222"),
                          .chronic = HouseholdMember::Chronic::Disability,
                          .income = true},
                         {.relation = HouseholdMember::Relation::Child,
                          .name = QStringLiteral("Schmitz"),
                          .firstName = QStringLiteral("Tim")}};
    return applicant;
}

// After the eight lines come the insurer's street and place, phone and account holder, then proof,
// notice date, benefit office and the number of members, 3. Each member takes eight lines, from
// the relation (1 spouse, 3 child) to the income. The literals are split after \xFC and \xDF where
// a d or an e follows, since a hex escape would take these letters as further digits.
const QByteArray HouseholdLines =
    "M\xFCller-L\xFC"
    "denscheidt\r\nErika\r\n12.08.1964\r\nHeidestra\xDF"
    "e 17\r\n51147 K\xF6ln\r\nAOK Rheinland/Hamburg\r\nA123456780\r\n\r\n"
    "Postfach 10 05 55\r\n40005 D\xFCsseldorf\r\n0221 123456\r\n\r\n"
    "1\r\n\r\n\r\n3\r\n"
    "1\r\n\r\nHans\r\n01.02.1960\r\nTK\r\nH111111111\r\n0\r\n0\r\n"
    "3\r\n\r\nLena\r\n03.03.2008\r\n\r\nL222222222\r\n3\r\n1\r\n"
    "3\r\nSchmitz\r\nTim\r\n\r\n\r\n\r\n0\r\n0\r\n";

} // namespace

namespace QTest {

// QCOMPARE prints both values through this specialization when they differ. QTest releases the
// text with delete[], so it has to come from qstrdup.
template <>
char* toString(const Applicant& a) {
    QStringList parts{a.name,
                      a.firstName,
                      a.birthDate,
                      a.street,
                      a.place,
                      a.insurer,
                      a.insuranceNumber,
                      a.iban,
                      a.insurerStreet,
                      a.insurerPlace,
                      a.phone,
                      a.accountHolder,
                      QString::number(int(a.chronic)),
                      a.benefitNoticeDate,
                      a.benefitOffice};
    for (const HouseholdMember& m : a.members) {
        parts << QStringLiteral("[%1 %2 %3 %4 %5 %6 %7 %8]")
                     .arg(int(m.relation))
                     .arg(m.name, m.firstName, m.birthDate, m.insurer, m.insuranceNumber)
                     .arg(int(m.chronic))
                     .arg(m.income);
    }
    return qstrdup(parts.join(u'|').toUtf8().constData());
}

} // namespace QTest

class TestApplicantFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void savesEightLinesThatReadBackWhole();
    void savesTheHouseholdAfterTheEightLines();
    void readsWhatAFileHolds_data();
    void readsWhatAFileHolds();
    void noFileLeavesTheApplicantAsItIs();
};

// Code page 1252 and CR LF, the umlauts one byte each, an empty part an empty line.
void TestApplicantFile::savesEightLinesThatReadBackWhole() {
    const WorkingDirectory directory;
    ApplicantFile::save(Erika, ApplicantFile::FileName);

    // Erika has nothing beyond the eighth part, and the file then ends there, without even a
    // member count of 0.
    QCOMPARE(directory.read(ApplicantFile::FileName),
             QByteArray("M\xFCller-L\xFC"
                        "denscheidt\r\nErika\r\n12.08.1964\r\nHeidestra\xDF"
                        "e 17\r\n51147 K\xF6ln\r\nAOK Rheinland/Hamburg\r\nA123456780\r\n\r\n"));
    Applicant read;
    QCOMPARE(ApplicantFile::restore(read, ApplicantFile::FileName), FileRead::Whole);
    QCOMPARE(read, Erika);
}

// A registered partner too, and a member without anything but its relation.
void TestApplicantFile::savesTheHouseholdAfterTheEightLines() {
    const WorkingDirectory directory;
    ApplicantFile::save(household(), ApplicantFile::FileName);
    QCOMPARE(directory.read(ApplicantFile::FileName), HouseholdLines);

    Applicant partners = household();
    partners.members[0].relation = HouseholdMember::Relation::RegisteredPartner;
    partners.members.append(HouseholdMember{});
    partners.benefitOffice = QStringLiteral("Jobcenter Köln");
    // Saved under the same name, so this content must replace the first: with the old lines still
    // in front, restore() would return Hans as a spouse. The member with nothing set has to come
    // back as a fourth entry.
    ApplicantFile::save(partners, ApplicantFile::FileName);
    Applicant read;
    QCOMPARE(ApplicantFile::restore(read, ApplicantFile::FileName), FileRead::Whole);
    QCOMPARE(read, partners);
}

void TestApplicantFile::readsWhatAFileHolds_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Applicant>("applicant");
    QTest::addColumn<FileRead>("read");

    Applicant firstThree;
    firstThree.name = QStringLiteral("Muster");
    firstThree.firstName = QStringLiteral("Erika");
    firstThree.birthDate = QStringLiteral("1.1.1950");
    QTest::newRow("three lines: the rest empty")
        << QByteArray("Muster\r\nErika\r\n1.1.1950\r\n") << firstThree << FileRead::Whole;
    QTest::newRow("ended by Ctrl+Z as old editors do")
        << QByteArray("Muster\r\nErika\r\n1.1.1950\r\n\x1A") << firstThree << FileRead::Whole;
    QTest::newRow("the household") << HouseholdLines << household() << FileRead::Whole;
    Applicant twoMembers = household();
    twoMembers.members.removeLast();
    // The cut falls just before Tim's relation line while the count still says 3. Two members are
    // read, no empty third is added, and the verdict stays Whole.
    QTest::newRow("members missing at the end: none")
        << HouseholdLines.left(HouseholdLines.indexOf("3\r\nSchmitz")) << twoMembers
        << FileRead::Whole;
    QTest::newRow("a line after the last member, of a later version")
        << HouseholdLines + "neu\r\n"
        << household() << FileRead::Partial;
    Applicant noMembers = household();
    noMembers.members.clear();
    // replace() changes every match, and Lena's proof 3 with her income 1 matches too. The
    // expected value does not depend on that, as an unreadable count leaves no members.
    QTest::newRow("a count that is no count")
        << QByteArray(HouseholdLines).replace("\r\n3\r\n1\r\n", "\r\ndrei\r\n1\r\n") << noMembers
        << FileRead::Partial;
    Applicant unknownRelation = household();
    unknownRelation.members[0].relation = HouseholdMember::Relation::Child;
    // The name Hans ties the pattern to the first member, where 3 is the count and 1 the relation.
    // Only the relation falls back; the member's other parts are kept.
    QTest::newRow("a relation the program does not know: a child")
        << QByteArray(HouseholdLines).replace("3\r\n1\r\n\r\nHans", "3\r\n4\r\n\r\nHans")
        << unknownRelation << FileRead::Partial;
    QTest::newRow("an empty relation")
        << QByteArray(HouseholdLines).replace("3\r\n1\r\n\r\nHans", "3\r\n\r\n\r\nHans")
        << unknownRelation << FileRead::Partial;
    Applicant unknownProof = household();
    unknownProof.chronic = HouseholdMember::Chronic::No;
    QTest::newRow("a proof the program does not know: none")
        << QByteArray(HouseholdLines)
               .replace("\r\n\r\n1\r\n\r\n\r\n3\r\n", "\r\n\r\nja\r\n\r\n\r\n3\r\n")
        << unknownProof << FileRead::Partial;
    Applicant oneLine;
    oneLine.name = QStringLiteral("Muster Erika ");
    // Only CR LF ends a line. Each lone LF becomes a blank, so both words and a trailing blank
    // land in the name.
    QTest::newRow("line ends converted to LF: blanks, and the later parts stay empty")
        << QByteArray("Muster\nErika\n") << oneLine << FileRead::Partial;
    Applicant fieldFull;
    fieldFull.name = QString(ApplicantFile::MaxFieldLength, u'M');
    fieldFull.firstName = QStringLiteral("Erika");
    QTest::newRow("a part as long as a field holds")
        << QByteArray(ApplicantFile::MaxFieldLength, 'M') + "\r\nErika\r\n"
        << fieldFull << FileRead::Whole;
    // Cut to the same length as in the row above, but Partial because text was lost. The next line
    // is still read as the first name.
    QTest::newRow("a part longer than a field holds is cut there")
        << QByteArray(40'000, 'M') + "\r\nErika\r\n"
        << fieldFull << FileRead::Partial;
    Applicant blanked;
    blanked.name = QStringLiteral("Mus ter");
    blanked.firstName = QStringLiteral("Er ka");
    blanked.birthDate = QStringLiteral("1 1.1950");
    // Each such byte turns into one blank. The literal is split after \x81 because the 1 that
    // follows would join the escape.
    QTest::newRow("control characters: a tab, a C0 and an undefined byte")
        << QByteArray("Mus\tter\r\nEr\x01ka\r\n1\x81"
                      "1.1950\r\n")
        << blanked << FileRead::Partial;
    QTest::newRow("empty file") << QByteArray() << Applicant() << FileRead::Whole;
}

void TestApplicantFile::readsWhatAFileHolds() {
    QFETCH(QByteArray, bytes);
    QFETCH(Applicant, applicant);
    QFETCH(FileRead, read);

    TextFileReader reader = TextFileReader::fromBytes(bytes);
    // Starts filled rather than empty, so that a part restore() does not reset shows up: after the
    // three-line row Erika's street and insurer must be gone.
    Applicant restored = Erika;
    QCOMPARE(ApplicantFile::restore(restored, reader), read);
    QCOMPARE(restored, applicant);
}

void TestApplicantFile::noFileLeavesTheApplicantAsItIs() {
    const WorkingDirectory directory;
    Applicant applicant = Erika;
    QCOMPARE(ApplicantFile::restore(applicant, ApplicantFile::FileName), FileRead::Absent);
    // A directory bearing the file's name counts as Absent too, and the applicant keeps its values
    // through both calls.
    QVERIFY(QDir().mkdir(ApplicantFile::FileName));
    QCOMPARE(ApplicantFile::restore(applicant, ApplicantFile::FileName), FileRead::Absent);
    QCOMPARE(applicant, Erika);
}

QTEST_GUILESS_MAIN(TestApplicantFile)
#include "tst_applicantfile.moc"
