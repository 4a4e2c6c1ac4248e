/*
 * Drives the real ledger dialog by clicks and keys and checks what its optional fifth column does
 * to the grid, the file, the printout and the word processor export. A test first sets up a
 * working directory and writes the files the dialog will read, then creates an OpenLedger, whose
 * constructor shows the dialog and whose destructor closes it. Recorders stand in for message
 * boxes, printers and the word processor, so their output can be compared as text. The files in
 * the working directory are the state that passes from one opened ledger to the next.
 */
#include "calculator/CalculatorStateFile.h"
#include "exemption/ApplicantFile.h"
#include "ledger/LedgerFile.h"
#include "platform/core/CellTable.h"
#include "platform/core/DecimalSeparator.h"
#include "tests/exemption/SampleHousehold.h"
#include "tests/support/CalculatorView.h"
#include "tests/support/GuiTest.h"
#include "tests/support/LedgerRows.h"
#include "tests/support/PdfReadBack.h"
#include "tests/support/ProbeListDlg.h"
#include "tests/support/RecordingAutomation.h"
#include "tests/support/RecordingMessageDialogs.h"
#include "tests/support/RecordingPrinters.h"
#include "tests/support/WordExportSteps.h"
#include "tests/support/WorkingDirectory.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCompleter>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using Rows = QList<QStringList>;

// Row 0 is the header, so the receipt numbered n sits at row n, and the tests click grid rows by
// the same number.
const Rows ThreeReceipts = {LedgerRows::header(),
                            {QStringLiteral("1."), QStringLiteral("04.02.26"),
                             QStringLiteral("Apotheke"), QStringLiteral("12,30")},
                            {QStringLiteral("2."), QStringLiteral("11.03.26"),
                             QStringLiteral("Krankengymnastik"), QStringLiteral("38,40")},
                            {QStringLiteral("3."), QStringLiteral("02.05.26"),
                             QStringLiteral("Fahrkosten"), QStringLiteral("10,00")}};

// The ledger as the user opens it in a folder that holds its file, the calculation and the
// applicant's household.
class OpenLedger {
public:
    // The dialog reads its files from the working directory, so these have to be written before an
    // OpenLedger is created.
    OpenLedger() {
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        grid = GuiTest::find<StringGrid>(dialog, "DataGrid");
        box = GuiTest::find<QCheckBox>(dialog, "personen");
    }
    // Without the close, cleanup() would find the dialog among the visible windows and fail the
    // test.
    ~OpenLedger() { dialog.close(); }

    void click(int column, int row) const { GuiTest::clickCell(*grid, column, row); }
    void press(const char* button) const {
        QTest::mouseClick(GuiTest::find<QPushButton>(dialog, button), Qt::LeftButton);
    }
    // Works the box by keyboard, so that the dialog reacts as it does to a user. Any question or
    // error the toggle raises comes up within this call, so answers have to be set before it.
    void toggleColumn() const {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
    }

    ProbeListDlg dialog;
    StringGrid* grid = nullptr;
    QCheckBox* box = nullptr;
};

void writeLedger(const Rows& rows) {
    LedgerFile::SaveGridToFile(LedgerRows::tableOf(rows), LedgerFile::FileName);
}

// What the person column's editor offers.
QStringList offeredNames(const OpenLedger& ledger) {
    // The completer belongs to the editor only while that stands in the person column, so the cell
    // is entered first. No completer and an empty one both give an empty list.
    ledger.click(4, 1);
    QStringList offered;
    if (const QCompleter* names = ledger.grid->cellEditor()->completer()) {
        for (int row = 0; row < names->model()->rowCount(); ++row) {
            offered.append(names->model()->index(row, 0).data().toString());
        }
    }
    // Leaves the person column again, so that the next call enters it afresh and sees names that
    // have changed meanwhile.
    ledger.click(1, 1);
    return offered;
}

// The list may be shorter than the rows: value() gives an empty string past its end. {"Hans"}
// fills row 1 and leaves rows 2 and 3 blank; {} gives the column with no entries at all.
Rows withPersons(const Rows& rows, const QStringList& persons) {
    Rows with = rows;
    with[0].append(QStringLiteral("Person"));
    for (int row = 1; row < with.size(); ++row) {
        with[row].append(persons.value(row - 1));
    }
    return with;
}

} // namespace

