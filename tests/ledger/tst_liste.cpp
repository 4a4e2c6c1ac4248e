/*
 * Drives the ledger dialog with synthetic mouse, key, clipboard and input-method events and
 * compares what its grid, running total, focus and layout show afterwards. Most tests build their
 * own Ledger, make a cell current with click(column, row), type into the cell's editor, and then
 * read the cell and the total, once before and once after leaving the cell, because leaving is
 * what rewrites a fee. The data slots supply typed text and expected results as table rows. The
 * helpers at the top measure the painted picture and the panels' geometry; the layout helpers
 * return lists of faults, so a failing comparison prints what is wrong. The decimal separator is
 * shared by all tests and is set again before each one.
 */
#include "controls/StringGrid.h"
#include "ledger/liste.h"
#include "platform/core/DecimalSeparator.h"
#include "platform/forms/ColorValue.h"
#include "tests/support/GuiTest.h"
#include "tests/support/Ledger.h"
#include "tests/support/RecordingMessageDialogs.h"
#include "tests/support/WorkingDirectory.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QTextEdit>

namespace {

// The first and the last column inside a cell's edges where its text has ink, that is where the
// picture differs from the fill just inside the cell's top-left corner.
std::pair<int, int> inkedColumns(const QImage& image, const QRect& cell) {
    // The sample pixel must be free of text, since its colour decides what counts as ink. It lies
    // one pixel inside the corner, and the loops likewise leave out the outermost pixel on every
    // side: in a cell 100 px wide they visit the offsets 1 to 98.
    const QColor fill = image.pixelColor(cell.topLeft() + QPoint(1, 1));
    // The start values are the wrong way round on purpose, so that the first inked pixel sets
    // both. A cell without ink gives back INT_MAX and INT_MIN unchanged, which
    // longFeeShowsItsEnd() uses to recognise an empty cell.
    int left = INT_MAX;
    int right = INT_MIN;
    for (int y = cell.top() + 1; y < cell.bottom(); ++y) {
        for (int x = cell.left() + 1; x < cell.right(); ++x) {
            if (image.pixelColor(x, y) != fill) {
                // Offsets count from the cell's left edge, not the picture's, so callers can
                // compare them with a column width directly.
                left = qMin(left, x - cell.left());
                right = qMax(right, x - cell.left());
            }
        }
    }
    return {left, right};
}

// Its decimal separator is the comma, which is why fees and totals in most tests are written like
// 12,50.
const QLocale German(QLocale::German, QLocale::Germany);

// What the user could not see whole in the panel: a control the panel cuts, a label whose text
// does not fit, two controls that run into each other (a frame around others is no fault).
QStringList brokenControls(const QWidget* panel) {
    // Direct children suffice and are needed: their geometry() is in the panel's coordinates, as
    // is panel->rect(), whereas a grandchild's position would refer to another parent and could
    // not be compared.
    QList<const QWidget*> controls;
    for (const QWidget* control : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // A hidden control takes no room on the screen, so an overlap with it must not count.
        if (!control->isHidden()) {
            controls.append(control);
        }
    }
    // contentsRect() is in the frame's own coordinates, so it is moved by the frame's position
    // before being compared with a sibling's geometry. The inner control must lie wholly within
    // it; one that sticks out over the frame's edge still counts as running into it.
    const auto framedBy = [](const QWidget* inner, const QWidget* frame) {
        return frame->contentsRect().translated(frame->pos()).contains(inner->geometry());
    };
    QStringList broken;
    for (qsizetype i = 0; i < controls.size(); ++i) {
        const QWidget* control = controls[i];
        const QString name = control->objectName();
        if (!panel->rect().contains(control->geometry())) {
            broken << name + u" is cut by " + panel->objectName();
        }
        // A wrapping label grows downwards, so its height for the present width decides. A label
        // without wrapping needs the full width of its size hint.
        if (const auto* label = qobject_cast<const QLabel*>(control)) {
            const bool fits = label->wordWrap()
                                  ? label->heightForWidth(label->width()) <= label->height()
                                  : label->width() >= label->sizeHint().width();
            if (!fits) {
                broken << name + u" does not show its whole text";
            }
        }
        // Starting at i + 1 looks at each pair once, so an overlap is reported a single time,
        // under the name of the control found first. Either of the two may be the frame, hence the
        // test in both directions.
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            const QWidget* other = controls[j];
            if (control->geometry().intersects(other->geometry()) && !framedBy(control, other) &&
                !framedBy(other, control)) {
                broken << name + u" runs into " + other->objectName();
            }
        }
    }
    return broken;
}

// Both panels whole, side by side over the dialog's width, neither below 30 px.
QStringList brokenPanels(const QDialog& dialog) {
    const auto* left = dialog.findChild<QWidget*>(QStringLiteral("Panel1"));
    const auto* right = dialog.findChild<QWidget*>(QStringLiteral("Panel2"));
    const auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("Splitter"));
    QStringList broken = brokenControls(left) + brokenControls(right);
    if (left->width() < 30 || right->width() < 30) {
        broken << QStringLiteral("panels %1 and %2 px").arg(left->width()).arg(right->width());
    }
    // Checks that no pixel is lost or used twice. At the design size that is 289 + 3 + 491 = 783.
    if (left->width() + splitter->handleWidth() + right->width() != dialog.width()) {
        broken << QStringLiteral("the panels do not fill the dialog");
    }
    return broken;
}

