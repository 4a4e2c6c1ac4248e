/*
 * Drives the dialog that applies for exemption from co-payments with clicks and key strokes, and
 * checks its texts, its saved files and the printed PDF. A test first makes a working directory
 * and writes the calculator's state file, the applicant's file or neither into it, then opens the
 * dialog with a list of receipts and reads back what the widgets show. That order matters, because
 * the file names are relative and the dialog's contents are compared right after it opens. Print
 * dialogs and message boxes go to recorders that are created before the dialog they observe. A
 * fixed date decides which year counts as the current one and which as past.
 */
#include "calculator/CalculatorStateFile.h"
#include "exemption/Antrag.h"
#include "exemption/ApplicantFile.h"
#include "tests/exemption/AntragView.h"
#include "tests/exemption/SampleHousehold.h"
#include "tests/support/CalculatorView.h"
#include "tests/support/FixedClock.h"
#include "tests/support/GuiTest.h"
#include "tests/support/PdfReadBack.h"
#include "tests/support/ReceiptList.h"
#include "tests/support/RecordingMessageDialogs.h"
#include "tests/support/RecordingPrinters.h"
#include "tests/support/Unprivileged.h"
#include "tests/support/WorkingDirectory.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <sys/stat.h>

namespace {

// The dialog as the ledger opens it with its rows, in a directory of its own.
class Antrag : public AntragView {
public:
    // Whatever the dialog is to find in its files must be written before this runs: the tests
    // compare its fields and lines straight after construction and do not ask it to read again.
    explicit Antrag(const QList<Receipt>& receipts)
        : AntragView(receipts) {}

    // The sentence on what will be applied for. It is separate from result(), which says how the
    // payments stand against the limit: a shortfall in a past year gives "nichts zu beantragen"
    // here, in the current year an offer to pay the rest in advance.
    QString request() const { return control<QLabel>("lblAntrag")->text(); }

