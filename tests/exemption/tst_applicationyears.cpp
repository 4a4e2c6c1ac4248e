#include "calculator/BurdenLimit.h"
#include "calculator/CalculatorStateFile.h"
#include "calculator/OwnFigures.h"
#include "calculator/OwnYearsFile.h"
#include "exemption/Antrag.h"
#include "exemption/ApplicantFile.h"
#include "platform/core/DecimalSeparator.h"
#include "platform/core/MoneyText.h"
#include "tests/exemption/AntragView.h"
#include "tests/exemption/SampleHousehold.h"
#include "tests/support/CalculatorView.h"
#include "tests/support/FixedClock.h"
#include "tests/support/GuiTest.h"
#include "tests/support/PdfReadBack.h"
#include "tests/support/ReceiptList.h"
#include "tests/support/RecordingMessageDialogs.h"
#include "tests/support/RecordingPrinters.h"
#include "tests/support/WorkingDirectory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// The table's last year and the first after it, which has no figures until the user gives them.
const BurdenYear& Last = BurdenYears::last();
const int Next = Last.year + 1;
const QString LastYear = QString::number(Last.year);
const QString NextYear = QString::number(Next);

// A year whose figures stayed those of the table's last year.
const BurdenYear AsLast =
    OwnFigures::yearOf(Next, {Last.partnerAllowance, Last.childAllowance, *Last.standardRate});

QByteArray ownYearsFile(const BurdenYear& figures) {
    return QByteArray::number(figures.year) + ';' + QByteArray::number(figures.partnerAllowance) +
           ';' + QByteArray::number(figures.childAllowance) + ';' +
           QByteArray::number(*figures.standardRate) + "\r\n";
}

// A worked household of the figures of the law, as the calculator saved it for the table's last
// year: a couple with two children and a chronic illness, with or without Bürgergeld.
QByteArray couple(bool benefits) {
    return stateFileBytes(
        {"30000", "1", "10000", "2", "0", "1", LastYear.toLatin1(), benefits ? "1" : "0"});
}

// The application as the ledger opens it, in the directory of the calculator's files.
class Application : public AntragView {
public:
    explicit Application(const QList<Receipt>& receipts)
        : AntragView(receipts) {}

    QComboBox* year() const { return control<QComboBox>("jahr"); }
    void choose(int chosen) const { year()->setCurrentIndex(year()->findData(chosen)); }
};

} // namespace

class TestApplicationYears : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void yearsOffered_data();
    void yearsOffered();
    void aYearWithoutFiguresSaysHowToAddThem();
    void usersFiguresAreStatedInTheLetter();
    void benefitsCountOnlyWhereTheYearHasAStandardRate_data();
    void benefitsCountOnlyWhereTheYearHasAStandardRate();
};

void TestApplicationYears::cleanup() {
    QVERIFY2(GuiTest::visibleWindows().isEmpty(), qPrintable(GuiTest::visibleWindows().join(u',')));
}

void TestApplicationYears::yearsOffered_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QByteArray>("ownYears");
    QTest::addColumn<QStringList>("years");

    const QString missing = QStringLiteral("%1 – Werte fehlen");
    QTest::newRow("a day of the table's last year")
        << QDate(Last.year, 6, 1) << QByteArray() << QStringList{LastYear};
    QTest::newRow("January after the table: the current year for the prepayment")
        << QDate(Next, 1, 5) << QByteArray() << QStringList{LastYear, missing.arg(Next)};
    QTest::newRow("December: the next year, applied for in advance")
        << QDate(Last.year, 12, 15) << QByteArray() << QStringList{LastYear, missing.arg(Next)};
    QTest::newRow("the user's figures")
        << QDate(Next, 1, 5) << ownYearsFile(AsLast)
        << QStringList{LastYear, QStringLiteral("%1 (eigene Werte)").arg(Next)};
    QTest::newRow("years later, the current one")
        << QDate(Next + 2, 3, 1) << QByteArray() << QStringList{LastYear, missing.arg(Next + 2)};
}

// The calculator's year and the receipts' years, and the year a prepayment is applied for.
void TestApplicationYears::yearsOffered() {
    QFETCH(QDate, today);
    QFETCH(QByteArray, ownYears);
    QFETCH(QStringList, years);

    const FixedClock clock(today);
    const WorkingDirectory directory;
    directory.write(CalculatorStateFile::FileName, couple(false));
    if (!ownYears.isEmpty()) {
        directory.write(OwnYearsFile::FileName, ownYears);
    }
    const Application application(
        feesOf(QStringLiteral("01.02.") + LastYear, {QStringLiteral("10")}));
    QCOMPARE(application.years(), years);
    QCOMPARE(application.year()->currentText(), LastYear);
}