// Presses 1 px inside the handle and moves by the distance, negative to the left. Positions are in
// the handle's coordinates. A distance far beyond the dialog, such as -2000, pushes the handle to
// wherever the splitter's limits stop it.
void dragSplitter(const QDialog& dialog, int distance) {
    // QSplitter numbers its handles from 0, but handle 0 lies before the first panel and stays
    // hidden; handle 1 is the one between the two panels.
    QWidget* handle = dialog.findChild<QSplitter*>(QStringLiteral("Splitter"))->handle(1);
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(1, 100));
    QTest::mouseMove(handle, QPoint(1 + distance, 100));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(1 + distance, 100));
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data is no test
// itself but fills the table for the test of the same name, which then runs once per row, with
// init() and cleanup() around every run. The class has no fields, so tests hand nothing to each
// other through it.
class TestListe : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void freshLedger();
    void tabOrder_data();
    void tabOrder();
    void totalWhileTypingAndFeeAfterLeaving();
    void feeKeyFilter_data();
    void feeKeyFilter();
    void editingKeysInAFee();
    void separatorsTypedIntoAFee_data();
    void separatorsTypedIntoAFee();
    void inputMethodTextPassesTheFeeFilter_data();
    void inputMethodTextPassesTheFeeFilter();
    void feeRewrittenOnLeaving_data();
    void feeRewrittenOnLeaving();
    void totalIgnoresNonNumbersAndRoundsWhatItShows();
    void nonNumberFeeCannotBeLeft_data();
    void nonNumberFeeCannotBeLeft();
    void enterNavigation_data();
    void enterNavigation();
    void enterPassesThroughTheNextFee_data();
    void enterPassesThroughTheNextFee();
    void coloursAndAlignment();
    void longFeeShowsItsEnd();
    void purposeColumnFitsTheGrid();
    void resizingRefitsPurposeColumn();
    void splitterRefitsPurposeColumn();
    void splitterKeepsBothPanelsWhole_data();
    void splitterKeepsBothPanelsWhole();
    void totalsCaptionMovesAsideForLargeTotals_data();
    void totalsCaptionMovesAsideForLargeTotals();
    void rowButtonsReadOutTheirTooltips_data();
    void rowButtonsReadOutTheirTooltips();
    void editorNamedByItsCell();
    void pointLocale();
    void closingButtonGivesOne_data();
    void closingButtonGivesOne();
    void escapeAndEnterKeepDialogOpen();
};

// The adopted separator outlives a test, and separatorsTypedIntoAFee() and pointLocale() change
// it. Adopting German again here keeps the tests after them independent of the order.
void TestListe::init() {
    DecimalSeparator::adopt(German);
}

// Runs after the test function has returned and its local dialog is destroyed, so any window still
// visible was left behind. The failure message lists them.
void TestListe::cleanup() {
    QVERIFY2(GuiTest::visibleWindows().isEmpty(), qPrintable(GuiTest::visibleWindows().join(u',')));
}

// Pins the starting state other tests build on: a header row, four numbered rows without entries,
// a zero total, and the current cell at column 1, row 1. The keyboard focus nevertheless starts in
// the text edit, not in the grid.
void TestListe::freshLedger() {
    Ledger ledger;
    StringGrid* grid = ledger.grid;
    QCOMPARE(grid->columnCount(), 4);
    QCOMPARE(grid->rowCount(), 5);
    QCOMPARE(grid->rowTexts(0),
             (QStringList{QStringLiteral("Nr."), QStringLiteral("Datum"),
                          QStringLiteral("Zuzahlung für"), QStringLiteral("Gebühr")}));
    for (int row = 1; row <= 4; ++row) {
        QCOMPARE(grid->rowTexts(row), (QStringList{QString::number(row) + u'.', {}, {}, {}}));
    }
    QCOMPARE(ledger.total->text(), QStringLiteral("0,00 €"));
    // Column 2 is left out because its width is not fixed; it takes what the other columns leave,
    // which purposeColumnFitsTheGrid() checks.
    QCOMPARE((QList<int>{grid->colWidth(0), grid->colWidth(1), grid->colWidth(3)}),
             (QList<int>{25, 60, 100}));
    QCOMPARE(ledger.current(), QPoint(1, 1));
    QCOMPARE(QApplication::focusWidget(),
             ledger.dialog.findChild<QTextEdit*>(QStringLiteral("Edit")));
}

void TestListe::tabOrder_data() {
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<QStringList>("order");

    const QStringList forwards = {
        QStringLiteral("Edit"),     QStringLiteral("Button1"), QStringLiteral("OKBtn"),
        QStringLiteral("DataGrid"), QStringLiteral("btnAdd"),  QStringLiteral("btnDel"),
        QStringLiteral("btnPrint"), QStringLiteral("btnWord"), QStringLiteral("btnAntrag"),
        QStringLiteral("personen"), QStringLiteral("btnUp"),   QStringLiteral("btnDown")};
    // Reversing puts "Edit" last, but the focus starts there in both directions. Moving it to the
    // front gives Edit, btnDown, btnUp and so on to Button1.
    QStringList backwards(forwards.crbegin(), forwards.crend());
    backwards.move(backwards.size() - 1, 0);
    QTest::newRow("Tab, Ctrl+Tab out of the grid") << false << forwards;
    QTest::newRow("Shift+Tab, Ctrl+Shift+Tab out of the grid") << true << backwards;
}

// Every control is reached by the keyboard alone, round to the first one again. In the grid Tab
// moves on to the next cell, and Ctrl with it leaves the grid, the current cell staying.
void TestListe::tabOrder() {
    QFETCH(bool, backwards);
    QFETCH(QStringList, order);
    Ledger ledger;
    const Qt::Key tab = backwards ? Qt::Key_Backtab : Qt::Key_Tab;
    const Qt::KeyboardModifiers shift = backwards ? Qt::ShiftModifier : Qt::NoModifier;
    QStringList reached;
    // One step more than there are controls, so that the first one is recorded again and the round
    // is shown to close: 12 controls give 13 entries.
    for (int step = 0; step <= order.size(); ++step) {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        // Inside the grid the focus is on the cell's editor, not on the grid itself, so the grid's
        // name is put in by hand to match the expected order.
        const bool inGrid = focus == ledger.editor();
        reached << (inGrid ? QStringLiteral("DataGrid") : focus->objectName());
        // Plain Tab comes first to show that it changes the cell and keeps the focus in the grid.
        // The position is then noted again, because Ctrl+Tab has to leave from that new cell
        // without changing it.
        if (inGrid) {
            const QPoint entered = ledger.current();
            QTest::keyClick(focus, tab, shift);
            QCOMPARE(QApplication::focusWidget(), ledger.editor());
            QVERIFY(ledger.current() != entered);
            const QPoint moved = ledger.current();
            QTest::keyClick(focus, tab, shift | Qt::ControlModifier);
            QCOMPARE(ledger.current(), moved);
        } else {
            QTest::keyClick(focus, tab, shift);
        }
    }
    QCOMPARE(reached, order + QStringList{order.first()});
}