    // The page that holds the control, shown as the user's click on its tab shows it.
    void showPageOf(QWidget* widget) const {
        // Looks for the page by ancestry, so callers need not know where a field lives. A control
        // outside the pages, such as the prepayment box, matches none of them and leaves the
        // current page as it is.
        auto* pages = control<QTabWidget>("seiten");
        for (int page = 0; page < pages->count(); ++page) {
            if (pages->widget(page)->isAncestorOf(widget)) {
                pages->setCurrentIndex(page);
            }
        }
    }
    // Replaces the field's content by key strokes, so that the dialog's reactions to editing run
    // as they do for a user. The page has to be shown first, since a widget on a hidden page does
    // not get the focus, and selecting the old text makes the first typed character overwrite it
    // instead of adding to it.
    void type(const char* field, const QString& text) const {
        auto* edit = control<QLineEdit>(field);
        showPageOf(edit);
        edit->setFocus();
        edit->selectAll();
        GuiTest::typeText(edit, text);
    }
    // The person of the household's list, its data in the fields below it.
    void choosePerson(int index) const {
        // Rows count from 0, the applicant; an index past the last row has no item to click. The
        // click goes to the viewport because that is the widget in which an item view takes its
        // mouse events, and visualItemRect() gives its rectangle in the viewport's coordinates.
        auto* household = control<QTreeWidget>("haushalt");
        showPageOf(household);
        QTest::mouseClick(household->viewport(), Qt::LeftButton, {},
                          household->visualItemRect(household->topLevelItem(index)).center());
    }
    // One string per row with the three columns joined, for example "Hans
    // Müller|Ehepartner/in|03.05.1961", so that a single comparison covers the persons, their
    // relations, their dates of birth and their order.
    QStringList household() const {
        QStringList persons;
        auto* list = control<QTreeWidget>("haushalt");
        for (int index = 0; index < list->topLevelItemCount(); ++index) {
            const QTreeWidgetItem* item = list->topLevelItem(index);
            persons.append(QStringList{item->text(0), item->text(1), item->text(2)}.join(u'|'));
        }
        return persons;
    }
    // A real mouse click rather than a call of the button's slot: a disabled button ignores it,
    // which the tests of refused printing rely on.
    void press(const char* button) const {
        QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
    }
};

// The first eight parts of the file, where the dialog has them.
const QStringList ApplicantFields = {QStringLiteral("ed_name"),
                                     QStringLiteral("ed_vorname"),
                                     QStringLiteral("ed_geburtsdatum"),
                                     QStringLiteral("ed_strasse"),
                                     QStringLiteral("ed_ort"),
                                     QStringLiteral("ed_kasse"),
                                     QStringLiteral("ed_versichertennummer"),
                                     QStringLiteral("ed_iban")};

// Runs parallel to ApplicantFields, index by index: "AOK Rheinland" at index 5 belongs to ed_kasse
// at index 5. The order is also that of the lines in the file, so a change to one list has to be
// made in the other and in the expected bytes. The last entry, the IBAN, is left empty to show
// that an empty part still takes up its line.
const QStringList Erika = {QStringLiteral("Müller"),     QStringLiteral("Erika"),
                           QStringLiteral("12.08.1964"), QStringLiteral("Heidestraße 17"),
                           QStringLiteral("51147 Köln"), QStringLiteral("AOK Rheinland"),
                           QStringLiteral("A123456780"), QString()};

// Builds the file's form by hand, without ApplicantFile, so that a test can then damage it. A part
// becomes one Latin-1 line ended by CR LF, the last one included; an empty part gives a bare CR
// LF, which keeps the parts after it at their positions.
QByteArray applicantBytes(const QStringList& parts) {
    QByteArray bytes;
    for (const QString& part : parts) {
        bytes += part.toLatin1() + "\r\n";
    }
    return bytes;
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order declared
// here. A slot whose name ends in _data fills the table for the test of the same name without the
// ending, and that test then runs once per row; a renamed test needs its _data slot renamed with
// it.
class TestAntragDlg : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void workedHouseholdsLineByLine_data();
    void workedHouseholdsLineByLine();
    void outcomeFollowsTheYearsReceipts_data();
    void outcomeFollowsTheYearsReceipts();
    void yearsOfTheReceiptsAndTheCalculator();
    void requestByYearAndState_data();
    void requestByYearAndState();
    void householdAsTheCalculationCountsIt();
    void notesFromTheDateOfBirth();
    void printRefusedUntilTheInsurerHasWhatItNeeds();
    void textsFitTheDialog_data();
    void textsFitTheDialog();
    void withoutCalculationNothingToPrint_data();
    void withoutCalculationNothingToPrint();
    void keyboardReachesEveryControlInOrder();
    void applicantKeptForTheUserAlone();
    void unreadFileKeptAsBackup_data();
    void unreadFileKeptAsBackup();
    void pastedControlCharactersBecomeBlanks();
    void failedSaveKeepsTheDialogOpen();
    void cancelledOrFailedPrintChangesNothing();

private:
    // The day the tests apply on, unless one says otherwise: 2026 is the current year.
    FixedClock m_clock{QDate(2026, 11, 16)};
};

// Runs after every test function and after every row of a table, when the locals of the test are
// already destroyed. A dialog or box still visible by then was left behind and could take the
// focus from the next test, so it fails here, with the names of the windows in the message.
void TestAntragDlg::cleanup() {
    QVERIFY2(GuiTest::visibleWindows().isEmpty(), qPrintable(GuiTest::visibleWindows().join(u',')));
}

// The saved parts are, in order: own income, partner yes or no, partner's income, number of
// children, children's income, chronic illness yes or no, year, and benefit yes or no. The
// expected lines stop at the limit; the two lines on payments are the same for all rows in form
// and are added by the test.
void TestAntragDlg::workedHouseholdsLineByLine_data() {
    QTest::addColumn<QList<QByteArray>>("saved");
    QTest::addColumn<QStringList>("lines");

    // Without partner and children there are no lines for their income or allowances, and the sum
    // is also what counts: 2 % of 30,000 € is 600 €.
    QTest::newRow("2026 single, 30,000 €")
        << QList<QByteArray>{"30000", "0", "0", "0", "0", "0", "2026", "0"}
        << QStringList{QStringLiteral("Eigene Bruttoeinnahmen zum Lebensunterhalt | 30.000,00 €"),
                       QStringLiteral("Summe der Bruttoeinnahmen | 30.000,00 €"),
                       QStringLiteral("Maßgebliche Einnahmen | 30.000,00 €"),
                       QStringLiteral("Belastungsgrenze: 2 % davon | 600,00 €")};
    // 30,000 € + 10,000 € = 40,000 €, less 7,119 € for the partner and 2 × 9,756 € = 19,512 € for
    // the children, leaves 13,369 €. The illness lowers the rate to 1 %, so the limit is 133.69 €,
    // the figure that later tests build on.
    QTest::newRow("2026 couple, two children, chronic illness")
        << calculationOfFour("2026")
        << QStringList{
               QStringLiteral("Eigene Bruttoeinnahmen zum Lebensunterhalt | 30.000,00 €"),
               QStringLiteral("Bruttoeinnahmen des Ehepartners | 10.000,00 €"),
               QStringLiteral("Bruttoeinnahmen der Kinder | 0,00 €"),
               QStringLiteral("Summe der Bruttoeinnahmen | 40.000,00 €"),
               QStringLiteral("abzüglich Freibetrag für den Ehepartner | 7.119,00 €"),
               QStringLiteral("abzüglich Freibetrag für 2 Kinder (je 9.756 €) | 19.512,00 €"),
               QStringLiteral("Maßgebliche Einnahmen | 13.369,00 €"),
               QStringLiteral("Belastungsgrenze: 1 % davon (chronische Erkrankung) | "
                              "133,69 €")};
    // One child brings the singular "1 Kind" and a line for the children's income even where that
    // is 0, but no line for a partner. 20,000 € − 9,756 € = 10,244 €, of which 2 % is 204.88 €.
    QTest::newRow("2026 single parent, one child")
        << QList<QByteArray>{"20000", "0", "0", "1", "0", "0", "2026", "0"}
        << QStringList{QStringLiteral("Eigene Bruttoeinnahmen zum Lebensunterhalt | 20.000,00 €"),
                       QStringLiteral("Bruttoeinnahmen der Kinder | 0,00 €"),
                       QStringLiteral("Summe der Bruttoeinnahmen | 20.000,00 €"),
                       QStringLiteral("abzüglich Freibetrag für 1 Kind (je 9.756 €) | 9.756,00 €"),
                       QStringLiteral("Maßgebliche Einnahmen | 10.244,00 €"),
                       QStringLiteral("Belastungsgrenze: 2 % davon | 204,88 €")};
    // The year selects the allowances: 2025 has 6,741 € and 9,600 € where 2026 has 7,119 € and
    // 9,756 €. The children's income joins the sum, 45,000 € + 1,200 € = 46,200 €; less 6,741 €
    // and 28,800 € that leaves 10,659 €, and 2 % is 213.18 €.
    QTest::newRow("2025 couple, three children with income")
        << QList<QByteArray>{"45000", "1", "0", "3", "1200", "0", "2025", "0"}
        << QStringList{
               QStringLiteral("Eigene Bruttoeinnahmen zum Lebensunterhalt | 45.000,00 €"),
               QStringLiteral("Bruttoeinnahmen des Ehepartners | 0,00 €"),
               QStringLiteral("Bruttoeinnahmen der Kinder | 1.200,00 €"),
               QStringLiteral("Summe der Bruttoeinnahmen | 46.200,00 €"),
               QStringLiteral("abzüglich Freibetrag für den Ehepartner | 6.741,00 €"),
               QStringLiteral("abzüglich Freibetrag für 3 Kinder (je 9.600 €) | 28.800,00 €"),
               QStringLiteral("Maßgebliche Einnahmen | 10.659,00 €"),
               QStringLiteral("Belastungsgrenze: 2 % davon | 213,18 €")};
    // The last part, 1, marks the benefit. Incomes, partner and children are saved as well but
    // must not enter the calculation: the limit comes from the standard need alone, 12 × 563 € =
    // 6,756 €, of which 2 % is 135.12 €.
    QTest::newRow("2026 Bürgergeld household")
        << QList<QByteArray>{"30000", "1", "10000", "2", "0", "0", "2026", "1"}
        << QStringList{QStringLiteral("Regelbedarf der Stufe 1 (Bürgergeld, Grundsicherung, "
                                      "Sozialhilfe): 12 × 563 € | 6.756,00 €"),
                       QStringLiteral("Belastungsgrenze: 2 % davon | 135,12 €")};
    // Six parts, with neither year nor benefit, mean the 2004 rule. It grants 4,347 € for the
    // first dependant and 3,648 € for each further one, here 4,347 € + 2 × 3,648 € = 11,643 €. 1 %
    // of the remaining 28,357 € is 283.57 €, rounded down to 283 €.
    QTest::newRow("2004, whole euros")
        << QList<QByteArray>{"30000", "1", "10000", "2", "0", "1"}
        << QStringList{QStringLiteral("Eigene Bruttoeinnahmen zum Lebensunterhalt | 30.000,00 €"),
                       QStringLiteral("Bruttoeinnahmen des Ehepartners | 10.000,00 €"),
                       QStringLiteral("Bruttoeinnahmen der Kinder | 0,00 €"),
                       QStringLiteral("Summe der Bruttoeinnahmen | 40.000,00 €"),
                       QStringLiteral("abzüglich Freibeträge der Angehörigen (4.347 € für den "
                                      "ersten, je 3.648 € für jeden weiteren) | 11.643,00 €"),
                       QStringLiteral("Maßgebliche Einnahmen | 28.357,00 €"),
                       QStringLiteral("Belastungsgrenze: 1 % davon (chronische Erkrankung), auf "
                                      "volle Euro abgerundet | 283,00 €")};
    // The 2004 rule gives -140 €: nothing beyond what was paid is refunded, and nothing that
    // counts is less than nothing.
    QTest::newRow("2004, allowances above the income")
        << QList<QByteArray>{"1000", "0", "0", "2", "0", "0"}
        << QStringList{QStringLiteral("Eigene Bruttoeinnahmen zum Lebensunterhalt | 1.000,00 €"),
                       QStringLiteral("Bruttoeinnahmen der Kinder | 0,00 €"),
                       QStringLiteral("Summe der Bruttoeinnahmen | 1.000,00 €"),
                       QStringLiteral("abzüglich Freibeträge der Angehörigen (4.347 € für den "
                                      "ersten, je 3.648 € für jeden weiteren) | 7.995,00 €"),
                       QStringLiteral("Maßgebliche Einnahmen (die Freibeträge übersteigen die "
                                      "Einnahmen) | 0,00 €"),
                       QStringLiteral("Belastungsgrenze: 2 % davon, auf volle Euro abgerundet | "
                                      "0,00 €")};
}

// The households of the figures file, as the calculator saved them, without receipts.
void TestAntragDlg::workedHouseholdsLineByLine() {
    QFETCH(QList<QByteArray>, saved);
    QFETCH(QStringList, lines);

    // Declared before the dialog, so it is destroyed after it: whatever the dialog still does
    // while closing happens inside this directory.
    const WorkingDirectory directory;
    directory.write(CalculatorStateFile::FileName, stateFileBytes(saved));
    const Antrag antrag({});
    // The year is the seventh part, index 6. A row of six parts has none, and the dialog is then
    // expected to stand on 2004.
    const QString year =
        saved.size() > 6 ? QString::fromLatin1(saved.at(6)) : QStringLiteral("2004");
    QCOMPARE(antrag.control<QComboBox>("jahr")->currentText(), year);
    QStringList expected = lines;
    // Takes the amount from the last expected line: "Belastungsgrenze: 2 % davon | 600,00 €" gives
    // "600,00 €". As the dialog has no receipts here, the amount still missing equals the whole
    // limit, so the row need not state it again.
    const QString limit = lines.last().section(QStringLiteral(" | "), 1);
    // A limit of 0 is reached without any payment. The closing line then tells what was paid above
    // the limit, 0,00 €, instead of what is missing, and the result has a wording of its own.
    const bool none = limit == QStringLiteral("0,00 €");
    expected << QStringLiteral("Zuzahlungen %1 laut Aufstellung (0 Belege) | 0,00 €").arg(year)
             << (none ? QStringLiteral("Über der Belastungsgrenze gezahlt | 0,00 €")
                      : QStringLiteral("Bis zur Belastungsgrenze fehlen | ") + limit);
    QCOMPARE(antrag.lines(), expected);
    QCOMPARE(antrag.result(),
             none ? QStringLiteral("Die Belastungsgrenze beträgt 0,00 €: Es ist nichts zuzuzahlen")
                  : QStringLiteral("Bis zur Belastungsgrenze fehlen noch ") + limit);
}

// The household of four for 2026 serves all rows, so the limit stays at 133.69 € and the receipts
// alone decide the outcome: above it, exactly on it, and one cent short of it.
void TestAntragDlg::outcomeFollowsTheYearsReceipts_data() {
    QTest::addColumn<QList<Receipt>>("receipts");
    QTest::addColumn<QStringList>("paidLines");
    QTest::addColumn<QString>("result");
    // Before the limit is reached, printing waits for the choice of prepayment.
    QTest::addColumn<bool>("prepaymentOffered");

    // Rows that must not count for 2026: 500 € from the last day of 2025, and 50 € dated merely
    // "Januar". Either would lift the payments over the limit if it slipped in. The undated one is
    // not dropped in silence, but mentioned in the second line of the result.
    const QList<Receipt> others =
        feesOf(QStringLiteral("31.12.2025"), {QStringLiteral("500")}) +
        QList<Receipt>{{QStringLiteral("Januar"), QString(), QStringLiteral("50")}};
    // 100 € + 80 € + 50 € = 230 €, and 230 € − 133.69 € = 96.31 €. The year is written with two
    // digits here, "02.01.26", and has to be taken as 2026. The count of 3 receipts leaves out the
    // two others.
    QTest::newRow("above the limit")
        << feesOf(QStringLiteral("02.01.26"),
                  {QStringLiteral("100,00"), QStringLiteral("80"), QStringLiteral("50,00")}) +
               others
        << QStringList{QStringLiteral("Zuzahlungen 2026 laut Aufstellung (3 Belege) | 230,00 €"),
                       QStringLiteral("Über der Belastungsgrenze gezahlt | 96,31 €")}
        << QStringLiteral("Die Belastungsgrenze ist erreicht: 96,31 € wurden darüber hinaus "
                          "gezahlt\n1 Zeile ohne erkennbares Datum wird gesondert aufgeführt.")
        << false;
    // Paying exactly the limit already counts as reaching it, with 0,00 € beyond and printing
    // offered without a prepayment. No line about undated rows follows, as this row has none.
    QTest::newRow("exactly the limit")
        << feesOf(QStringLiteral("02.01.2026"), {QStringLiteral("133,69")})
        << QStringList{QStringLiteral("Zuzahlungen 2026 laut Aufstellung (1 Beleg) | 133,69 €"),
                       QStringLiteral("Über der Belastungsgrenze gezahlt | 0,00 €")}
        << QStringLiteral("Die Belastungsgrenze ist erreicht: 0,00 € wurden darüber hinaus "
                          "gezahlt")
        << false;
    // With 133.68 € one cent is missing, enough to turn the outcome round: printing is held back
    // and the prepayment offered. The shortfall of 0,01 € also shows that the sum is exact to the
    // cent.
    QTest::newRow("a cent below")
        << feesOf(QStringLiteral("02.01.2026"), {QStringLiteral("133,68")}) + others
        << QStringList{QStringLiteral("Zuzahlungen 2026 laut Aufstellung (1 Beleg) | 133,68 €"),
                       QStringLiteral("Bis zur Belastungsgrenze fehlen | 0,01 €")}
        << QStringLiteral("Bis zur Belastungsgrenze fehlen noch 0,01 €\n1 Zeile ohne erkennbares "
                          "Datum wird gesondert aufgeführt.")
        << true;
}

void TestAntragDlg::outcomeFollowsTheYearsReceipts() {
    QFETCH(QList<Receipt>, receipts);
    QFETCH(QStringList, paidLines);
    QFETCH(QString, result);
    QFETCH(bool, prepaymentOffered);

    const WorkingDirectory directory;
    directory.write(CalculatorStateFile::FileName, stateFileBytes(calculationOfFour("2026")));
    const Antrag antrag(receipts);
    // This household's calculation takes the first eight lines, from the own income at index 0 to
    // the limit at index 7; the two lines on payments start at index 8.
    QCOMPARE(antrag.lines().mid(8), paidLines);
    QCOMPARE(antrag.result(), result);
    auto* prepayment = antrag.control<QCheckBox>("vorauszahlung");
    QCOMPARE(prepayment->isEnabled(), prepaymentOffered);
    // For the current year the two are opposites: either the limit is reached and printing is open
    // at once, or it waits for the box. In a past year below its limit neither would be offered.
    QCOMPARE(antrag.printOffered(), !prepaymentOffered);
    if (prepaymentOffered) {
        // The first Space ticks the box and opens printing, the second takes the tick back.
        // Printing has to close again, since an application before the limit is reached makes
        // sense only together with the prepayment.
        prepayment->setFocus();
        QTest::keyClick(prepayment, Qt::Key_Space);
        QVERIFY(antrag.printOffered());
        QTest::keyClick(prepayment, Qt::Key_Space);
        QVERIFY(!antrag.printOffered());
    }
}

// The years that the dated rows use and the calculator's year; another year computes the same
// household by its own figures against its own receipts.
void TestAntragDlg::yearsOfTheReceiptsAndTheCalculator() {
    const WorkingDirectory directory;
    directory.write(CalculatorStateFile::FileName, stateFileBytes(calculationOfFour("2026")));
    // Four groups for four cases: 2025 has receipts, 2026 has receipts and is the calculator's
    // year too, 2003 must not appear in the list although it is a proper date, and "kein Datum"
    // yields no year.
    const QList<Receipt> receipts =
        feesOf(QStringLiteral("15.06.2025"), {QStringLiteral("20"), QStringLiteral("30")}) +
        feesOf(QStringLiteral("01.02.2026"), {QStringLiteral("10")}) +
        feesOf(QStringLiteral("01.02.2003"), {QStringLiteral("99")}) +
        feesOf(QStringLiteral("kein Datum"), {QStringLiteral("5")});
    const Antrag antrag(receipts);
    QCOMPARE(antrag.years(), (QStringList{QStringLiteral("2025"), QStringLiteral("2026")}));
    auto* year = antrag.control<QComboBox>("jahr");
    QCOMPARE(year->currentText(), QStringLiteral("2026"));

    // The list runs upwards in time and opens on the calculator's year, so one step up leads from
    // 2026 to 2025.
    year->setFocus();
    QTest::keyClick(year, Qt::Key_Up);
    QCOMPARE(year->currentText(), QStringLiteral("2025"));
    // 40,000 € less 6,741 € and 2 × 9,600 €, 1 %: 140,59 €.
    QCOMPARE(antrag.lines().at(4),
             QStringLiteral("abzüglich Freibetrag für den Ehepartner | 6.741,00 €"));
    // Index 7 is the limit, followed by the two payment lines. The year's own receipts, 20 € + 30
    // € = 50 €, are set against the limit of 140.59 €, which leaves 90.59 €; the 10 € of 2026 have
    // dropped out.
    QCOMPARE(antrag.lines().mid(7),
             (QStringList{QStringLiteral("Belastungsgrenze: 1 % davon (chronische Erkrankung) | "
                                         "140,59 €"),
                          QStringLiteral("Zuzahlungen 2025 laut Aufstellung (2 Belege) | 50,00 €"),
                          QStringLiteral("Bis zur Belastungsgrenze fehlen | 90,59 €")}));
}

// The fixed date makes 2026 the current year and 2025 a past one. Both flags false means there is
// nothing to apply for; prepayment without printable means printing opens once the box is ticked.
void TestAntragDlg::requestByYearAndState_data() {
    QTest::addColumn<QByteArray>("year");
    QTest::addColumn<QByteArray>("ownIncome");
    QTest::addColumn<QStringList>("fees");
    QTest::addColumn<QString>("request");
    // Before the limit is reached, printing waits for the choice of prepayment.
    QTest::addColumn<bool>("prepayment");
    QTest::addColumn<bool>("printable");

    // 2025: 40,000 € less 6,741 € and 2 × 9,600 €, 1 %: 140,59 €; 2026: 133,69 €.
    QTest::newRow("a past year above its limit: the refund alone")
        << QByteArray("2025") << QByteArray("30000")
        << QStringList{QStringLiteral("120"), QStringLiteral("80")}
        << QStringLiteral("Beantragt wird die Erstattung von 59,41 €, die 2025 über der "
                          "Belastungsgrenze gezahlt wurden.")
        << false << true;
    // 100 € stay below the 140.59 €, so there is nothing to refund, and an exemption for a year
    // that is over cannot be bought in advance. The box stays disabled too, so no choice in the
    // dialog could open printing for this year.
    QTest::newRow("a past year below its limit: nothing, not even a prepayment")
        << QByteArray("2025") << QByteArray("30000") << QStringList{QStringLiteral("100")}
        << QStringLiteral("Für 2025 ist nichts zu beantragen: Die Zuzahlungen liegen nicht über "
                          "der Belastungsgrenze.")
        << false << false;
    // While the year still runs, a reached limit brings two things: the exemption for its
    // remaining months and the refund, 150 € − 133.69 € = 16.31 €.
    QTest::newRow("the current year above its limit")
        << QByteArray("2026") << QByteArray("30000") << QStringList{QStringLiteral("150")}
        << QStringLiteral("Beantragt wird die Befreiung für den Rest des Jahres 2026 und die "
                          "Erstattung von 16,31 €.")
        << false << true;
    // 60 € + 50 € = 110 € are paid, so 133.69 € − 110 € = 23.69 € remain to be paid in advance.
    // The sentence names both figures, so that the user can follow the rest.
    QTest::newRow("the current year below its limit: the rest in advance")
        << QByteArray("2026") << QByteArray("30000")
        << QStringList{QStringLiteral("60"), QStringLiteral("50")}
        << QStringLiteral("Beantragt wird die Befreiung für 2026 im Voraus gegen Vorauszahlung "
                          "des Rests von 23,69 € (Belastungsgrenze 133,69 € abzüglich 110,00 € "
                          "laut Belegen).")
        << true << false;
    // With nothing paid the rest is the whole limit. The sentence then names the limit alone
    // instead of subtracting 0,00 €.
    QTest::newRow("the current year without receipts: the whole limit in advance")
        << QByteArray("2026") << QByteArray("30000") << QStringList()
        << QStringLiteral("Beantragt wird die Befreiung für 2026 im Voraus gegen Vorauszahlung "
                          "der Belastungsgrenze von 133,69 €.")
        << true << false;
    // 10,000 € less 7,119 € and 2 × 9,756 €: nothing counts.
    QTest::newRow("the current year with a limit of 0: the exemption at once")
        << QByteArray("2026") << QByteArray("10000") << QStringList{QStringLiteral("45")}
        << QStringLiteral("Die Belastungsgrenze beträgt 0,00 €. Beantragt wird die sofortige "
                          "Befreiung für 2026 und die Erstattung von 45,00 €.")
        << false << true;
}

// The request the dialog will print, said before printing, by the year chosen against the
// clock's and by the year's receipts; a limit of 0 says so and asks for the exemption at once.
void TestAntragDlg::requestByYearAndState() {
    QFETCH(QByteArray, year);
    QFETCH(QByteArray, ownIncome);
    QFETCH(QStringList, fees);
    QFETCH(QString, request);
    QFETCH(bool, prepayment);
    QFETCH(bool, printable);

    const WorkingDirectory directory;
    QList<QByteArray> saved = calculationOfFour(year);
    // Replaces the own income and keeps the other parts of the household, the partner's 10,000 €
    // among them. For the row with a limit of 0 that makes 10,000 € + 10,000 € = 20,000 € against
    // allowances of 7,119 € + 19,512 € = 26,631 €.
    saved[0] = ownIncome;
    directory.write(CalculatorStateFile::FileName, stateFileBytes(saved));
    // The 999 € of 2024 belong to no year tested here. Were they counted, a row below its limit
    // would turn into one with a refund.
    const Antrag antrag(feesOf(QStringLiteral("02.03.") + QString::fromLatin1(year), fees) +
                        feesOf(QStringLiteral("02.03.2024"), {QStringLiteral("999")}));
    QCOMPARE(antrag.request(), request);
    auto* box = antrag.control<QCheckBox>("vorauszahlung");
    QCOMPARE(box->isEnabled(), prepayment);
    QCOMPARE(antrag.printOffered(), printable);
    if (prepayment) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
        QVERIFY(antrag.printOffered());
    }
}