// The column "Person", appended after "Gebühr" where the user asks for it: the fee stays column
// 3, and a ledger without it is the four columns it always was.
class TestPersonColumn : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs init() before and cleanup() after each test function, and again for each row of
    // a _data() table.
    void init();
    void cleanup();
    void roundTripsThroughFilePrintoutAndExport_data();
    void roundTripsThroughFilePrintoutAndExport();
    void namesOfTheHouseholdAreOffered();
    void namesEnteredInTheApplicationAreOffered();
    void takenAwayWithItsEntriesOnlyAfterAClearYes();
    void notWhereTheFileCouldNotHoldIt();
    void onlyAmongTheFourColumns_data();
    void onlyAmongTheFourColumns();
};

void TestPersonColumn::init() {
    // The fees in the test rows are written with a decimal comma, as in "12,30".
    DecimalSeparator::adopt(QLocale(QLocale::German, QLocale::Germany));
}

void TestPersonColumn::cleanup() {
    QVERIFY2(GuiTest::visibleWindows().isEmpty(), qPrintable(GuiTest::visibleWindows().join(u',')));
}

void TestPersonColumn::roundTripsThroughFilePrintoutAndExport_data() {
    QTest::addColumn<bool>("persons");
    QTest::newRow("without the column") << false;
    QTest::newRow("with the column") << true;
}

// Saved at closing, read at opening, printed and exported with every column there is.
void TestPersonColumn::roundTripsThroughFilePrintoutAndExport() {
    QFETCH(bool, persons);

    const WorkingDirectory directory;
    writeLedger(ThreeReceipts);
    // The file's bytes as saved from the four columns, to hold against what the dialog writes
    // later.
    const QByteArray before = directory.read(LedgerFile::FileName);
    const Rows expected = persons ? withPersons(ThreeReceipts, {QStringLiteral("Erika"), QString(),
                                                                QStringLiteral("Lena")})
                                  : ThreeReceipts;
    {
        // The block ends the first ledger before the file is read back and a second one opens on
        // it.
        const OpenLedger ledger;
        QVERIFY(!ledger.box->isChecked());
        if (persons) {
            ledger.toggleColumn();
            QCOMPARE(ledger.grid->columnCount(), 5);
            ledger.click(4, 1);
            GuiTest::typeText(ledger.grid->cellEditor(), QStringLiteral("Erika"));
            // Row 2 is passed over, so that a blank between two names has to survive the file as
            // well.
            ledger.click(4, 3);
            GuiTest::typeText(ledger.grid->cellEditor(), QStringLiteral("Lena"));
            ledger.click(1, 1);
        }
        QCOMPARE(LedgerRows::rowsOf(*ledger.grid), expected);
        ledger.press("OKBtn");
    }
    // Opening and confirming a ledger without the column must leave its file the same to the byte.
    if (!persons) {
        QCOMPARE(directory.read(LedgerFile::FileName), before);
    }
    // Starts at a size that fits neither case, so the load has to set both columns and rows from
    // the file.
    CellTable saved(1, 2);
    QCOMPARE(LedgerFile::LoadGridFromFile(saved, LedgerFile::FileName), FileRead::Whole);
    QCOMPARE(LedgerRows::rowsOf(saved), expected);

    // Declared before the ledger, the recorders are in place when it prints and exports, and
    // outlive it.
    RecordingPrinters printers;
    RecordingAutomation word;
    const OpenLedger again;
    // Nobody touched this box: its state comes from the columns found in the file.
    QCOMPARE(again.box->isChecked(), persons);
    QCOMPARE(LedgerRows::rowsOf(*again.grid), expected);
    again.press("btnPrint");
    const PdfReadBack pdf = PdfReadBack::of(printers.pdfPath());
    QVERIFY2(pdf.failure.isEmpty(), qPrintable(pdf.failure));
    const QStringList printed = pdf.linesOnPage(0);
    QCOMPARE(printed.value(1), persons ? QStringLiteral("Nr. Datum Zuzahlung für Gebühr Person")
                                       : QStringLiteral("Nr. Datum Zuzahlung für Gebühr"));
    QCOMPARE(printed.value(4), persons ? QStringLiteral("3. 02.05.26 Fahrkosten 10,00 Lena")
                                       : QStringLiteral("3. 02.05.26 Fahrkosten 10,00"));

    again.press("btnWord");
    QVERIFY(WordExportSteps::exportEnded());
    // Four rows, the header and three receipts, by five or four columns.
    QVERIFY(word.calls.contains(QStringLiteral("#7 = #6.Add(#5, &4, &%1)").arg(persons ? 5 : 4)));
    // The first cell is #8 and its range #9, and each further cell, row by row, takes two more
    // numbers. With five columns "Person" is the fifth cell, 9 + 2 * 4 = 17, and "Lena" the
    // twentieth, 9 + 2 * 19 = 47.
    QCOMPARE(word.calls.contains(QStringLiteral("#17.Text = \"Person\"")), persons);
    QCOMPARE(word.calls.contains(QStringLiteral("#47.Text = \"Lena\"")), persons);
}