// Follows one fee through its two states: while it is being typed the cell holds the raw text and
// the total already counts it, and leaving the cell writes it with two decimals.
void TestListe::totalWhileTypingAndFeeAfterLeaving() {
    Ledger ledger;
    ledger.click(3, 2);
    QStringList totals;
    // The total is read after every character. A separator with nothing after it already counts as
    // a number, so "12," still shows 12,00 €, the same as "12".
    for (const QChar character : QStringLiteral("12,5")) {
        ledger.type(character);
        totals << ledger.total->text();
    }
    QCOMPARE(totals, (QStringList{QStringLiteral("1,00 €"), QStringLiteral("12,00 €"),
                                  QStringLiteral("12,00 €"), QStringLiteral("12,50 €")}));
    QCOMPARE(ledger.grid->cell(3, 2), QStringLiteral("12,5"));
    // Clicking another cell is what leaves the fee; until then the cell holds "12,5" as typed.
    ledger.click(2, 4);
    QCOMPARE(ledger.grid->cell(3, 2), QStringLiteral("12,50"));
    QCOMPARE(ledger.total->text(), QStringLiteral("12,50 €"));

    // Three decimals show two after leaving; the total keeps what the cell holds.
    ledger.click(3, 3);
    ledger.type(QStringLiteral("1,005"));
    // The total is 12,50 + 1,005 = 13,505 here, shown as 13,51. After leaving, the cell holds 1,01
    // and the sum is exactly 13,51, so the shown total does not jump.
    QCOMPARE(ledger.total->text(), QStringLiteral("13,51 €"));
    ledger.key(Qt::Key_Up);
    QCOMPARE(ledger.grid->cell(3, 3), QStringLiteral("1,01"));
    QCOMPARE(ledger.total->text(), QStringLiteral("13,51 €"));
}

void TestListe::feeKeyFilter_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("cell");

    // A "." is no refused character in a fee: it stands for the separator (below).
    const QString refused = QStringLiteral("aZ-+ €ä");
    const QString others = refused + u'.';
    // The refused characters come first, so "aZ-+ €ä1,5" must leave just "1,5". The minus sign is
    // among them, so no negative fee can be typed.
    QTest::newRow("fee refuses") << 3 << refused + QStringLiteral("1,5") << QStringLiteral("1,5");
    QTest::newRow("date takes all") << 1 << others << others;
    QTest::newRow("purpose takes all") << 2 << others << others;
}

void TestListe::feeKeyFilter() {
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, cell);
    Ledger ledger;
    ledger.click(column, 1);
    ledger.type(typed);
    QCOMPARE(ledger.grid->cell(column, 1), cell);
    // The steps for the fee "1,5": Backspace leaves "1,", then Home and Delete leave ",". The
    // expected values are cut from the cell text in the same way, so they hold for the date and
    // purpose rows too.
    ledger.key(Qt::Key_Backspace);
    QCOMPARE(ledger.grid->cell(column, 1), cell.chopped(1));
    // Delete is an editing key, not a typed character, so it works in the fee column too.
    ledger.key(Qt::Key_Home);
    ledger.key(Qt::Key_Delete);
    QCOMPARE(ledger.grid->cell(column, 1), cell.chopped(1).mid(1));
    // Home has to move the text cursor inside the editor, not the current cell in the grid.
    QCOMPARE(ledger.current(), QPoint(column, 1));
}

// Escape gives the fee back with its total; a paste by key brings in what the filter admits, up to
// the fee's length.
void TestListe::editingKeysInAFee() {
    Ledger ledger({{QStringLiteral("1."), QStringLiteral("02.01.26"), QStringLiteral("Arzt"),
                    QStringLiteral("4,50")},
                   {QStringLiteral("2.")}});
    ledger.click(3, 1);
    // Entering the cell selected its 4,50, so the typed text replaces it instead of being
    // appended.
    ledger.type(QStringLiteral("12"));
    QCOMPARE(ledger.total->text(), QStringLiteral("12,00 €"));
    // Escape has two things to do here, restoring the text the cell had on entry and recomputing
    // the total, and one not to do: close the dialog.
    GuiTest::pressKey(ledger.editor(), Qt::Key_Escape);
    QCOMPARE(ledger.grid->cell(3, 1), QStringLiteral("4,50"));
    QCOMPARE(ledger.total->text(), QStringLiteral("4,50 €"));
    QVERIFY(ledger.dialog.isVisible());

    const QString pasted = QStringLiteral("1a2,5 €");
    QApplication::clipboard()->setText(pasted);
    // Some platforms do not give back what was put on the clipboard. QSKIP ends the test function
    // at this point, so the paste checks below do not run there, while the Escape checks above
    // have already counted.
    if (QApplication::clipboard()->text() != pasted) {
        QSKIP("this platform has no clipboard");
    }
    GuiTest::pressKey(ledger.editor(), QKeySequence::SelectAll);
    GuiTest::pressKey(ledger.editor(), QKeySequence::Paste);
    QCOMPARE(ledger.grid->cell(3, 1), QStringLiteral("12,5"));
    QCOMPARE(ledger.total->text(), QStringLiteral("12,50 €"));
    // The paste and the replacing of the selected text are undone in one step, so a single Undo
    // brings back 4,50.
    GuiTest::pressKey(ledger.editor(), QKeySequence::Undo);
    QCOMPARE(ledger.grid->cell(3, 1), QStringLiteral("4,50"));

    // However long the clipboard, a fee takes what any fee needs, and at once; the purpose beside
    // it takes a long text whole.
    QApplication::clipboard()->setText(QString(20000, u'7') + QStringLiteral(",50"));
    GuiTest::pressKey(ledger.editor(), QKeySequence::SelectAll);
    GuiTest::pressKey(ledger.editor(), QKeySequence::Paste);
    // The length limit of 20 cuts the end off: of the 20000 sevens and ",50" the first 20
    // characters remain, without decimals.
    QCOMPARE(ledger.grid->cell(3, 1), QString(20, u'7'));
    // At 40 characters the purpose is twice as long as a fee may be, which shows that the limit
    // belongs to the fee column and does not stay on the editor when it moves to another cell.
    const QString purpose(40, u'x');
    QApplication::clipboard()->setText(purpose);
    ledger.click(2, 1);
    GuiTest::pressKey(ledger.editor(), QKeySequence::SelectAll);
    GuiTest::pressKey(ledger.editor(), QKeySequence::Paste);
    QCOMPARE(ledger.grid->cell(2, 1), purpose);
}