// The persons the calculation counts, each as entered: a partner's relation is the user's to
// choose, a child's insurer is the applicant's unless another is named, and what is changed is
// kept in the applicant's file.
void TestAntragDlg::householdAsTheCalculationCountsIt() {
    const WorkingDirectory directory;
    directory.write(CalculatorStateFile::FileName, stateFileBytes(calculationOfFour("2026")));
    ApplicantFile::save(householdOfFour(), ApplicantFile::FileName);
    // The bytes as ApplicantFile writes them, kept for the second half of the test, where opening
    // and closing the dialog must leave exactly these in place.
    const QByteArray saved = directory.read(ApplicantFile::FileName);
    {
        const Antrag antrag({});
        QCOMPARE(antrag.household(),
                 (QStringList{QStringLiteral("Erika Müller|Antragsteller/in|12.08.1964"),
                              QStringLiteral("Hans Müller|Ehepartner/in|03.05.1961"),
                              QStringLiteral("Lena Müller|Kind|14.02.2010"),
                              QStringLiteral("Tim Müller|Kind|30.09.2013")}));
        // Row 1 of the list is members[0] of the file, because row 0 is the applicant, who is not
        // among the members. With partner and children all counted, the edits to rows 1 and 3
        // therefore end up in members[0] and members[2].
        antrag.choosePerson(1);
        QCOMPARE(antrag.control<QLineEdit>("ed_person_vorname")->text(), QStringLiteral("Hans"));
        QCOMPARE(antrag.control<QLineEdit>("ed_person_kasse")->text(),
                 QStringLiteral("Techniker Krankenkasse"));
        auto* relation = antrag.control<QComboBox>("person_verhaeltnis");
        QVERIFY(relation->isEnabled());
        relation->setFocus();
        QTest::keyClick(relation, Qt::Key_Down);
        QCOMPARE(relation->currentText(), QStringLiteral("eingetragene/r Lebenspartner/in"));
        // Neither "Antragsteller/in" nor "Kind" is the partner's to choose.
        QTest::keyClick(relation, Qt::Key_Down);
        QCOMPARE(relation->currentText(), QStringLiteral("eingetragene/r Lebenspartner/in"));

        antrag.choosePerson(3);
        // The field itself stays empty and the applicant's insurer shows just as its placeholder.
        // A copy in the field would be saved as the child's own insurer and would no longer follow
        // a change of the applicant's.
        QCOMPARE(antrag.control<QLineEdit>("ed_person_kasse")->text(), QString());
        QCOMPARE(antrag.control<QLineEdit>("ed_person_kasse")->placeholderText(),
                 QStringLiteral("AOK Rheinland/Hamburg"));
        // A child's relation is fixed, so its list is locked. The proof of illness stays locked as
        // well until the illness is ticked, which the next steps do.
        QVERIFY(!relation->isEnabled());
        QVERIFY(!antrag.control("person_nachweis")->isEnabled());
        antrag.type("ed_person_vorname", QStringLiteral("Timo"));
        auto* ill = antrag.control<QCheckBox>("person_chronisch");
        ill->setFocus();
        QTest::keyClick(ill, Qt::Key_Space);
        auto* proof = antrag.control<QComboBox>("person_nachweis");
        QVERIFY(proof->isEnabled());
        proof->setFocus();
        // One step down in the list chooses the proof that the file later has to show as
        // CareGrade.
        QTest::keyClick(proof, Qt::Key_Down);
        QCOMPARE(antrag.household().at(3), QStringLiteral("Timo Müller|Kind|30.09.2013"));

        // The applicant's parts on the household's page are those of the applicant's page.
        antrag.choosePerson(0);
        // The applicant's date of birth has a field on two pages. It is typed on the household's
        // page and read on the applicant's, so the two must agree before anything is saved.
        antrag.type("ed_person_geburtsdatum", QStringLiteral("13.08.1964"));
        antrag.showPageOf(antrag.control("ed_geburtsdatum"));
        QCOMPARE(antrag.control<QLineEdit>("ed_geburtsdatum")->text(),
                 QStringLiteral("13.08.1964"));
        antrag.press("btnSchliessen");
    }
    // The expected file is the household as it was saved, with just the four edits made above.
    // Comparing the whole structure also shows that nobody else's data changed on the way.
    Applicant expected = householdOfFour();
    expected.birthDate = QStringLiteral("13.08.1964");
    expected.members[0].relation = HouseholdMember::Relation::RegisteredPartner;
    expected.members[2].firstName = QStringLiteral("Timo");
    expected.members[2].chronic = HouseholdMember::Chronic::CareGrade;
    Applicant read;
    QCOMPARE(ApplicantFile::restore(read, ApplicantFile::FileName), FileRead::Whole);
    QVERIFY(read == expected);

    // Alone with one child, by the calculation: the partner and the second child stay in the
    // file, unnamed, and nothing is written while nothing changes.
    ApplicantFile::save(householdOfFour(), ApplicantFile::FileName);
    directory.write(CalculatorStateFile::FileName,
                    stateFileBytes({"30000", "0", "0", "1", "0", "1", "2026", "0"}));
    {
        const Antrag antrag({});
        QCOMPARE(antrag.household(),
                 (QStringList{QStringLiteral("Erika Müller|Antragsteller/in|12.08.1964"),
                              QStringLiteral("Lena Müller|Kind|14.02.2010")}));
        // Choosing a person fills the fields below the list from the program's side. This must not
        // pass for an edit, or closing would write the file again.
        antrag.choosePerson(1);
        antrag.press("btnSchliessen");
    }
    // Byte for byte the first file: Hans and Tim, whom this calculation does not count, are still
    // in it with their data, although the dialog did not list them.
    QCOMPARE(directory.read(ApplicantFile::FileName), saved);
}