// The first names of the persons the application names, as the user starts typing one.
void TestPersonColumn::namesOfTheHouseholdAreOffered() {
    const WorkingDirectory directory;
    // The column is in the file but blank, so the ledger opens with the box checked and the names
    // offered can't come from entries already made.
    writeLedger(withPersons(ThreeReceipts, {}));
    directory.write(CalculatorStateFile::FileName, stateFileBytes(calculationOfFour("2026")));
    ApplicantFile::save(householdOfFour(), ApplicantFile::FileName);
    const OpenLedger ledger;
    QVERIFY(ledger.box->isChecked());
    // One line edit serves all cells, so the pointer stays good across the clicks below; what
    // changes with the column is its completer.
    QLineEdit* editor = ledger.grid->cellEditor();
    ledger.click(4, 2);
    QCompleter* names = editor->completer();
    QVERIFY(names);
    QStringList offered;
    for (int row = 0; row < names->model()->rowCount(); ++row) {
        offered.append(names->model()->index(row, 0).data().toString());
    }
    QCOMPARE(offered, (QStringList{QStringLiteral("Erika"), QStringLiteral("Hans"),
                                   QStringLiteral("Lena"), QStringLiteral("Tim")}));

    // A small "l" has to find "Lena", so case must not matter; none of the other three names fits.
    GuiTest::typeText(editor, QStringLiteral("l"));
    QTRY_VERIFY(names->popup()->isVisible());
    QCOMPARE(names->completionCount(), 1);
    // The popup takes the keys while it is open: Down selects the only match and Return puts it in
    // the editor.
    QTest::keyClick(names->popup(), Qt::Key_Down);
    QTest::keyClick(names->popup(), Qt::Key_Return);
    QCOMPARE(editor->text(), QStringLiteral("Lena"));
    ledger.click(1, 1);
    QCOMPARE(ledger.grid->cell(4, 2), QStringLiteral("Lena"));
    // The other columns offer nothing.
    QVERIFY(!editor->completer());
}

// Before the household has names the column offers none (not the applicant's surname for the
// others); a first name given in "Antrag…" is offered as soon as that dialog closes.
void TestPersonColumn::namesEnteredInTheApplicationAreOffered() {
    const WorkingDirectory directory;
    writeLedger(withPersons(ThreeReceipts, {}));
    directory.write(CalculatorStateFile::FileName, stateFileBytes(calculationOfFour("2026")));
    // The surname stays in place, which makes this the case where it could wrongly be offered.
    Applicant unnamed = householdOfFour();
    unnamed.firstName.clear();
    unnamed.members.clear();
    ApplicantFile::save(unnamed, ApplicantFile::FileName);
    const OpenLedger ledger;
    QCOMPARE(offeredNames(ledger), QStringList());

    // Set before the press, because the modal dialog holds up press() until this handler has
    // closed it.
    GuiTest::onNextModal([](QWidget* antrag) {
        auto* firstName = GuiTest::find<QLineEdit>(*antrag, "ed_vorname");
        firstName->setFocus();
        GuiTest::typeText(firstName, QStringLiteral("Erika"));
        QTest::mouseClick(GuiTest::find<QPushButton>(*antrag, "btnSchliessen"), Qt::LeftButton);
    });
    ledger.press("btnAntrag");
    QCOMPARE(offeredNames(ledger), QStringList{QStringLiteral("Erika")});
}