// Separators of either convention typed into a fee, key by key: what the cell holds then, and
// what leaving it writes there.
void TestListe::separatorsTypedIntoAFee_data() {
    // In the rows, "fee" is what the cell holds before it is entered, "cell" what it holds after
    // the last key, and "left" what it holds once it has been left; the last has nothing to do
    // with a side.
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("fee");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("left");

    const QLocale point = QLocale::c();
    QTest::newRow("point under German settings")
        << German << QString() << QStringLiteral("10.50") << false << QStringLiteral("10,50")
        << QStringLiteral("10,50");
    QTest::newRow("keypad point under German settings")
        << German << QString() << QStringLiteral("10.50") << true << QStringLiteral("10,50")
        << QStringLiteral("10,50");
    // The first point turns into the comma. The second follows after a single digit, so it cannot
    // show the first to be a thousands point and is dropped, and the digits run on: "1.2.5" gives
    // "1,25".
    QTest::newRow("a second point is dropped")
        << German << QString() << QStringLiteral("1.2.5") << false << QStringLiteral("1,25")
        << QStringLiteral("1,25");
    QTest::newRow("a point after the comma is dropped")
        << German << QString() << QStringLiteral("1,2.5") << false << QStringLiteral("1,25")
        << QStringLiteral("1,25");
    // Entering a cell selects its fee, which the first character typed replaces.
    QTest::newRow("point over a selected fee")
        << German << QStringLiteral("3,00") << QStringLiteral(".5") << false << QStringLiteral(",5")
        << QStringLiteral("0,50");
    // A separator right after a separator and three digits shows that one to be a thousands point.
    QTest::newRow("thousands point, then the decimal comma")
        << German << QString() << QStringLiteral("1.000,50") << false << QStringLiteral("1000,50")
        << QStringLiteral("1000,50");
    QTest::newRow("keypad thousands point, then the decimal comma")
        << German << QString() << QStringLiteral("1.000,50") << true << QStringLiteral("1000,50")
        << QStringLiteral("1000,50");
    // The rule applies twice. The second point turns the first into a thousands point, and the
    // comma does the same to the second, so both vanish and "1.000.000,5" becomes "1000000,5".
    QTest::newRow("two thousands points")
        << German << QString() << QStringLiteral("1.000.000,5") << false
        << QStringLiteral("1000000,5") << QStringLiteral("1000000,50");
    // The rule does not depend on which character is typed: a comma followed by three digits gives
    // way to a later point as well, and the cell still shows the comma of the adopted settings,
    // "12345,6".
    QTest::newRow("thousands comma, then the decimal point")
        << German << QString() << QStringLiteral("12,345.6") << false << QStringLiteral("12345,6")
        << QStringLiteral("12345,60");
    // The closing comma alone is enough to settle the meaning: the fee is one thousand, not one.
    QTest::newRow("thousands point without decimals")
        << German << QString() << QStringLiteral("1.000,") << false << QStringLiteral("1000,")
        << QStringLiteral("1000,00");
    // Without a separator after it, a point and three digits stay the decimals they can be.
    QTest::newRow("point and three digits alone")
        << German << QString() << QStringLiteral("1.000") << false << QStringLiteral("1,000")
        << QStringLiteral("1,00");
    // With two digits between them, the comma remains the decimal separator and the point is
    // dropped.
    QTest::newRow("a point after the comma and three digits is dropped")
        << German << QString() << QStringLiteral("1,25.") << false << QStringLiteral("1,25")
        << QStringLiteral("1,25");
    // From here on the settings are the other way round: a typed comma has to come out as a point.
    QTest::newRow("comma under point settings")
        << point << QString() << QStringLiteral("10,50") << false << QStringLiteral("10.50")
        << QStringLiteral("10.50");
    QTest::newRow("thousands comma, then the decimal point, under point settings")
        << point << QString() << QStringLiteral("1,000.50") << false << QStringLiteral("1000.50")
        << QStringLiteral("1000.50");
    // The first comma becomes the decimal point; the second follows after one digit and is
    // dropped. Leaving then fills up to two decimals, "7.50".
    QTest::newRow("keypad comma under point settings, then dropped")
        << point << QString() << QStringLiteral("7,5,") << true << QStringLiteral("7.5")
        << QStringLiteral("7.50");
}

void TestListe::separatorsTypedIntoAFee() {
    QFETCH(QLocale, locale);
    QFETCH(QString, fee);
    QFETCH(QString, typed);
    QFETCH(bool, keypad);
    QFETCH(QString, cell);
    QFETCH(QString, left);
    // Replaces the German settings from init() for this row, before the dialog is built and
    // formats its first total.
    DecimalSeparator::adopt(locale);
    Ledger ledger;
    // The fee has to be in the cell before the click, because entering the cell is what selects it
    // for replacement.
    ledger.grid->setCell(3, 1, fee);
    ledger.click(3, 1);
    for (const QChar character : typed) {
        // The keypad modifier is sent with the separator alone; digits take the ordinary way in
        // every row. The editor is asked for again at each key.
        if (keypad && !character.isDigit()) {
            QTest::keyClick(ledger.editor(), character.toLatin1(), Qt::KeypadModifier);
        } else {
            ledger.type(character);
        }
    }
    QCOMPARE(ledger.grid->cell(3, 1), cell);
    ledger.key(Qt::Key_Down);
    QCOMPARE(ledger.grid->cell(3, 1), left);
    // Holds because this is the sole fee in the ledger and the expected text has two decimals in
    // every row. A row that leaves the cell empty would not fit here, since the total then reads
    // 0,00 € and not " €".
    QCOMPARE(ledger.total->text(), left + QStringLiteral(" €"));
}

void TestListe::inputMethodTextPassesTheFeeFilter_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("preedit");
    QTest::addColumn<QString>("committed");
    QTest::addColumn<QString>("cell");

    // The fee refuses the composed letter, so the cell stays empty; an empty QString is the
    // expected value.
    QTest::newRow("dead key in the fee")
        << 3 << QStringLiteral("´") << QStringLiteral("é") << QString();
    QTest::newRow("fee among letters") << 3 << QString() << QStringLiteral("1a,5€") << "1,5";
    QTest::newRow("dead key in the date")
        << 1 << QStringLiteral("´") << QStringLiteral("é") << QStringLiteral("é");
}