// What the date of birth points out, not decided: the counselling that the 1 % may take, and a
// child over 18; and a person named ill where the calculation has 2 %.
void TestAntragDlg::notesFromTheDateOfBirth() {
    const WorkingDirectory directory;
    directory.write(CalculatorStateFile::FileName,
                    stateFileBytes({"30000", "1", "10000", "2", "0", "0", "2026", "0"}));
    Applicant applicant = householdOfFour();
    // Turns Tim, born in 2013, into a grown-up child: 2026 − 2007 = 19. The saved calculation has
    // no chronic illness and therefore the rate of 2 %, which the ticked box is to contradict.
    applicant.members[2].birthDate = QStringLiteral("01.01.2007");
    ApplicantFile::save(applicant, ApplicantFile::FileName);
    const Antrag antrag({});
    auto* notes = antrag.control<QLabel>("lblHinweis");
    antrag.choosePerson(0);
    QCOMPARE(notes->text(), QString());
    auto* ill = antrag.control<QCheckBox>("person_chronisch");
    ill->setFocus();
    QTest::keyClick(ill, Qt::Key_Space);
    QVERIFY2(notes->text().startsWith(QStringLiteral("Die Berechnung rechnet mit 2 %")),
             qPrintable(notes->text()));
    QVERIFY(notes->text().contains(QStringLiteral("Männer, geboren nach dem 1. April 1962")));
    // The note belongs to the person chosen, not to the household: Erika remains marked as ill,
    // yet with Hans chosen the label is empty again.
    antrag.choosePerson(1);
    QCOMPARE(notes->text(), QString());
    antrag.choosePerson(3);
    QCOMPARE(notes->text(), QStringLiteral("2026 wird 19 Jahre alt: Ein Kind ab 18 zählt nur "
                                           "mit, solange es familienversichert ist."));
}