void TestPersonColumn::takenAwayWithItsEntriesOnlyAfterAClearYes() {
    const WorkingDirectory directory;
    // A single entry is enough for the ledger to ask.
    writeLedger(withPersons(ThreeReceipts, {QStringLiteral("Hans")}));
    RecordingMessageDialogs boxes;
    const OpenLedger ledger;
    boxes.setNextAnswer(MessageDialogs::Answer::No);
    ledger.toggleColumn();
    QCOMPARE(boxes.questions.size(), 1);
    QCOMPARE(boxes.questions.first().text,
             QStringLiteral("Die Spalte „Person“ mit ihren Einträgen entfernen?"));
    // After "No" the box has to be checked again, although the key press had cleared it.
    QVERIFY(ledger.box->isChecked());
    QCOMPARE(ledger.grid->cell(4, 1), QStringLiteral("Hans"));

    boxes.setNextAnswer(MessageDialogs::Answer::Yes);
    ledger.toggleColumn();
    QVERIFY(!ledger.box->isChecked());
    QCOMPARE(LedgerRows::rowsOf(*ledger.grid), ThreeReceipts);
    // Empty, it goes without a question.
    ledger.toggleColumn();
    // The toggle before this one brings the column back blank, this one removes it. The count of
    // questions stays at the two from "No" and "Yes".
    ledger.toggleColumn();
    QCOMPARE(boxes.questions.size(), 2);
    QCOMPARE(ledger.grid->columnCount(), 4);
}

// With the column the ledger would ask for more cells than its file may hold, and would not
// open again: the column is refused and the ledger stays as it was.
void TestPersonColumn::notWhereTheFileCouldNotHoldIt() {
    const WorkingDirectory directory;
    // The smallest number of rows that is too many with five columns but still fits with four.
    // Were the limit 100 cells, this would give 100 / 5 + 1 = 21 rows: 105 cells with the column,
    // 84 without.
    const int rows = int(LedgerFile::MaxCells / (TListDlg::PersonColumn + 1)) + 1;
    CellTable table(TListDlg::PersonColumn, rows);
    const QStringList header = LedgerRows::header();
    for (int column = 0; column < header.size(); ++column) {
        table.setCell(column, 0, header.at(column));
    }
    for (int row = 1; row < rows; ++row) {
        table.setCell(0, row, QStringLiteral("%1.").arg(row));
    }
    LedgerFile::SaveGridToFile(table, LedgerFile::FileName);
    RecordingMessageDialogs boxes;
    {
        const OpenLedger ledger;
        // The box is on offer even here; the refusal comes only when the column is asked for.
        QVERIFY(ledger.box->isEnabled());
        ledger.toggleColumn();
        QCOMPARE(boxes.errorTexts().size(), 1);
        QVERIFY2(boxes.errorTexts().first().startsWith(
                     QStringLiteral("Die Spalte „Person“ passt nicht mehr in die Tabelle")),
                 qPrintable(boxes.errorTexts().first()));
        QVERIFY(!ledger.box->isChecked());
        QCOMPARE(ledger.grid->columnCount(), TListDlg::PersonColumn);
        ledger.press("OKBtn");
    }
    CellTable reread;
    // Read back whole and with its old size, the file shows that the refused column left no trace
    // in what was saved.
    QCOMPARE(LedgerFile::LoadGridFromFile(reread, LedgerFile::FileName), FileRead::Whole);
    QCOMPARE(reread.columnCount(), TListDlg::PersonColumn);
    QCOMPARE(reread.rowCount(), rows);
}

void TestPersonColumn::onlyAmongTheFourColumns_data() {
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<bool>("offered");
    Rows three = ThreeReceipts;
    for (QStringList& row : three) {
        // Takes the fee column away, from the header as well.
        row.removeLast();
    }
    QTest::newRow("three columns") << three << false;
    Rows otherFifth = ThreeReceipts;
    for (QStringList& row : otherFifth) {
        row.append(QStringLiteral("Notiz"));
    }
    QTest::newRow("a fifth column of another name") << otherFifth << false;
    // Here a column "Person" does exist, but as the sixth, after "Notiz"; the name alone does not
    // make it the one the box stands for.
    QTest::newRow("six columns") << withPersons(otherFifth, {}) << false;
    QTest::newRow("the four") << ThreeReceipts << true;
}

// A ledger the file gave other columns keeps them as they are: the box is not offered.
void TestPersonColumn::onlyAmongTheFourColumns() {
    QFETCH(Rows, rows);
    QFETCH(bool, offered);

    const WorkingDirectory directory;
    writeLedger(rows);
    const OpenLedger ledger;
    QCOMPARE(ledger.box->isEnabled(), offered);
    // Holds for all four tables, also for the one where the box can be used, since none has
    // "Person" as its fifth column.
    QVERIFY(!ledger.box->isChecked());
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestPersonColumn)
#include "tst_personcolumn.moc"