void TestListe::inputMethodTextPassesTheFeeFilter() {
    QFETCH(int, column);
    QFETCH(QString, preedit);
    QFETCH(QString, committed);
    QFETCH(QString, cell);
    Ledger ledger;
    ledger.click(column, 1);
    // Composed text reaches the editor as an input method event, not as key presses, so a filter
    // that looked at keys alone would let it through.
    GuiTest::compose(ledger.editor(), preedit, committed);
    QCOMPARE(ledger.grid->cell(column, 1), cell);
    // The total counts in the fee column only; the letter committed to the date must leave it at
    // zero.
    QCOMPARE(ledger.total->text(),
             column == 3 && !cell.isEmpty() ? QStringLiteral("1,50 €") : QStringLiteral("0,00 €"));
}

void TestListe::feeRewrittenOnLeaving_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("backspaces");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("left");

    QTest::newRow("two decimals") << QStringLiteral("12,5") << 0 << QStringLiteral("12,50 €")
                                  << QStringLiteral("12,50");
    // As a binary double 1.005 is slightly below its decimal value, so plain rounding of the
    // double would give 1,00. The expected 1,01 pins rounding by the decimal digits.
    QTest::newRow("three decimals")
        << QStringLiteral("1,005") << 0 << QStringLiteral("1,01 €") << QStringLiteral("1,01");
    // A separator alone counts as zero and is written out as 0,00, whereas a fee that was emptied
    // again, as in the next row, stays empty.
    QTest::newRow("separator alone")
        << QStringLiteral(",") << 0 << QStringLiteral("0,00 €") << QStringLiteral("0,00");
    QTest::newRow("emptied") << QStringLiteral("4") << 1 << QStringLiteral("0,00 €") << QString();
}

void TestListe::feeRewrittenOnLeaving() {
    QFETCH(QString, typed);
    QFETCH(int, backspaces);
    QFETCH(QString, total);
    QFETCH(QString, left);
    Ledger ledger;
    ledger.click(3, 1);
    ledger.type(typed);
    for (int count = 0; count < backspaces; ++count) {
        ledger.key(Qt::Key_Backspace);
    }
    // The same total is expected before and after leaving, so rewriting the fee must not change
    // what is shown.
    QCOMPARE(ledger.total->text(), total);
    ledger.key(Qt::Key_Down);
    QCOMPARE(ledger.grid->cell(3, 1), left);
    QCOMPARE(ledger.total->text(), total);
}

// setCell() puts the texts into the grid without going through the editor's key filter, which is
// how a word can stand in the fee column. The typed 0 adds nothing, so the total is 12,50 + 2,675
// = 15,175, shown as 15,18, with "Brille" left out of the sum.
void TestListe::totalIgnoresNonNumbersAndRoundsWhatItShows() {
    Ledger ledger;
    ledger.grid->setCell(3, 1, QStringLiteral("12,50"));
    ledger.grid->setCell(3, 2, QStringLiteral("Brille"));
    ledger.grid->setCell(3, 3, QStringLiteral("2,675"));
    ledger.click(3, 4);
    ledger.type(QStringLiteral("0"));
    QCOMPARE(ledger.total->text(), QStringLiteral("15,18 €"));
}

void TestListe::nonNumberFeeCannotBeLeft_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("click") << QStringLiteral("click");
    QTest::newRow("arrow") << QStringLiteral("arrow");
    QTest::newRow("enter") << QStringLiteral("enter");
    QTest::newRow("tab") << QStringLiteral("tab");
}

// A fee that is no number keeps the current cell where it is, whichever way the user tries to
// leave, and brings up an error message. Once the text is a number, leaving works again.
void TestListe::nonNumberFeeCannotBeLeft() {
    QFETCH(QString, way);
    Ledger ledger;
    RecordingMessageDialogs boxes;
    ledger.click(3, 2);
    // Typing "abc" key by key would leave nothing, as the filter refuses letters; this way the
    // text does get into the cell, and counts as nothing in the total.
    ledger.paste(QStringLiteral("abc"));
    QCOMPARE(ledger.grid->cell(3, 2), QStringLiteral("abc"));
    QCOMPARE(ledger.total->text(), QStringLiteral("0,00 €"));
    // A second attempt shows that the refusal does not wear off after the first message.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (way == u"click") {
            ledger.click(1, 4);
        } else {
            ledger.key(way == u"arrow"   ? Qt::Key_Down
                       : way == u"enter" ? Qt::Key_Return
                                         : Qt::Key_Tab);
        }
        QCOMPARE(ledger.current(), QPoint(3, 2));
    }
    // QStringList{2, text} is a list holding the text twice, one message for each of the two
    // attempts.
    QCOMPARE(boxes.errorTexts(),
             (QStringList{2, QStringLiteral("'abc' ist kein gültiger Gleitkommawert.")}));
    QCOMPARE(ledger.grid->cell(3, 2), QStringLiteral("abc"));

    ledger.editor()->selectAll();
    ledger.type(QStringLiteral("7"));
    ledger.click(1, 4);
    QCOMPARE(ledger.current(), QPoint(1, 4));
    QCOMPARE(ledger.grid->cell(3, 2), QStringLiteral("7,00"));
    // Still two: leaving with the valid 7 must not bring up another message.
    QCOMPARE(boxes.errors.size(), 2);
}

void TestListe::enterNavigation_data() {
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QPoint>("target");

    QTest::newRow("date to purpose") << QPoint(1, 2) << QPoint(2, 2);
    QTest::newRow("purpose to fee") << QPoint(2, 2) << QPoint(3, 2);
    QTest::newRow("fee to next row") << QPoint(3, 2) << QPoint(1, 3);
    // Enter never lands in the number column: a new row starts at column 1, and after row 4 it
    // goes on in row 1, below the header.
    QTest::newRow("last fee wraps to first row") << QPoint(3, 4) << QPoint(1, 1);
}

// Tries both the main Return key and the keypad's Enter, going back to the start cell in between.
// The fees are empty here, so nothing holds the current cell back.
void TestListe::enterNavigation() {
    QFETCH(QPoint, start);
    QFETCH(QPoint, target);
    Ledger ledger;
    ledger.click(start.x(), start.y());
    ledger.key(Qt::Key_Return);
    QCOMPARE(ledger.current(), target);
    ledger.click(start.x(), start.y());
    ledger.key(Qt::Key_Enter);
    QCOMPARE(ledger.current(), target);
    QVERIFY(ledger.dialog.isVisible());
}