// A part missing or wrong is named at its field, the dialog shows it, nothing is printed; each
// mended part loses its mark at once, and once all are there the application prints.
void TestAntragDlg::printRefusedUntilTheInsurerHasWhatItNeeds() {
    const WorkingDirectory directory;
    directory.write(CalculatorStateFile::FileName, stateFileBytes(calculationOfFour("2026")));
    // Four faults on three pages: a postcode of four digits, an IBAN with wrong check digits, a
    // partner without insurance number, and a 31 February as Tim's date of birth. The receipt of
    // 200 € lies above the limit of 133.69 €, so printing is offered and the check of the data
    // alone holds it back.
    Applicant applicant = householdOfFour();
    applicant.insurerPlace = QStringLiteral("4021 Düsseldorf");
    applicant.iban = QStringLiteral("DE03120300000000202051");
    applicant.members[0].insuranceNumber.clear();
    applicant.members[2].birthDate = QStringLiteral("31.02.2013");
    ApplicantFile::save(applicant, ApplicantFile::FileName);
    RecordingPrinters printers;
    const Antrag antrag(feesOf(QStringLiteral("01.02.2026"), {QStringLiteral("200")}));
    auto* pages = antrag.control<QTabWidget>("seiten");
    auto* summary = antrag.control<QLabel>("lblPruefung");
    // Faults are not held against the user on opening; the summary stays empty until printing is
    // tried.
    QCOMPARE(summary->text(), QString());

    antrag.press("btnDrucken");
    // No print dialog was asked for, so the data is checked before the user is bothered with
    // choosing a printer.
    QVERIFY(printers.dialogParents.isEmpty());
    const QString postcode = QStringLiteral("Die Postleitzahl muss aus fünf Ziffern bestehen, "
                                            "gefolgt vom Ort (etwa „20095 Hamburg“).");
    QCOMPARE(summary->text(),
             QStringLiteral("Nicht gedruckt, rot markiert ist, was fehlt oder nicht stimmt. "
                            "Krankenkasse: ") +
                 postcode + QStringLiteral(" Dazu 3 weitere Angaben."));
    // The page with the first fault named, the insurer's at index 2, comes to the front by itself
    // with the focus in the field to mend.
    QCOMPARE(pages->currentIndex(), 2);
    QCOMPARE(QApplication::focusWidget(), antrag.control("ed_kasse_ort"));
    QCOMPARE(antrag.control("ed_kasse_ort")->toolTip(), postcode);
    // The marks are exact: the insurer's name, right beside the faulty place, carries none.
    QCOMPARE(antrag.control("ed_kasse")->toolTip(), QString());
    QCOMPARE(antrag.control("ed_iban")->toolTip(),
             QStringLiteral("Die IBAN ist ungültig: Ländercode, Prüfziffern oder Länge stimmen "
                            "nicht."));
    antrag.choosePerson(1);
    QCOMPARE(antrag.control("ed_person_versichertennummer")->toolTip(),
             QStringLiteral("Bitte die Versichertennummer eintragen (sie steht auf der "
                            "Gesundheitskarte)."));
    QCOMPARE(antrag.control("ed_person_geburtsdatum")->toolTip(), QString());
    // The pointer is used again at the end, after several edits. This relies on the list keeping
    // its items and updating them, not building them anew, when a field changes.
    const QTreeWidgetItem* tim = antrag.control<QTreeWidget>("haushalt")->topLevelItem(3);
    QCOMPARE(tim->toolTip(0), QStringLiteral("Das Geburtsdatum ist kein Kalendertag: bitte als "
                                             "TT.MM.JJJJ eintragen."));

    // The summary is worked out again as the field is mended, without another press of the button.
    // Of four faults three are left, one named and "Dazu 2 weitere".
    antrag.type("ed_kasse_ort", QStringLiteral("40213 Düsseldorf"));
    QCOMPARE(antrag.control("ed_kasse_ort")->toolTip(), QString());
    QVERIFY(summary->text().endsWith(QStringLiteral(" Dazu 2 weitere Angaben.")));
    // The IBAN is typed in groups with blanks, as it is printed on cards, and has to be accepted
    // in this form.
    antrag.type("ed_iban", QStringLiteral("DE02 1203 0000 0000 2020 51"));
    antrag.choosePerson(1);
    antrag.type("ed_person_versichertennummer", QStringLiteral("H987654321"));
    QCOMPARE(summary->text(),
             QStringLiteral("Nicht gedruckt, rot markiert ist, was fehlt oder nicht stimmt. "
                            "Haushalt Tim: Das Geburtsdatum ist kein Kalendertag: bitte als "
                            "TT.MM.JJJJ eintragen."));
    // Mends the last fault. The summary, by now naming Tim alone and without "Dazu", becomes
    // empty, and the mark on his row in the list goes as well.
    antrag.choosePerson(3);
    antrag.type("ed_person_geburtsdatum", QStringLiteral("28.02.2013"));
    QCOMPARE(summary->text(), QString());
    QCOMPARE(tim->toolTip(0), QString());

    antrag.press("btnDrucken");
    QCOMPARE(printers.dialogParents.size(), 1);
    // The printed file is opened and read again, so a print that left no readable PDF would not
    // pass.
    QVERIFY(PdfReadBack::of(printers.pdfPath()).failure.isEmpty());
}

