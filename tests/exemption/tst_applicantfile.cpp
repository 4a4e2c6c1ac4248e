#include "exemption/ApplicantFile.h"
#include "platform/core/FileAccess.h"
#include "tests/support/WorkingDirectory.h"

#include <QDir>
#include <QTest>

Q_DECLARE_METATYPE(Applicant)
Q_DECLARE_METATYPE(FileRead)

namespace {

const Applicant Erika{
    QStringLiteral("Müller-Lüdenscheidt"), QStringLiteral("Erika"),
    QStringLiteral("12.08.1964"),          QStringLiteral("Heidestraße 17"),
    QStringLiteral("51147 Köln"),          QStringLiteral("AOK Rheinland/Hamburg"),
    QStringLiteral("A123456780"),          QString()};

} // namespace

namespace QTest {

template <>
char* toString(const Applicant& a) {
    return qstrdup(QStringList{a.name, a.firstName, a.birthDate, a.street, a.place, a.insurer,
                               a.insuranceNumber, a.iban}
                       .join(u'|')
                       .toUtf8()
                       .constData());
}

} // namespace QTest

class TestApplicantFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void savesEightLinesThatReadBackWhole();
    void readsWhatAFileHolds_data();
    void readsWhatAFileHolds();
    void noFileLeavesTheApplicantAsItIs();
};

// Code page 1252 and CR LF, the umlauts one byte each, an empty part an empty line.
void TestApplicantFile::savesEightLinesThatReadBackWhole() {
    const WorkingDirectory directory;
    ApplicantFile::save(Erika, ApplicantFile::FileName);

    QCOMPARE(directory.read(ApplicantFile::FileName),
             QByteArray("M\xFCller-L\xFC"
                        "denscheidt\r\nErika\r\n12.08.1964\r\nHeidestra\xDF"
                        "e 17\r\n51147 K\xF6ln\r\nAOK Rheinland/Hamburg\r\nA123456780\r\n\r\n"));
    Applicant read;
    QCOMPARE(ApplicantFile::restore(read, ApplicantFile::FileName), FileRead::Whole);
    QCOMPARE(read, Erika);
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
    Applicant full;
    for (QString* part : {&full.name, &full.firstName, &full.birthDate, &full.street, &full.place,
                          &full.insurer, &full.insuranceNumber, &full.iban}) {
        *part = QStringLiteral("x");
    }
    QTest::newRow("a ninth line, of a later version")
        << QByteArray("x\r\nx\r\nx\r\nx\r\nx\r\nx\r\nx\r\nx\r\nneu\r\n") << full
        << FileRead::Partial;
    Applicant oneLine;
    oneLine.name = QStringLiteral("Muster Erika ");
    QTest::newRow("line ends converted to LF: blanks, and the later parts stay empty")
        << QByteArray("Muster\nErika\n") << oneLine << FileRead::Partial;
    Applicant fieldFull;
    fieldFull.name = QString(ApplicantFile::MaxFieldLength, u'M');
    fieldFull.firstName = QStringLiteral("Erika");
    QTest::newRow("a part as long as a field holds")
        << QByteArray(ApplicantFile::MaxFieldLength, 'M') + "\r\nErika\r\n"
        << fieldFull << FileRead::Whole;
    QTest::newRow("a part longer than a field holds is cut there")
        << QByteArray(40'000, 'M') + "\r\nErika\r\n"
        << fieldFull << FileRead::Partial;
    Applicant blanked;
    blanked.name = QStringLiteral("Mus ter");
    blanked.firstName = QStringLiteral("Er ka");
    blanked.birthDate = QStringLiteral("1 1.1950");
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
    Applicant restored = Erika;
    QCOMPARE(ApplicantFile::restore(restored, reader), read);
    QCOMPARE(restored, applicant);
}

void TestApplicantFile::noFileLeavesTheApplicantAsItIs() {
    const WorkingDirectory directory;
    Applicant applicant = Erika;
    QCOMPARE(ApplicantFile::restore(applicant, ApplicantFile::FileName), FileRead::Absent);
    QVERIFY(QDir().mkdir(ApplicantFile::FileName));
    QCOMPARE(ApplicantFile::restore(applicant, ApplicantFile::FileName), FileRead::Absent);
    QCOMPARE(applicant, Erika);
}

QTEST_GUILESS_MAIN(TestApplicantFile)
#include "tst_applicantfile.moc"