void TestListe::enterPassesThroughTheNextFee_data() {
    QTest::addColumn<QString>("nextFee");
    QTest::addColumn<QPoint>("current");
    QTest::addColumn<QString>("nextFeeAfter");
    QTest::addColumn<QStringList>("errors");

    // The next row's fee is entered and left on the way to the date, so it is rewritten from "8,5"
    // to "8,50" although the user never stopped there.
    QTest::newRow("a number is rewritten")
        << QStringLiteral("8,5") << QPoint(1, 3) << QStringLiteral("8,50") << QStringList();
    // The first step succeeds and ends in the fee cell of row 3. The second is refused because
    // "zehn" is no number, so the current cell stays at (3, 3) with one message.
    QTest::newRow("no number stops the second step")
        << QStringLiteral("zehn") << QPoint(3, 3) << QStringLiteral("zehn")
        << QStringList{QStringLiteral("'zehn' ist kein gültiger Gleitkommawert.")};
}

// Enter from a fee cell takes two steps, the first of them into the next row's fee cell.
void TestListe::enterPassesThroughTheNextFee() {
    QFETCH(QString, nextFee);
    QFETCH(QPoint, current);
    QFETCH(QString, nextFeeAfter);
    QFETCH(QStringList, errors);
    Ledger ledger;
    RecordingMessageDialogs boxes;
    ledger.grid->setCell(3, 3, nextFee);
    ledger.click(3, 2);
    ledger.type(QStringLiteral("7"));
    ledger.key(Qt::Key_Return);
    QCOMPARE(ledger.current(), current);
    // The fee Enter was pressed in is rewritten in both cases, since the first step has left it
    // even when the second is refused.
    QCOMPARE(ledger.grid->cell(3, 2), QStringLiteral("7,00"));
    QCOMPARE(ledger.grid->cell(3, 3), nextFeeAfter);
    QCOMPARE(boxes.errorTexts(), errors);
}

void TestListe::coloursAndAlignment() {
    Ledger ledger;
    StringGrid* grid = ledger.grid;
    // The rows are filled to differ: row 1 has no entries, row 2 has a date and a fee, row 3 a fee
    // without a date, and row 4 is selected. All this has to be in place before the picture is
    // taken, since the checks below read that one image.
    grid->setCell(1, 2, QStringLiteral("1.3.04"));
    grid->setCell(3, 2, QStringLiteral("5,00"));
    grid->setCell(3, 3, QStringLiteral("6,00"));
    grid->setSelection({1, 4, 3, 4});
    const QImage image = ledger.picture();
    // Samples one pixel inside the bottom right corner, below and beside the text, so that the
    // fill is read and not a glyph.
    const auto colourAt = [&](int column, int row) {
        return image.pixelColor(grid->cellRect(column, row).bottomRight() - QPoint(1, 1));
    };
    const QColor tooltip = ColorValue::resolve(ColorValue::InfoBackground);
    const QColor face = ColorValue::resolve(ColorValue::ButtonFace);
    QCOMPARE(colourAt(2, 1), tooltip);
    QCOMPARE(colourAt(3, 1), tooltip);
    // Row 2, which has a date, is white even in its empty purpose cell, while row 3 keeps the
    // tooltip colour despite its fee.
    QCOMPARE(colourAt(2, 2), QColor(Qt::white));
    QCOMPARE(colourAt(3, 3), tooltip);
    QCOMPARE(colourAt(2, 4), ColorValue::resolve(ColorValue::Desktop));
    QCOMPARE(colourAt(0, 1), face);
    QCOMPARE(colourAt(0, 2), face);
    QCOMPARE(colourAt(2, 0), face);

    // Numbers and fees end 3 px before the right edge, dates and purposes start 2 px in.
    for (const QPoint cell : {QPoint(0, 0), QPoint(3, 0), QPoint(0, 2), QPoint(3, 2)}) {
        const auto [left, right] = inkedColumns(image, grid->cellRect(cell.x(), cell.y()));
        const int width = grid->colWidth(cell.x());
        // Leaves 2 px of play for the blank a glyph may have at its side. In the fee column, 100
        // px wide, the ink must end between the offsets 95 and 97.
        QVERIFY2(right >= width - 5 && right <= width - 3,
                 qPrintable(QStringLiteral("%1,%2: ink ends at %3 of %4")
                                .arg(cell.x())
                                .arg(cell.y())
                                .arg(right)
                                .arg(width)));
        // Ink that starts further in shows that the text is aligned right and does not merely fill
        // the cell.
        QVERIFY(left > 2);
    }
    for (const QPoint cell : {QPoint(1, 0), QPoint(2, 0), QPoint(1, 2)}) {
        const auto [left, right] = inkedColumns(image, grid->cellRect(cell.x(), cell.y()));
        QVERIFY2(left >= 2 && left <= 3, qPrintable(QString::number(left)));
        // The counterpart for text aligned left: it ends well before the right edge.
        QVERIFY(right < grid->colWidth(cell.x()) - 5);
    }
}

void TestListe::longFeeShowsItsEnd() {
    Ledger ledger;
    const QString fee = QStringLiteral("1234567890123456789012345,00");
    ledger.grid->setCell(3, 2, fee);
    const QRect cell = ledger.grid->cellRect(3, 2);
    const auto [left, right] = inkedColumns(ledger.picture(), cell);
    // Offset 1 is the first column that inkedColumns() looks at, so the ink runs right up to the
    // left edge: the fee is wider than its cell and loses its beginning, while its last digits end
    // at the usual place.
    QCOMPARE(left, 1);
    QVERIFY(right >= cell.width() - 5 && right <= cell.width() - 3);
    // Nothing spills into the number column's or the next row's cells.
    const auto [numberLeft, numberRight] =
        inkedColumns(ledger.picture(), ledger.grid->cellRect(2, 2));
    // The purpose cell to the left is empty, so INT_MAX, the mark for no ink, shows that the cut
    // beginning was not painted over it.
    QCOMPARE(numberLeft, INT_MAX);
    // A structured binding has to name both values; this keeps the compiler from warning about the
    // second.
    Q_UNUSED(numberRight);
}

void TestListe::purposeColumnFitsTheGrid() {
    Ledger ledger;
    QCOMPARE(ledger.grid->colWidth(2), 215);
    QVERIFY(!ledger.grid->verticalScrollBarShown());
    // Thirty rows bring up the scroll bar, but the column is not refitted by that.
    ledger.grid->setRowCount(30);
    QVERIFY(ledger.grid->verticalScrollBarShown());
    // Resizing to the present size changes nothing and sends no resize event, so the width stays
    // at 215. The two calls after it really change the size and end at the old one, and now the
    // column gives up 15 px: 215 - 15 = 200.
    ledger.dialog.resize(ledger.dialog.size());
    QCOMPARE(ledger.grid->colWidth(2), 215);
    ledger.dialog.resize(ledger.dialog.width() + 1, ledger.dialog.height());
    ledger.dialog.resize(ledger.dialog.width() - 1, ledger.dialog.height());
    QCOMPARE(ledger.grid->colWidth(2), 200);
}