// The three forms of the calculation bring different texts: the long line on the standard need for
// the benefit, the eight lines of the household of four, and the 2004 rule with its long line on
// allowances.
void TestAntragDlg::textsFitTheDialog_data() {
    QTest::addColumn<QList<QByteArray>>("saved");
    QTest::newRow("Bürgergeld") << QList<QByteArray>{"0", "1", "0", "2", "0", "1", "2026", "1"};
    QTest::newRow("the household of four") << calculationOfFour("2026");
    QTest::newRow("2004") << QList<QByteArray>{"30000", "1", "10000", "2", "0", "1"};
}

// Every text the dialog shows is there whole in the size it has: a label's lines within its
// height, a box's caption and every choice of a list within their width, each line of the
// calculation and of the household within its column or wrapped into its row.
void TestAntragDlg::textsFitTheDialog() {
    QFETCH(QList<QByteArray>, saved);

    const WorkingDirectory directory;
    directory.write(CalculatorStateFile::FileName, stateFileBytes(saved));
    // The longest notes: Erika's counselling, and Tim over 18.
    Applicant applicant = householdOfFour();
    // Tim, born in 2005, becomes 21 in 2026 and so gets the note on children over 18. The receipt
    // dated "irgendwann" adds the second line to the result, which makes that label taller too.
    applicant.chronic = HouseholdMember::Chronic::CareGrade;
    applicant.members[2].birthDate = QStringLiteral("30.09.2005");
    ApplicantFile::save(applicant, ApplicantFile::FileName);
    Antrag antrag(feesOf(QStringLiteral("01.02.2026"), {QStringLiteral("10")}) +
                  feesOf(QStringLiteral("irgendwann"), {QStringLiteral("5")}));
    auto* pages = antrag.control<QTabWidget>("seiten");
    // Collects what does not fit instead of stopping at the first, so that one run shows the whole
    // extent after a change of texts, font or layout.
    QStringList cut;
    // Each page, the household's with each of its persons.
    const QList<std::pair<int, int>> views{{0, 0}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {2, 0}};
    for (const auto& [page, person] : views) {
        pages->setCurrentIndex(page);
        antrag.choosePerson(person);
        // choosePerson() brings the household's page to the front in order to click there. Without
        // going back, the views of pages 0 and 2 would measure the household's page again.
        pages->setCurrentIndex(page);
        for (const QLabel* label : antrag.dialog.findChildren<QLabel*>()) {
            // Lays the text out in the label's real width with word wrap and takes the height this
            // needs. The mnemonic flag keeps an ampersand that marks a shortcut letter from being
            // measured as a character of its own.
            const QRect needed = label->fontMetrics().boundingRect(
                label->contentsRect(), Qt::TextWordWrap | Qt::TextShowMnemonic, label->text());
            if (label->isVisible() && needed.height() > label->contentsRect().height()) {
                cut.append(QStringLiteral("%1 %2 of %3")
                               .arg(label->objectName())
                               .arg(needed.height())
                               .arg(label->contentsRect().height()));
            }
        }
        for (const QCheckBox* box : antrag.dialog.findChildren<QCheckBox*>()) {
            if (box->isVisible() && box->sizeHint().width() > box->width()) {
                cut.append(box->objectName());
            }
        }
        for (const QComboBox* combo : antrag.dialog.findChildren<QComboBox*>()) {
            // The room for a choice is the edit field of the box, without frame and arrow. It
            // depends on the style in use, so the style is asked, with an option that initFrom()
            // has filled with the widget's size and state.
            QStyleOptionComboBox option;
            option.initFrom(combo);
            const int room = combo->style()
                                 ->subControlRect(QStyle::CC_ComboBox, &option,
                                                  QStyle::SC_ComboBoxEditField, combo)
                                 .width();
            // Goes through all choices, not just the current one, since a long text further down
            // the list would otherwise be cut only once the user picks it.
            for (int item = 0; item < combo->count(); ++item) {
                if (combo->isVisible() &&
                    combo->fontMetrics().horizontalAdvance(combo->itemText(item)) > room) {
                    cut.append(combo->objectName() + u' ' + combo->itemText(item));
                }
            }
        }
        for (const QTreeWidget* tree : antrag.dialog.findChildren<QTreeWidget*>()) {
            for (int index = 0; tree->isVisible() && index < tree->topLevelItemCount(); ++index) {
                const QTreeWidgetItem* item = tree->topLevelItem(index);
                for (int column = 0; column < tree->columnCount(); ++column) {
                    const QRect cell = tree->visualRect(tree->indexFromItem(item, column));
                    // An item may carry a font of its own, such as a bold one, which runs wider
                    // than the tree's; the role is invalid where none is set, and the tree's font
                    // then applies.
                    const QVariant font = item->data(column, Qt::FontRole);
                    const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : tree->font());
                    // 6 pixels are set aside for the cell's margins, and the height of 10,000 is
                    // merely large enough not to limit the wrapping. A text in a cell 100 wide is
                    // thus laid out in 94 and may take as many lines as it needs.
                    const QRect needed = metrics.boundingRect(QRect(0, 0, cell.width() - 6, 10'000),
                                                              Qt::TextWordWrap, item->text(column));
                    // The height catches rows too low for their wrapped text, the width a single
                    // word too long to be wrapped. In a cell 20 high, a text that wraps to 30 is
                    // reported with both sizes.
                    if (needed.width() > cell.width() - 6 || needed.height() > cell.height()) {
                        cut.append(tree->objectName() + u' ' + item->text(column) +
                                   QStringLiteral(" %1x%2 %3x%4")
                                       .arg(cell.width())
                                       .arg(cell.height())
                                       .arg(needed.width())
                                       .arg(needed.height()));
                    }
                }
            }
        }
    }
    // A label outside the pages shows in all six views, so the same finding could otherwise appear
    // six times.
    cut.removeDuplicates();
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
}

// Three ways of having no calculation: no file, a file with a ninth part after the eight of a
// valid one, and a file whose income is the word "viel". The second would calculate from its first
// eight parts, but a file not read whole is not to be used for an application.
void TestAntragDlg::withoutCalculationNothingToPrint_data() {
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("no calculation") << QByteArray();
    QTest::newRow("not read whole")
        << stateFileBytes(calculationOfFour("2026") + QList<QByteArray>{"neu"});
    QTest::newRow("inputs that do not calculate")
        << stateFileBytes({"viel", "0", "0", "0", "0", "0", "2026", "0"});
}