// Not left out, not calculated by another year's figures: named with where to add them, and
// nothing to print for it yet.
void TestApplicationYears::aYearWithoutFiguresSaysHowToAddThem() {
    const FixedClock january(QDate(Next, 1, 5));
    const WorkingDirectory directory;
    directory.write(CalculatorStateFile::FileName, couple(false));
    const Application application(
        feesOf(QStringLiteral("04.01.") + NextYear, {QStringLiteral("10")}));
    application.choose(Next);

    QCOMPARE(application.result(),
             BurdenYears::missingText(Next) + u' ' + BurdenYears::whereToAddText(Next));
    QCOMPARE(application.lines(), QStringList());
    QVERIFY(!application.printOffered());
    QVERIFY(!application.control<QCheckBox>("vorauszahlung")->isEnabled());

    application.choose(Last.year);
    QVERIFY(!application.lines().isEmpty());
}

// The applicant's own figures are the insurer's to check: the calculation and the printed letter
// say which were used.
void TestApplicationYears::usersFiguresAreStatedInTheLetter() {
    const FixedClock january(QDate(Next, 1, 5));
    const WorkingDirectory directory;
    directory.write(CalculatorStateFile::FileName, couple(false));
    directory.write(OwnYearsFile::FileName, ownYearsFile(AsLast));
    // Every part the insurer needs, so that the letter prints.
    ApplicantFile::save(householdOfFour(), ApplicantFile::FileName);
    RecordingPrinters printers;
    RecordingMessageDialogs boxes;
    const Application application(
        feesOf(QStringLiteral("04.01.") + NextYear, {QStringLiteral("10")}));
    application.choose(Next);

    const QString stated =
        QStringLiteral("Gerechnet mit den Werten für %1 (eigene Werte), wie von der Krankenkasse "
                       "veröffentlicht: %2")
            .arg(NextYear, BurdenYears::figuresText(AsLast, DecimalSeparator::current()));
    QCOMPARE(application.lines().value(0), stated + QStringLiteral(" | "));
    CalculatorInputs inputs;
    TextFileReader reader = TextFileReader::fromBytes(couple(false));
    CalculatorStateFile::restore(inputs, reader);
    const qint64 limit = BurdenLimit::of(BurdenLimit::householdOf(inputs)).limitCents;
    QVERIFY(application.lines().contains(
        QStringLiteral("Belastungsgrenze: 1 % davon (chronische Erkrankung) | ") +
        MoneyText::ofCents(limit, DecimalSeparator::current())));

    auto* prepayment = application.control<QCheckBox>("vorauszahlung");
    prepayment->setFocus();
    QTest::keyClick(prepayment, Qt::Key_Space);
    QTest::mouseClick(application.control<QPushButton>("btnDrucken"), Qt::LeftButton);
    QCOMPARE(boxes.errorTexts(), QStringList());
    const QString printed = PdfReadBack::of(printers.pdfPath()).texts().join(u' ');
    QVERIFY2(printed.contains(stated), qPrintable(printed));
}

void TestApplicationYears::benefitsCountOnlyWhereTheYearHasAStandardRate_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("income");

    const QChar comma(u',');
    QTest::newRow("2004: the incomes, by the rule of 2004")
        << 2004
        << QStringLiteral("Eigene Bruttoeinnahmen zum Lebensunterhalt | ") +
               MoneyText::ofCents(3000000, comma);
    QTest::newRow("the table's last year: 12 × the standard rate")
        << Last.year
        << QStringLiteral("Regelbedarf der Stufe 1 (Bürgergeld, Grundsicherung, Sozialhilfe): "
                          "12 × %1 | %2")
               .arg(MoneyText::ofEuros(*Last.standardRate, comma),
                    MoneyText::ofCents(12LL * *Last.standardRate * 100, comma));
}

// The box of a later year, saved with the calculator's inputs, does not apply to 2004, whose
// standard rate varied by Land: its application counts the incomes, never 0,00 €.
void TestApplicationYears::benefitsCountOnlyWhereTheYearHasAStandardRate() {
    QFETCH(int, year);
    QFETCH(QString, income);

    const WorkingDirectory directory;
    directory.write(CalculatorStateFile::FileName, couple(true));
    const Application application(
        feesOf(QStringLiteral("10.03.2004"), {QStringLiteral("300")}) +
        feesOf(QStringLiteral("10.03.") + LastYear, {QStringLiteral("300")}));
    application.choose(year);

    CalculatorInputs inputs;
    TextFileReader reader = TextFileReader::fromBytes(couple(true));
    CalculatorStateFile::restore(inputs, reader);
    inputs.rules = *BurdenYears::find(year);
    const qint64 limit =
        qMax<qint64>(0, BurdenLimit::of(BurdenLimit::householdOf(inputs)).limitCents);
    QVERIFY(limit > 0);
    QCOMPARE(application.lines().value(0), income);
    QVERIFY2(application.result().startsWith(
                 QStringLiteral("Die Belastungsgrenze ist erreicht: %1 wurden darüber hinaus "
                                "gezahlt")
                     .arg(MoneyText::ofCents(30000 - limit, DecimalSeparator::current()))),
             qPrintable(application.result()));
}

QTEST_MAIN(TestApplicationYears)
#include "tst_applicationyears.moc"