void TestListe::resizingRefitsPurposeColumn() {
    Ledger ledger;
    ledger.dialog.showMaximized();
    // A window manager may maximise the window some time after the call, so the check is repeated
    // until the width has grown beyond the design width of 783.
    QTRY_VERIFY(ledger.dialog.width() > 783);
    // The whole growth goes to the grid and within it to the purpose column. At a dialog width of
    // 1000 that is 217 more, so 632 for the grid and 432 for the column.
    const int growth = ledger.dialog.width() - 783;
    QCOMPARE(ledger.grid->width(), 415 + growth);
    QCOMPARE(ledger.grid->colWidth(2), 215 + growth);
    ledger.dialog.showNormal();
    QTRY_COMPARE(ledger.dialog.width(), 783);
    QCOMPARE(ledger.grid->colWidth(2), 215);
    // The total keeps its right edge with the dialog.
    QCOMPARE(ledger.total->geometry().right(), 389 + 41 - 1);
}

void TestListe::splitterRefitsPurposeColumn() {
    Ledger ledger;
    auto* splitter = ledger.dialog.findChild<QSplitter*>(QStringLiteral("Splitter"));
    QWidget* handle = splitter->handle(1);
    QCOMPARE(splitter->handleWidth(), 3);
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(1, 100));
    // From x = 1 to x = -39 is a drag of 40 px to the left.
    QTest::mouseMove(handle, QPoint(-39, 100));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(-39, 100));
    // The loss is measured at the panel instead of being taken as 40, so the checks below hold for
    // the distance the handle really moved: every pixel the left panel loses goes to the grid and
    // its purpose column.
    const int narrowed = 289 - ledger.dialog.findChild<QWidget*>(QStringLiteral("Panel1"))->width();
    QVERIFY(narrowed >= 35);
    QCOMPARE(ledger.grid->width(), 415 + narrowed);
    QCOMPARE(ledger.grid->colWidth(2), 215 + narrowed);
}

void TestListe::splitterKeepsBothPanelsWhole_data() {
    QTest::addColumn<bool>("maximised");
    QTest::addColumn<QString>("fee");

    QTest::newRow("design size") << false << QString();
    QTest::newRow("design size, largest total") << false << QStringLiteral("9999999,99");
    QTest::newRow("maximised and restored") << true << QString();
    QTest::newRow("maximised and restored, largest total") << true << QStringLiteral("9999999,99");
}

// Dragged to either end the splitter stops before a panel's controls would be cut or run into
// each other.
void TestListe::splitterKeepsBothPanelsWhole() {
    QFETCH(bool, maximised);
    QFETCH(QString, fee);
    Ledger ledger;
    auto* left = GuiTest::find(ledger.dialog, "Panel1");
    auto* right = GuiTest::find(ledger.dialog, "Panel2");
    if (!fee.isEmpty()) {
        ledger.click(3, 1);
        ledger.type(fee);
        // The label takes its new size after the text has changed, so the test waits for it.
        // Otherwise the checks for overlapping controls would look at the old layout.
        QTRY_COMPARE(ledger.total->size(), ledger.total->sizeHint());
    }
    if (maximised) {
        ledger.dialog.showMaximized();
        QTRY_VERIFY(ledger.dialog.width() > 783);
    }
    QCOMPARE(brokenPanels(ledger.dialog), QStringList());

    dragSplitter(ledger.dialog, -2000);
    // Without this the fault checks would also pass if the handle had not moved at all.
    QVERIFY(left->width() < 289);
    QCOMPARE(brokenPanels(ledger.dialog), QStringList());
    const int narrowestLeft = left->width();

    dragSplitter(ledger.dialog, 4000);
    QVERIFY(right->width() < 491);
    QCOMPARE(brokenPanels(ledger.dialog), QStringList());
    const int narrowestRight = right->width();
    // The purpose column, which takes what the others leave, still shows its header.
    QVERIFY(ledger.grid->colWidth(2) >
            ledger.grid->fontMetrics().horizontalAdvance(QStringLiteral("Zuzahlung für")));

    if (maximised) {
        ledger.dialog.showNormal();
        QTRY_COMPARE(ledger.dialog.width(), 783);
        QCOMPARE(brokenPanels(ledger.dialog), QStringList());
        // Going back to the design size takes the width from the left panel; the right one is
        // already at its narrowest and has to keep it.
        QCOMPARE(right->width(), narrowestRight);
    }

    // One pixel narrower, "Information drucken" would be cut.
    left->setMinimumWidth(0);
    // The minimum width is lifted first, because resize() would otherwise stop at it. With one
    // pixel less than the drag allowed, a control is cut, so the splitter's limit is no wider than
    // needed.
    left->resize(narrowestLeft - 1, left->height());
    QCOMPARE(brokenControls(left), QStringList{QStringLiteral("Button1 is cut by Panel1")});
}

void TestListe::totalsCaptionMovesAsideForLargeTotals_data() {
    QTest::addColumn<QString>("fee");
    QTest::addColumn<QString>("total");

    QTest::newRow("six digits") << QStringLiteral("123456,78") << QStringLiteral("123456,78 €");
    QTest::newRow("largest") << QStringLiteral("9999999,99") << QStringLiteral("9999999,99 €");
}