void TestAntragDlg::withoutCalculationNothingToPrint() {
    QFETCH(QByteArray, saved);

    const WorkingDirectory directory;
    // An empty row stands for no file at all, which is not the same as a file without content, so
    // nothing is written.
    if (!saved.isEmpty()) {
        directory.write(CalculatorStateFile::FileName, saved);
    }
    RecordingPrinters printers;
    const Antrag antrag(feesOf(QStringLiteral("01.02.2026"), {QStringLiteral("10")}));
    QCOMPARE(antrag.result(), QStringLiteral("Bitte zuerst die Belastungsgrenze berechnen."));
    QCOMPARE(antrag.lines(), QStringList());
    QVERIFY(!antrag.printOffered());
    // The prepayment is locked too. There is no limit to pay up to, and ticking the box would
    // otherwise open printing.
    QVERIFY(!antrag.control<QCheckBox>("vorauszahlung")->isEnabled());
    antrag.press("btnDrucken");
    QVERIFY(printers.dialogParents.isEmpty());
    // The applicant's data can still be entered.
    QVERIFY(antrag.control<QLineEdit>("ed_name")->isEnabled());
}

// Tab from the year through the calculation, the choice and the applicant's fields to the
// buttons; each field is also reached by the letter of its label.
void TestAntragDlg::keyboardReachesEveryControlInOrder() {
    const WorkingDirectory directory;
    directory.write(CalculatorStateFile::FileName, stateFileBytes(calculationOfFour("2026")));
    // Below the limit and with prepayment chosen, so that every control takes the focus.
    Antrag antrag(feesOf(QStringLiteral("01.02.2026"), {QStringLiteral("10")}));
    // QApplication::focusWidget() gives nothing while no window of the program is active, so the
    // walk with Tab cannot begin before the dialog is.
    QVERIFY(GuiTest::waitUntilActive(&antrag.dialog));
    antrag.control("vorauszahlung")->setFocus();
    QTest::keyClick(antrag.control("vorauszahlung"), Qt::Key_Space);

    antrag.control("jahr")->setFocus();
    QStringList order{QStringLiteral("jahr")};
    // 14 steps after the first control give the 15 names expected. The key goes to whatever has
    // the focus at that moment, so a control that swallowed Tab would show up as a repeated name.
    for (int step = 0; step < 14; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order.append(QApplication::focusWidget()->objectName());
    }
    // The notice's fields only on a benefit.
    const QStringList expected{QStringLiteral("jahr"),
                               QStringLiteral("berechnung"),
                               QStringLiteral("vorauszahlung"),
                               QStringLiteral("qt_tabwidget_tabbar"),
                               QStringLiteral("ed_name"),
                               QStringLiteral("ed_vorname"),
                               QStringLiteral("ed_geburtsdatum"),
                               QStringLiteral("ed_strasse"),
                               QStringLiteral("ed_ort"),
                               QStringLiteral("ed_telefon"),
                               QStringLiteral("ed_versichertennummer"),
                               QStringLiteral("ed_iban"),
                               QStringLiteral("ed_kontoinhaber"),
                               QStringLiteral("btnDrucken"),
                               QStringLiteral("btnSchliessen")};
    QCOMPARE(order, expected);

    // A page by the letter of its tab, then a field by the letter of its label on that page.
    auto* pages = antrag.control<QTabWidget>("seiten");
    // The letter of the tab, the page it must open, the letter of the label and the field it must
    // reach. N stands twice and leads to ed_kasse on page 2 but to ed_name on page 0: a letter
    // needs to be unique just among the controls visible together.
    const QList<std::tuple<Qt::Key, int, Qt::Key, const char*>> keys = {
        {Qt::Key_K, 2, Qt::Key_N, "ed_kasse"},
        {Qt::Key_H, 1, Qt::Key_U, "ed_person_versichertennummer"},
        {Qt::Key_H, 1, Qt::Key_C, "person_chronisch"},
        {Qt::Key_T, 0, Qt::Key_N, "ed_name"},
        {Qt::Key_T, 0, Qt::Key_A, "vorauszahlung"}};
    for (const auto& [tab, page, key, name] : keys) {
        QTest::keyClick(&antrag.dialog, tab, Qt::AltModifier);
        QCOMPARE(pages->currentIndex(), page);
        QTest::keyClick(&antrag.dialog, key, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(name));
    }
}

// Typed once, kept across openings in antrag.obm, which only the user may read; an unchanged
// closing writes nothing.
void TestAntragDlg::applicantKeptForTheUserAlone() {
    const WorkingDirectory directory;
    // With this mask a file created in the ordinary way would be readable by everyone, mode 0644.
    // The 0600 checked below can then come from the program alone and not from a stricter mask of
    // the account that runs the test.
    const mode_t previous = umask(022);
    {
        const Antrag antrag({});
        for (int field = 0; field < ApplicantFields.size(); ++field) {
            antrag.type(qPrintable(ApplicantFields.at(field)), Erika.at(field));
        }
        antrag.press("btnSchliessen");
        QVERIFY(!antrag.dialog.isVisible());
    }
    umask(previous);
    // Latin-1, with ü as FC and ß as DF. The literal is split after DF because the following "e"
    // is a hexadecimal digit too and would be drawn into the escape. The eighth line is the empty
    // IBAN; the empty parts after it are not written.
    QCOMPARE(directory.read(ApplicantFile::FileName),
             QByteArray("M\xFCller\r\nErika\r\n12.08.1964\r\nHeidestra\xDF"
                        "e 17\r\n51147 K\xF6ln\r\nAOK Rheinland\r\nA123456780\r\n\r\n"));
    struct stat status {};
    QCOMPARE(::stat(qPrintable(directory.filePath(ApplicantFile::FileName)), &status), 0);
    // Masks out the bits for the type of file, which st_mode holds along with the permissions.
    QCOMPARE(status.st_mode & 0777, mode_t(0600));

    RecordingMessageDialogs boxes;
    const Antrag again({});
    for (int field = 0; field < ApplicantFields.size(); ++field) {
        QCOMPARE(again.control<QLineEdit>(qPrintable(ApplicantFields.at(field)))->text(),
                 Erika.at(field));
    }
    // A save would be refused now.
    directory.writeProtect(QString());
    {
        // Permissions do not hold back the superuser, so the rights are given up while the dialog
        // closes. An attempt to save would now fail and show an error; the empty list of errors
        // below therefore proves that none was made.
        const Unprivileged unprivileged;
        again.press("btnSchliessen");
    }
    QVERIFY(!again.dialog.isVisible());
    QCOMPARE(boxes.errorTexts(), QStringList());
}

// An empty olderBackup means there is none, and shift is the sentence the notice gains when there
// is one. The files are damaged copies of a good one, with one deviation each.
void TestAntragDlg::unreadFileKeptAsBackup_data() {
    QTest::addColumn<QByteArray>("unread");
    QTest::addColumn<QByteArray>("olderBackup");
    QTest::addColumn<QString>("shift");
    // What the dialog shows of the insurer's line: the lines after a cut or an LF stay in place.
    QTest::addColumn<QString>("insurer");

    // The parts of this version, without members, and one more.
    const QByteArray laterVersion = applicantBytes(Erika) + QByteArray("\r\n").repeated(7) +
                                    "0\r\nZeile einer neueren Fassung\r\n";
    const QString aok = QStringLiteral("AOK Rheinland");
    QTest::newRow("a line after the last member")
        << laterVersion << QByteArray() << QString() << aok;
    QTest::newRow("an older backup moves on")
        << laterVersion << QByteArray("alt\r\n")
        << QStringLiteral(" Die bisherige Sicherung antrag.obm.bak wird dabei zu antrag.obm.bak.1.")
        << aok;
    // 40,000 characters are more than the 32,767 that a QLineEdit holds by default, so the field
    // would cut the name and a save would lose the rest.
    QStringList longName = Erika;
    longName[0] = QString(40'000, u'M');
    QTest::newRow("a line longer than a field holds")
        << applicantBytes(longName) << QByteArray() << QString() << aok;
    // A lone LF does not end a line, so street and town form a single line and the ones after it
    // move up by one: the insurer's field shows the insurance number, which stood one line below.
    // The file keeps its bytes all the same.
    QByteArray lineFeed = applicantBytes(Erika);
    lineFeed.replace("17\r\n", "17\n");
    QTest::newRow("an LF for a line end")
        << lineFeed << QByteArray() << QString() << QStringLiteral("A123456780");
    QByteArray control = applicantBytes(Erika);
    control.replace("Erika", "Er\x01ka");
    QTest::newRow("a control character") << control << QByteArray() << QString() << aok;
}

// What the dialog cannot hold as the file has it stays in the file while nothing is changed, and
// is kept as antrag.obm.bak by the first save after the dialog said so, as for the program's
// other files.
void TestAntragDlg::unreadFileKeptAsBackup() {
    QFETCH(QByteArray, unread);
    QFETCH(QByteArray, olderBackup);
    QFETCH(QString, shift);
    QFETCH(QString, insurer);

    const WorkingDirectory directory;
    const QString backup = ApplicantFile::FileName + QStringLiteral(".bak");
    directory.write(ApplicantFile::FileName, unread);
    if (!olderBackup.isEmpty()) {
        directory.write(backup, olderBackup);
    }
    const QString notice = QStringLiteral("Die Datei antrag.obm konnte nicht vollständig gelesen "
                                          "werden. Solange Sie nichts ändern, bleibt sie, wie sie "
                                          "ist; sonst wird sie als antrag.obm.bak aufbewahrt, "
                                          "bevor die Angaben gespeichert werden.") +
                           shift;
    RecordingMessageDialogs boxes;
    {
        const Antrag antrag({});
        QCOMPARE(boxes.errorTexts(), QStringList{notice});
        QCOMPARE(antrag.control<QLineEdit>("ed_kasse")->text(), insurer);
        antrag.press("btnSchliessen");
        QVERIFY(!antrag.dialog.isVisible());
    }
    QCOMPARE(directory.read(ApplicantFile::FileName), unread);
    QCOMPARE(directory.read(backup), olderBackup);
    {
        // The notice comes again, as the file is still the unread one, which makes two of the same
        // text. Now a single field is changed, and the save moves the files on: the older backup
        // to .bak.1, the unread file to .bak, and a new file in its place.
        const Antrag antrag({});
        QCOMPARE(boxes.errorTexts(), QStringList(2, notice));
        antrag.type("ed_kasse", QStringLiteral("TK"));
        antrag.press("btnSchliessen");
    }
    QCOMPARE(directory.read(backup), unread);
    if (!olderBackup.isEmpty()) {
        QCOMPARE(directory.read(ApplicantFile::FileName + QStringLiteral(".bak.1")), olderBackup);
    }
    // Looks for the new value as a line of its own, between two CR LF, and so also shows that the
    // new file has the regular line ends.
    QVERIFY(directory.read(ApplicantFile::FileName).contains("\r\nTK\r\n"));
    Applicant saved;
    QCOMPARE(ApplicantFile::restore(saved, ApplicantFile::FileName), FileRead::Whole);
}

// What is pasted into a field is saved so that it reads back whole, into the same field.
void TestAntragDlg::pastedControlCharactersBecomeBlanks() {
    const WorkingDirectory directory;
    RecordingMessageDialogs boxes;
    {
        const Antrag antrag({});
        auto* street = antrag.control<QLineEdit>("ed_strasse");
        street->setFocus();
        // A tab, a line feed and a control character. The line feed is the dangerous one: in a
        // file with one part per line it could push the second half into the place.
        QApplication::clipboard()->setText(QStringLiteral("Heidestraße\t17\n51147 Köln\x01"));
        street->paste();
        antrag.press("btnSchliessen");
    }
    Applicant saved;
    QCOMPARE(ApplicantFile::restore(saved, ApplicantFile::FileName), FileRead::Whole);
    // Each of the three has become one blank, which explains the blank at the end: it stands for
    // the last character. The place stays empty, so nothing slipped into the next field.
    QCOMPARE(saved.street, QStringLiteral("Heidestraße 17 51147 Köln "));
    QCOMPARE(saved.place, QString());
    QVERIFY(boxes.errors.isEmpty());
}

// A folder in the file's place: the error names the file, the dialog stays open with what was
// typed, and from the second failure on the user may close without saving.
void TestAntragDlg::failedSaveKeepsTheDialogOpen() {
    const WorkingDirectory directory;
    // A folder of the same name makes the save fail for any account, whatever its rights, so no
    // change of permissions is needed here.
    QVERIFY(QDir().mkdir(ApplicantFile::FileName));
    RecordingMessageDialogs boxes;
    const Antrag antrag({});
    antrag.type("ed_name", QStringLiteral("Muster"));
    antrag.press("btnSchliessen");
    QVERIFY(antrag.dialog.isVisible());
    QCOMPARE(boxes.errors.size(), 1);
    QVERIFY2(boxes.errors.first().text.endsWith(directory.filePath(ApplicantFile::FileName)),
             qPrintable(boxes.errors.first().text));
    QCOMPARE(antrag.control<QLineEdit>("ed_name")->text(), QStringLiteral("Muster"));

    // The answer has to be set before the click, because the question is asked and answered within
    // it. The first failure gave just the error; this second one asks, and "No" keeps the dialog
    // open with the data.
    boxes.setNextAnswer(MessageDialogs::Answer::No);
    antrag.press("btnSchliessen");
    QVERIFY(antrag.dialog.isVisible());
    QCOMPARE(boxes.questions.size(), 1);
    boxes.setNextAnswer(MessageDialogs::Answer::Yes);
    antrag.press("btnSchliessen");
    QVERIFY(!antrag.dialog.isVisible());
    // Closing without saving has left the folder as it was, neither removed nor replaced by a
    // file.
    QVERIFY(QFileInfo(directory.filePath(ApplicantFile::FileName)).isDir());
}

// Cancelling the print dialog prints nothing; a failing printer says why; neither closes the
// dialog or touches a file.
void TestAntragDlg::cancelledOrFailedPrintChangesNothing() {
    const WorkingDirectory directory;
    directory.write(CalculatorStateFile::FileName, stateFileBytes(calculationOfFour("2026")));
    ApplicantFile::save(householdOfFour(), ApplicantFile::FileName);
    const QByteArray applicantFile = directory.read(ApplicantFile::FileName);
    RecordingPrinters printers;
    RecordingMessageDialogs boxes;
    const Antrag antrag(feesOf(QStringLiteral("01.02.2026"), {QStringLiteral("200")}));

    // Landscape is chosen because it is not Qt's default: if the dialog set up the page for its
    // own form before the user had agreed, the orientation would no longer be the one set here.
    printers.printer.setPageOrientation(QPageLayout::Landscape);
    printers.answerNextDialog(false);
    antrag.press("btnDrucken");
    QCOMPARE(printers.dialogParents.size(), 1);
    QCOMPARE(printers.dialogParents.first().data(), &antrag.dialog);
    QCOMPARE(printers.proposedFiles,
             QStringList{QStringLiteral("Antrag-Zuzahlungsbefreiung-2026.pdf")});
    // The path of the PDF is known in advance, so a file there would show that the cancelled print
    // had started all the same.
    QVERIFY(!QFileInfo::exists(printers.pdfPath()));
    QCOMPARE(printers.printer.pageLayout().orientation(), QPageLayout::Landscape);

    // Without its output file the print has to fail, this time after the print dialog was
    // accepted. The reason goes to the user as a message, and again no file appears.
    printers.printer.setOutputFileName({});
    antrag.press("btnDrucken");
    QCOMPARE(boxes.errorTexts(),
             QStringList{QStringLiteral("Zur Zeit ist kein Standard-Drucker gewählt.")});
    QVERIFY(!QFileInfo::exists(printers.pdfPath()));

    QVERIFY(antrag.dialog.isVisible());
    QCOMPARE(directory.read(ApplicantFile::FileName), applicantFile);
    QCOMPARE(directory.read(CalculatorStateFile::FileName),
             stateFileBytes(calculationOfFour("2026")));

    // With the output file back, the same dialog prints. The cancelled and the failed attempt have
    // left nothing behind that would stand in the way of a later one.
    printers.printer.setOutputFileName(printers.pdfPath());
    antrag.press("btnDrucken");
    QCOMPARE(PdfReadBack::of(printers.pdfPath()).title,
             QStringLiteral("Antrag auf Befreiung von Zuzahlungen 2026"));
}

// Supplies main() with the QApplication that widgets need. The include of the generated .moc file
// has to follow the class, because a class with Q_OBJECT that is defined in a .cpp file gets its
// meta-object code through it.
QTEST_MAIN(TestAntragDlg)
#include "tst_antragdlg.moc"