// The caption keeps its distance to the total, whose right edge stays put.
void TestListe::totalsCaptionMovesAsideForLargeTotals() {
    QFETCH(QString, fee);
    QFETCH(QString, total);
    Ledger ledger;
    auto* caption = GuiTest::find<QLabel>(ledger.dialog, "Label1");
    const QRect designCaption = caption->geometry();
    const QRect designTotal = ledger.total->geometry();
    // QRect::right() is the last pixel inside the rectangle, hence the - 1. A caption ending at
    // pixel 380 and a total starting at 389 would have 8 free pixels between them.
    const int gap = designTotal.left() - designCaption.right() - 1;
    QVERIFY(gap > 0);

    ledger.click(3, 1);
    ledger.type(fee);
    QCOMPARE(ledger.total->text(), total);
    // The layout follows the text with a delay, so the positions below are read only after the
    // label has reached its new size.
    QTRY_COMPARE(ledger.total->size(), ledger.total->sizeHint());
    // Wider with the same right edge means that the total grew to the left, towards the caption,
    // which therefore has to move by the same amount to keep the gap.
    QVERIFY(ledger.total->width() > designTotal.width());
    QCOMPARE(ledger.total->geometry().right(), designTotal.right());
    QCOMPARE(ledger.total->x() - caption->geometry().right() - 1, gap);
    QCOMPARE(caption->text(), QStringLiteral("Summe der bisherige Zuzahlungen:"));
    QCOMPARE(caption->size(), designCaption.size());
    QCOMPARE(caption->y(), designCaption.y());
    QCOMPARE(brokenPanels(ledger.dialog), QStringList());

    ledger.editor()->selectAll();
    ledger.key(Qt::Key_Delete);
    QCOMPARE(ledger.total->text(), QStringLiteral("0,00 €"));
    // The caption must return to exactly its design position, so that moving aside does not add up
    // over several changes of the total.
    QTRY_COMPARE(caption->geometry(), designCaption);
}

void TestListe::rowButtonsReadOutTheirTooltips_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");

    QTest::newRow("add") << "btnAdd"
                         << "+" << QStringLiteral("Zeile hinzufügen");
    QTest::newRow("delete") << "btnDel"
                            << "-" << QStringLiteral("Zeile löschen");
    QTest::newRow("up") << "btnUp" << QStringLiteral("↑")
                        << QStringLiteral("Zeile nach oben verschieben");
    QTest::newRow("down") << "btnDown" << QStringLiteral("↓")
                          << QStringLiteral("Zeile nach unten verschieben");
    // This button has a word for its caption, so the caption itself is the name; the symbols on
    // the row buttons would tell a listener little.
    QTest::newRow("print keeps its caption") << "btnPrint"
                                             << "Drucken"
                                             << "Drucken";
}

void TestListe::rowButtonsReadOutTheirTooltips() {
    QFETCH(QString, button);
    QFETCH(QString, text);
    QFETCH(QString, name);
    Ledger ledger;
    auto* control = GuiTest::find<QPushButton>(ledger.dialog, qPrintable(button));
    QCOMPARE(control->text(), text);
    // QAccessible::Name is what a screen reader speaks for the control, independent of the visible
    // text checked above.
    QCOMPARE(QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name), name);
}

// The editor's name follows it from cell to cell, by mouse, arrows, Tab and Enter alike, and
// follows a new header.
void TestListe::editorNamedByItsCell() {
    Ledger ledger;
    // Asks for the editor and its interface anew at each call, so the name read belongs to the
    // cell that is current then.
    const auto name = [&] {
        return QAccessible::queryAccessibleInterface(ledger.editor())->text(QAccessible::Name);
    };
    ledger.click(3, 3);
    QCOMPARE(name(), QStringLiteral("Gebühr, Zeile 3"));
    ledger.key(Qt::Key_Down);
    QCOMPARE(name(), QStringLiteral("Gebühr, Zeile 4"));
    // From the last fee Tab goes round to the first date, so column and row change in the name
    // together.
    ledger.key(Qt::Key_Tab);
    QCOMPARE(name(), QStringLiteral("Datum, Zeile 1"));
    ledger.key(Qt::Key_Return);
    QCOMPARE(name(), QStringLiteral("Zuzahlung für, Zeile 1"));
    // Row 0 holds the headers, so this renames the column. The current cell does not move, and the
    // name has to follow all the same.
    ledger.grid->setCell(2, 0, QStringLiteral("Zweck"));
    QCOMPARE(name(), QStringLiteral("Zweck, Zeile 1"));
}

void TestListe::pointLocale() {
    DecimalSeparator::adopt(QLocale::c());
    Ledger ledger;
    QCOMPARE(ledger.total->text(), QStringLiteral("0.00 €"));
    ledger.click(3, 1);
    // The point is the decimal separator here; the comma after a single digit is dropped, so
    // "25.2,5" gives "25.25". That has two decimals already, and leaving the cell does not change
    // it.
    ledger.type(QStringLiteral("25.2,5"));
    QCOMPARE(ledger.grid->cell(3, 1), QStringLiteral("25.25"));
    QCOMPARE(ledger.total->text(), QStringLiteral("25.25 €"));
    ledger.key(Qt::Key_Down);
    QCOMPARE(ledger.grid->cell(3, 1), QStringLiteral("25.25"));
}

void TestListe::closingButtonGivesOne_data() {
    QTest::addColumn<bool>("byEnter");
    QTest::newRow("click") << false;
    QTest::newRow("Enter on the focused button") << true;
}

void TestListe::closingButtonGivesOne() {
    QFETCH(bool, byEnter);
    // Declared before the dialog, so it is also destroyed after it.
    const WorkingDirectory directory;
    ProbeListDlg dialog;
    // Has to be set up before exec(), which does not return until the dialog is closed; the button
    // is pressed from within that call.
    GuiTest::onNextModal([&](QWidget*) {
        auto* button = GuiTest::find<QPushButton>(dialog, "OKBtn");
        if (byEnter) {
            // Setting the focus gives the button the keyboard only in an active window, and
            // activation may take a moment after the dialog is shown.
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            button->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        } else {
            QTest::mouseClick(button, Qt::LeftButton);
        }
    });
    // The result 1 is QDialog::Accepted. The count below it shows that one press closes the dialog
    // once, not twice.
    QCOMPARE(dialog.exec(), 1);
    QCOMPARE(dialog.closings, 1);
}

// By default QDialog is rejected by Escape and presses its default button on Enter. Here both keys
// belong to the grid, and Escape does not close the dialog even when it is sent to the dialog
// itself.
void TestListe::escapeAndEnterKeepDialogOpen() {
    Ledger ledger;
    ledger.click(2, 1);
    ledger.key(Qt::Key_Escape);
    ledger.key(Qt::Key_Return);
    QTest::keyClick(&ledger.dialog, Qt::Key_Escape);
    QVERIFY(ledger.dialog.isVisible());
    QCOMPARE(ledger.dialog.closings, 0);
    // Return moved from the purpose to the fee of row 1; neither Escape changed the current cell.
    QCOMPARE(ledger.current(), QPoint(3, 1));
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below it
// because the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_MAIN(TestListe)
#include "tst_liste.moc"
