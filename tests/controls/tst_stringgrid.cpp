/*
 * Checks StringGrid both as a program uses it and as a user does, through keys and clicks on its
 * cell editor. Grid coordinates count a fixed header row 0 and a fixed number column 0, while the
 * model counts data cells from 0, so grid cell (2, 3) is model column 1, row 2. Fixture logs each
 * move OnSelectCell is asked about and can refuse one target by throwing. A refused program call
 * passes the exception to its caller, whereas a refused user move ends in an error box. Moves made
 * during set-up are logged too, so tests clear the log before the step they check.
 */
#include "controls/StringGrid.h"
#include "platform/core/AppError.h"
#include "platform/forms/ColorValue.h"
#include "platform/forms/StorableTextValidator.h"
#include "tests/support/GuiTest.h"
#include "tests/support/RecordingMessageDialogs.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// A shown grid of four columns and six rows (five data rows) that logs its cell moves, with the
// cell validator the ledger gives its grid.
class Fixture {
public:
    // QVERIFY may be used here because a constructor can return early; a failure marks the test
    // but leaves the fixture in use. The grid must be active and focused before keys are sent to
    // its editor.
    Fixture() {
        grid.setCellValidator(
            new StorableTextValidator(StorableTextValidator::Storage::ScrambledLine, &grid));
        grid.setColumnCount(4);
        grid.setRowCount(6);
        grid.resize(415, 313);
        // Runs before the move, so the current cell it logs is still the old one. Throwing is how
        // a handler refuses: the grid then stays where it was, except when shrinking has removed
        // that cell.
        grid.OnSelectCell = [this](int column, int row) {
            log << QStringLiteral("select %1,%2 from %3,%4")
                       .arg(column)
                       .arg(row)
                       .arg(grid.currentColumn())
                       .arg(grid.currentRow());
            if (QPoint(column, row) == refused) {
                throw AppError::conversion(QStringLiteral("verweigert"));
            }
        };
        grid.show();
        grid.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        grid.setFocus();
    }

    QLineEdit* editor() const { return grid.cellEditor(); }
    // Cells are written as points throughout, with x as the column and y as the row.
    QPoint current() const { return {grid.currentColumn(), grid.currentRow()}; }
    QPoint centreOf(int column, int row) const { return grid.cellRect(column, row).center(); }
    void click(int column, int row) { GuiTest::clickCell(grid, column, row); }

    // modelTester takes this grid's model while the members are initialised, before the
    // constructor body runs, so the counts set there are already watched. That needs grid to be
    // declared first.
    StringGrid grid;
    // Every change the grid makes to its model must be one a Qt view can follow.
    QAbstractItemModelTester modelTester{grid.model(),
                                         QAbstractItemModelTester::FailureReportingMode::QtTest};
    QStringList log;
    // Matches no cell by default, so nothing is refused until a test sets it.
    QPoint refused{-1, -1};
};

} // namespace

class TestStringGrid : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void countsKeepTextsAndFixedCells();
    void rowsAsLists();
    void programWritesRaiseNothingButRefreshEditor();
    void typingWritesCellAndLeavingWritesBack();
    void escapeGivesBackTheTextOnEntry();
    void moveAsksTargetFirst();
    void refusedMoveByProgramPropagates();
    void userMoves_data();
    void userMoves();
    void refusedUserMoveShowsError_data();
    void refusedUserMoveShowsError();
    void fixedCellsCannotBecomeCurrent();
    void selectionMovesCurrentOnly();
    void shrinkingMovesCurrentIntoGrid();
    void keyEvents();
    void typedCharactersTheFileCannotHoldAreRefused_data();
    void typedCharactersTheFileCannotHoldAreRefused();
    void pastedTextIsMended_data();
    void pastedTextIsMended();
    void editingMendsControlCharactersAProgramWrote();
    void longTextSurvivesTheEditor();
    void composedKeyTextTypesEachCharacter();
    void drawCellGetsRectStateAndColours();
    void scrollBarFollowsRows();
    void columnBorderDrag();
    void fixedCellsStayWhileScrolling();
    void removeRowIsShiftingUpAndShrinking_data();
    void removeRowIsShiftingUpAndShrinking();
    void numberColumnWritesReachTheScreen();
    void takesAWholeTableInOneReset();
};

// Runs after each test function and data row. A window left open could take the activation that
// the next Fixture waits for.
void TestStringGrid::cleanup() {
    QVERIFY2(GuiTest::visibleWindows().isEmpty(), qPrintable(GuiTest::visibleWindows().join(u',')));
}

void TestStringGrid::countsKeepTextsAndFixedCells() {
    StringGrid grid;
    const QAbstractItemModelTester modelTester(
        grid.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    grid.setColumnCount(3);
    grid.setRowCount(4);
    grid.setCell(0, 0, QStringLiteral("Nr."));
    grid.setCell(2, 0, QStringLiteral("Kopf"));
    grid.setCell(0, 3, QStringLiteral("3."));
    grid.setCell(2, 3, QStringLiteral("unten"));
    grid.setCell(1, 1, QStringLiteral("oben"));
    // Column 3 lies outside a grid of three columns. The write is dropped and the later read gives
    // an empty text; neither is an error.
    grid.setCell(3, 1, QStringLiteral("außerhalb"));

    QCOMPARE(grid.cell(0, 0), QStringLiteral("Nr."));
    // Header section 1 belongs to grid column 2, and vertical section 2 to grid row 3.
    QCOMPARE(grid.model()->headerData(1, Qt::Horizontal), QVariant(QStringLiteral("Kopf")));
    QCOMPARE(grid.model()->headerData(2, Qt::Vertical), QVariant(QStringLiteral("3.")));
    QCOMPARE(grid.cell(3, 1), QString());

    // Shrinking discards what falls away: after going to 3 rows and back to 5, row 3 is empty in
    // both its number and its data cell, while row 1 keeps its text.
    grid.setRowCount(3);
    grid.setRowCount(5);
    QCOMPARE(grid.rowCount(), 5);
    QCOMPARE(grid.cell(2, 3), QString());
    QCOMPARE(grid.cell(0, 3), QString());
    QCOMPARE(grid.cell(1, 1), QStringLiteral("oben"));

    grid.setColumnCount(2);
    grid.setColumnCount(3);
    QCOMPARE(grid.cell(2, 0), QString());
    // The model leaves out the fixed cells: 3 columns and 5 rows in the grid are 2 and 4 here.
    QCOMPARE(grid.model()->columnCount(), 2);
    QCOMPARE(grid.model()->rowCount(), 4);

    // The fixed row and column always keep a data cell beside them.
    grid.setRowCount(0);
    grid.setColumnCount(1);
    QCOMPARE(grid.rowCount(), 2);
    QCOMPARE(grid.columnCount(), 2);
}

// A list replaces the whole row. Entries beyond the last column are dropped, and columns the list
// does not reach are emptied instead of keeping their old text. The first entry goes to the number
// column and so appears as a vertical header.
void TestStringGrid::rowsAsLists() {
    StringGrid grid;
    const QAbstractItemModelTester modelTester(
        grid.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    grid.setColumnCount(4);
    grid.setRowTexts(2, {QStringLiteral("2."), QStringLiteral("a"), QStringLiteral("b"),
                         QStringLiteral("c"), QStringLiteral("zu viel")});
    QCOMPARE(grid.rowTexts(2), (QStringList{QStringLiteral("2."), QStringLiteral("a"),
                                            QStringLiteral("b"), QStringLiteral("c")}));
    grid.setRowTexts(2, {QStringLiteral("x")});
    QCOMPARE(grid.rowTexts(2), (QStringList{QStringLiteral("x"), {}, {}, {}}));
    QCOMPARE(grid.model()->headerData(1, Qt::Vertical), QVariant(QStringLiteral("x")));
    grid.setRowTexts(0, {QStringLiteral("Nr."), QStringLiteral("Datum")});
    QCOMPARE(grid.model()->headerData(0, Qt::Horizontal), QVariant(QStringLiteral("Datum")));
}

// A write to the cell under the editor must show there at once, whether it comes alone or as part
// of a row; a write to another cell leaves the editor's text alone. The third list entry belongs
// to column 2, hence zeile. Neither kind of write counts as a move.
void TestStringGrid::programWritesRaiseNothingButRefreshEditor() {
    Fixture f;
    f.grid.setCurrentCell(2, 3);
    f.log.clear();
    f.grid.setCell(2, 3, QStringLiteral("neu"));
    f.grid.setCell(1, 1, QStringLiteral("anderswo"));
    QCOMPARE(f.editor()->text(), QStringLiteral("neu"));
    f.grid.setRowTexts(3, {QStringLiteral("3."), QStringLiteral("a"), QStringLiteral("zeile")});
    QCOMPARE(f.editor()->text(), QStringLiteral("zeile"));
    QCOMPARE(f.log, QStringList());
}

void TestStringGrid::typingWritesCellAndLeavingWritesBack() {
    Fixture f;
    f.grid.setCell(2, 1, QStringLiteral("alt"));
    f.grid.setCurrentCell(2, 1);
    f.log.clear();
    QCOMPARE(f.editor()->text(), QStringLiteral("alt"));
    // Entering a cell selects its text, so typing replaces it.
    GuiTest::typeText(f.editor(), QStringLiteral("Zä"));
    // Each keystroke reaches the cell immediately, not just when the editor leaves it.
    QCOMPARE(f.grid.cell(2, 1), QStringLiteral("Zä"));
    QTest::keyClick(f.editor(), Qt::Key_Backspace);
    QCOMPARE(f.grid.cell(2, 1), QStringLiteral("Z"));
    QTest::keyClick(f.editor(), Qt::Key_Down);
    QCOMPARE(f.log, QStringList{QStringLiteral("select 2,2 from 2,1")});
    QCOMPARE(f.grid.cell(2, 1), QStringLiteral("Z"));
}

// Escape gives back what the cell held when the editor came to it, as the user's own change, so
// that whoever follows the cells hears of it.
void TestStringGrid::escapeGivesBackTheTextOnEntry() {
    Fixture f;
    f.grid.setCell(1, 1, QStringLiteral("12.03.26"));
    f.grid.setCell(3, 5, QStringLiteral("4,50"));
    f.grid.setCurrentCell(3, 5);
    // Follows the model the way a view would, to prove that Escape announces its change.
    QSignalSpy writes(f.grid.model(), &QAbstractItemModel::dataChanged);

    // Tab from the last cell wraps to the first, whose text it selects: a digit replaces it.
    QTest::keyClick(f.editor(), Qt::Key_Tab);
    QCOMPARE(f.current(), QPoint(1, 1));
    GuiTest::typeText(f.editor(), QStringLiteral("1"));
    QCOMPARE(f.grid.cell(1, 1), QStringLiteral("1"));
    // Drops the signals from typing, so the single one counted below belongs to Escape.
    writes.clear();
    GuiTest::pressKey(f.editor(), Qt::Key_Escape);
    QCOMPARE(f.editor()->text(), QStringLiteral("12.03.26"));
    QCOMPARE(f.editor()->selectedText(), QStringLiteral("12.03.26"));
    QCOMPARE(f.grid.cell(1, 1), QStringLiteral("12.03.26"));
    QCOMPARE(writes.size(), 1);

    // Left and come back to, the cell's entry is what it holds then.
    GuiTest::typeText(f.editor(), QStringLiteral("13.03.26"));
    // Going down and back up makes 13.03.26 the text the cell had on entry. Escape therefore
    // returns to it and not to the older 12.03.26.
    QTest::keyClick(f.editor(), Qt::Key_Down);
    QTest::keyClick(f.editor(), Qt::Key_Up);
    GuiTest::typeText(f.editor(), QStringLiteral("x"));
    GuiTest::pressKey(f.editor(), Qt::Key_Escape);
    QCOMPARE(f.grid.cell(1, 1), QStringLiteral("13.03.26"));

    // What the program writes into the cell under the editor is its new entry.
    GuiTest::typeText(f.editor(), QStringLiteral("x"));
    f.grid.setCell(1, 1, QStringLiteral("14.03.26"));
    GuiTest::typeText(f.editor(), QStringLiteral("y"));
    GuiTest::pressKey(f.editor(), Qt::Key_Escape);
    QCOMPARE(f.grid.cell(1, 1), QStringLiteral("14.03.26"));
    // Escape neither moves the current cell nor closes the grid.
    QCOMPARE(f.current(), QPoint(1, 1));
    QVERIFY(f.grid.isVisible());
}

void TestStringGrid::moveAsksTargetFirst() {
    Fixture f;
    f.grid.setCell(3, 2, QStringLiteral("drei"));
    f.grid.setCurrentRow(2);
    f.grid.setCurrentColumn(3);
    // Asking for the column already current is no move, so it leaves no log entry.
    f.grid.setCurrentColumn(3);
    QCOMPARE(f.log, (QStringList{QStringLiteral("select 1,2 from 1,1"),
                                 QStringLiteral("select 3,2 from 1,2")}));
    QCOMPARE(f.current(), QPoint(3, 2));
    QCOMPARE(f.editor()->text(), QStringLiteral("drei"));
    // cellRect is in grid coordinates and the editor's geometry in viewport coordinates, so the
    // viewport's position has to be taken off.
    QCOMPARE(f.editor()->geometry(), f.grid.cellRect(3, 2).translated(-f.grid.viewport()->pos()));
}

// The exception reaches the caller and no box appears. The second call inside the block is never
// reached, which the single log entry proves, and cell and editor both stay at (2, 1).
void TestStringGrid::refusedMoveByProgramPropagates() {
    Fixture f;
    RecordingMessageDialogs boxes;
    f.refused = {2, 2};
    f.grid.setCurrentColumn(2);
    f.log.clear();
    // A handler that moves twice stops after the failed first move.
    QVERIFY_THROWS_EXCEPTION(AppError, {
        f.grid.setCurrentRow(2);
        f.grid.setCurrentColumn(1);
    });
    QCOMPARE(f.current(), QPoint(2, 1));
    QCOMPARE(f.log, QStringList{QStringLiteral("select 2,2 from 2,1")});
    QCOMPARE(f.editor()->geometry().topLeft(),
             f.grid.cellRect(2, 1).topLeft() - f.grid.viewport()->pos());
    QVERIFY(boxes.errors.isEmpty());
}

// The grid has data columns 1 to 3 and data rows 1 to 5, which are the edges these rows run into.
// A target equal to the start means that the key must do nothing.
void TestStringGrid::userMoves_data() {
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QString>("startText");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QPoint>("target");

    const int none = Qt::NoModifier;
    QTest::newRow("down") << QPoint(2, 2) << QString() << int(Qt::Key_Down) << none << QPoint(2, 3);
    QTest::newRow("up") << QPoint(2, 2) << QString() << int(Qt::Key_Up) << none << QPoint(2, 1);
    QTest::newRow("up stays below header")
        << QPoint(2, 1) << QString() << int(Qt::Key_Up) << none << QPoint(2, 1);
    QTest::newRow("down stays in last row")
        << QPoint(2, 5) << QString() << int(Qt::Key_Down) << none << QPoint(2, 5);
    // Entering a cell selects its whole text. With everything selected, the arrow leaves the cell
    // instead of moving the text cursor.
    QTest::newRow("left over selected text")
        << QPoint(2, 2) << QStringLiteral("abc") << int(Qt::Key_Left) << none << QPoint(1, 2);
    QTest::newRow("left stays beside number column")
        << QPoint(1, 2) << QString() << int(Qt::Key_Left) << none << QPoint(1, 2);
    QTest::newRow("right over selected text")
        << QPoint(2, 2) << QStringLiteral("abc") << int(Qt::Key_Right) << none << QPoint(3, 2);
    QTest::newRow("tab") << QPoint(2, 2) << QString() << int(Qt::Key_Tab) << none << QPoint(3, 2);
    // Tab runs along the row, then down: (3, 2) leads to (1, 3), and the last cell (3, 5) to (1,
    // 1).
    QTest::newRow("tab wraps to next row")
        << QPoint(3, 2) << QString() << int(Qt::Key_Tab) << none << QPoint(1, 3);
    QTest::newRow("tab wraps to top")
        << QPoint(3, 5) << QString() << int(Qt::Key_Tab) << none << QPoint(1, 1);
    // Qt reports Shift+Tab as a key of its own, Key_Backtab.
    QTest::newRow("shift tab") << QPoint(2, 2) << QString() << int(Qt::Key_Backtab)
                               << int(Qt::ShiftModifier) << QPoint(1, 2);
    QTest::newRow("shift tab wraps") << QPoint(1, 2) << QString() << int(Qt::Key_Backtab)
                                     << int(Qt::ShiftModifier) << QPoint(3, 1);
    QTest::newRow("home") << QPoint(3, 2) << QString() << int(Qt::Key_Home) << none << QPoint(1, 2);
    QTest::newRow("end") << QPoint(1, 2) << QString() << int(Qt::Key_End) << none << QPoint(3, 2);
    QTest::newRow("ctrl end") << QPoint(1, 2) << QString() << int(Qt::Key_End)
                              << int(Qt::ControlModifier) << QPoint(3, 5);
    QTest::newRow("ctrl home") << QPoint(3, 4) << QString() << int(Qt::Key_Home)
                               << int(Qt::ControlModifier) << QPoint(1, 1);
    // All five data rows fit in view, so one page reaches the last row.
    QTest::newRow("page down") << QPoint(2, 1) << QString() << int(Qt::Key_PageDown) << none
                               << QPoint(2, 5);
    QTest::newRow("page up") << QPoint(2, 5) << QString() << int(Qt::Key_PageUp) << none
                             << QPoint(2, 1);
}

void TestStringGrid::userMoves() {
    QFETCH(QPoint, start);
    QFETCH(QString, startText);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QPoint, target);

    Fixture f;
    f.grid.setCell(start.x(), start.y(), startText);
    f.grid.setCurrentCell(start.x(), start.y());
    f.log.clear();
    QTest::keyClick(f.editor(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(f.current(), target);
    // One key makes one question, even when it changes both row and column as the wrapping rows
    // do. No question is asked when the cell stays the same.
    const QString select = QStringLiteral("select %1,%2 from %3,%4")
                               .arg(target.x())
                               .arg(target.y())
                               .arg(start.x())
                               .arg(start.y());
    QCOMPARE(f.log, target == start ? QStringList() : QStringList{select});
    // Leaving writes the editor's text back, so the start cell must still hold exactly what it
    // held.
    QCOMPARE(f.grid.cell(start.x(), start.y()), startText);
}

void TestStringGrid::refusedUserMoveShowsError_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("click") << QStringLiteral("click");
    QTest::newRow("arrow") << QStringLiteral("arrow");
    QTest::newRow("tab") << QStringLiteral("tab");
}

void TestStringGrid::refusedUserMoveShowsError() {
    QFETCH(QString, way);
    Fixture f;
    RecordingMessageDialogs boxes;
    f.grid.setCurrentCell(2, 2);
    f.refused = {3, 2};
    // Trying twice shows that a refusal leaves the grid usable: the second attempt asks again and
    // shows its own box. The expected list is two copies of the same text.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (way == u"click") {
            f.click(3, 2);
        } else {
            QTest::keyClick(f.editor(), way == u"tab" ? Qt::Key_Tab : Qt::Key_Right);
        }
    }
    QCOMPARE(boxes.errorTexts(), (QStringList{2, QStringLiteral("verweigert.")}));
    QCOMPARE(f.current(), QPoint(2, 2));
}

// Clicks on the number column, the header row and the corner are ignored. A program's request is
// moved to the nearest data cell instead, so (0, 0) becomes (1, 1).
void TestStringGrid::fixedCellsCannotBecomeCurrent() {
    Fixture f;
    f.grid.setCurrentCell(2, 2);
    f.log.clear();
    f.click(0, 3);
    f.click(2, 0);
    f.click(0, 0);
    QCOMPARE(f.current(), QPoint(2, 2));
    f.click(3, 4);
    QCOMPARE(f.current(), QPoint(3, 4));
    // Asked for by the program, a fixed cell gives the nearest data cell.
    f.grid.setCurrentCell(0, 0);
    QCOMPARE(f.current(), QPoint(1, 1));
}

// setSelection makes the far corner of its range current, here (3, 30), without scrolling, without
// asking OnSelectCell and without moving the editor. Until the next real move, the current cell
// and the cell being edited are therefore different ones.
void TestStringGrid::selectionMovesCurrentOnly() {
    Fixture f;
    f.grid.setRowCount(40);
    f.grid.setCurrentCell(2, 2);
    f.log.clear();
    const int scrolled = f.grid.verticalScrollBar()->value();
    f.grid.setSelection({1, 30, 3, 30});
    QCOMPARE(f.current(), QPoint(3, 30));
    QCOMPARE(f.grid.selection(), (StringGrid::Selection{1, 30, 3, 30}));
    QCOMPARE(f.grid.verticalScrollBar()->value(), scrolled);
    QCOMPARE(f.log, QStringList());

    // The editor still edits its cell until the grid next moves it.
    GuiTest::typeText(f.editor(), QStringLiteral("x"));
    QCOMPARE(f.grid.cell(2, 2), QStringLiteral("x"));
    QCOMPARE(f.grid.cell(3, 30), QString());

    // Starts from the current cell (3, 30), not from the editor's (2, 2): the column stays 3, and
    // the selection shrinks to the new cell.
    f.grid.setCurrentRow(29);
    QCOMPARE(f.log, QStringList{QStringLiteral("select 3,29 from 3,30")});
    QCOMPARE(f.grid.cell(2, 2), QStringLiteral("x"));
    QCOMPARE(f.grid.selection(), (StringGrid::Selection{3, 29, 3, 29}));
}

// With 4 rows the last one is row 3, so the current cell goes from (3, 5) to (3, 3) and the
// handler is asked as for any move. The text typed in row 5 goes with its row and does not return
// when the grid grows.
void TestStringGrid::shrinkingMovesCurrentIntoGrid() {
    Fixture f;
    f.grid.setCurrentCell(3, 5);
    GuiTest::typeText(f.editor(), QStringLiteral("weg"));
    f.log.clear();
    f.grid.setRowCount(4);
    QCOMPARE(f.current(), QPoint(3, 3));
    QCOMPARE(f.log, QStringList{QStringLiteral("select 3,3 from 3,5")});
    f.grid.setRowCount(6);
    QCOMPARE(f.grid.cell(3, 5), QString());

    // Refused, the move still ends inside the grid, and the error reaches the caller.
    f.refused = {3, 2};
    // With 3 rows the target is (3, 2), which the handler refuses. The old row no longer exists,
    // so the cell moves all the same and the exception is passed on afterwards.
    QVERIFY_THROWS_EXCEPTION(AppError, f.grid.setRowCount(3));
    QCOMPARE(f.current(), QPoint(3, 2));
}

// Both handlers take their argument by reference. Setting the key to 0 or the character to null
// swallows it, and another character replaces the one typed: axy becomes aY, because x is dropped
// and y is exchanged.
void TestStringGrid::keyEvents() {
    Fixture f;
    QList<int> keys;
    QString passed;
    f.grid.OnKeyDown = [&](int& key, Qt::KeyboardModifiers) {
        keys << key;
        if (key == Qt::Key_Down) {
            key = 0;
        }
    };
    f.grid.OnKeyPress = [&](QChar& character) {
        passed += character;
        if (character == u'x') {
            character = QChar();
        } else if (character == u'y') {
            character = u'Y';
        }
    };
    QTest::keyClicks(f.editor(), QStringLiteral("axy"));
    QTest::keyClick(f.editor(), Qt::Key_Return);
    QTest::keyClick(f.editor(), Qt::Key_Down);
    QCOMPARE(f.grid.cell(1, 1), QStringLiteral("aY"));
    // Return reaches OnKeyDown but not OnKeyPress, so it is missing here.
    QCOMPARE(passed, QStringLiteral("axy"));
    QCOMPARE(keys, (QList<int>{Qt::Key_A, Qt::Key_X, Qt::Key_Y, Qt::Key_Return, Qt::Key_Down}));
    // Down was set to 0 in OnKeyDown, so the cell did not move.
    QCOMPARE(f.current(), QPoint(1, 1));
}

// Typing is filtered character by character: a refused one is left out and the others around it
// still arrive.
void TestStringGrid::typedCharactersTheFileCannotHoldAreRefused_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("cell");

    QTest::newRow("code page 1252") << QStringLiteral("äöüß€„“") << QStringLiteral("äöüß€„“");
    QTest::newRow("outside code page 1252")
        << QStringLiteral("a\u0142\u20B9b") << QStringLiteral("ab");
    // Code page 1252 assigns no character to the bytes 81 and 8D.
    QTest::newRow("undefined code page bytes")
        << QStringLiteral("a\u0081\u008Db") << QStringLiteral("ab");
    QTest::newRow("control characters") << QStringLiteral("a\u0001\u001Fb") << QStringLiteral("ab");
}

void TestStringGrid::typedCharactersTheFileCannotHoldAreRefused() {
    QFETCH(QString, typed);
    QFETCH(QString, cell);
    Fixture f;
    GuiTest::typeText(f.editor(), typed);
    QCOMPARE(f.grid.cell(1, 1), cell);
    QCOMPARE(f.editor()->text(), cell);
}

// Pasted text is repaired instead of being refused as a whole. A tab or line break becomes one
// space, with CR LF counting as one break, and characters that cannot be stored are dropped.
void TestStringGrid::pastedTextIsMended_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("cell");

    QTest::newRow("tab") << QStringLiteral("a\tb") << QStringLiteral("a b");
    QTest::newRow("CR LF") << QStringLiteral("a\r\nb") << QStringLiteral("a b");
    QTest::newRow("LF and CR") << QStringLiteral("a\nb\rc") << QStringLiteral("a b c");
    QTest::newRow("unrepresentable") << QStringLiteral("\u0142x\u2603") << QStringLiteral("x");
    QTest::newRow("other controls") << QStringLiteral("\u0001a\u007F\u0090") << QStringLiteral("a");
    QTest::newRow("kept") << QStringLiteral("12,50 € für Brillen")
                          << QStringLiteral("12,50 € für Brillen");
}

void TestStringGrid::pastedTextIsMended() {
    QFETCH(QString, pasted);
    QFETCH(QString, cell);
    Fixture f;
    QApplication::clipboard()->setText(pasted);
    f.editor()->paste();
    QCOMPARE(f.grid.cell(1, 1), cell);

    // A program's text is shown and kept as it stands.
    f.grid.setCell(1, 1, pasted);
    QCOMPARE(f.editor()->text(), pasted);
    // Moving away writes the editor's text back, and that path must not mend it either.
    f.grid.setCurrentRow(2);
    QCOMPARE(f.grid.cell(1, 1), pasted);
}

// A loaded cell keeps its control characters until the user edits it; from then on it holds only
// what a saved line can hold, whatever the key stream makes of the rest of the text.
void TestStringGrid::editingMendsControlCharactersAProgramWrote() {
    Fixture f;
    // The literal is split because a hex escape takes every hex digit that follows: written in one
    // piece, the b would become part of the character code.
    const QString loaded = QStringLiteral("a\x01"
                                          "b\tc\rd");
    f.grid.setCell(2, 1, loaded);
    f.grid.setCurrentCell(2, 1);
    QCOMPARE(f.editor()->text(), loaded);
    // Placing the cursor removes the selection made on entry; otherwise x would replace the text
    // instead of being added to it.
    f.editor()->setCursorPosition(0);
    GuiTest::typeText(f.editor(), QStringLiteral("x"));
    // The edit mends the whole text, not just the typed part: code 1 is dropped, tab and CR become
    // spaces.
    QCOMPARE(f.grid.cell(2, 1), QStringLiteral("xab c d"));
}

// The editor shows and writes back every cell it passes: it must not cut a long one.
void TestStringGrid::longTextSurvivesTheEditor() {
    Fixture f;
    // Longer than 32767, the length to which a QLineEdit limits its text by default.
    const QString longText(40000, u'x');
    f.grid.setCell(2, 2, longText);
    f.click(2, 2);
    QCOMPARE(f.editor()->text().size(), longText.size());
    f.click(1, 3);
    QCOMPARE(f.grid.cell(2, 2), longText);
}

// An input method or a composed key can deliver several characters in one event. Each has to pass
// OnKeyPress and the validator separately: b is swallowed by the handler and the control character
// is refused, which leaves the other two.
void TestStringGrid::composedKeyTextTypesEachCharacter() {
    Fixture f;
    f.grid.OnKeyPress = [](QChar& character) {
        if (character == u'b') {
            character = QChar();
        }
    };
    f.click(2, 1);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("abä\x01"));
    QApplication::sendEvent(f.editor(), &press);
    QCOMPARE(f.grid.cell(2, 1), QStringLiteral("aä"));
}

void TestStringGrid::drawCellGetsRectStateAndColours() {
    Fixture f;
    // Keeps what the grid hands to OnDrawCell for one cell. Brush and pen are read at the time of
    // the call, because the grid sets them for each cell before asking.
    struct Drawn {
        QRect rect;
        StringGrid::DrawStates state;
        QColor fill;
        QColor ink;
    };
    QHash<QPoint, Drawn> drawn;
    f.grid.setCellColor(QColor(0xE7, 0xE8, 0xEC));
    f.grid.setCell(2, 4, QStringLiteral("Inhalt"));
    f.grid.setCurrentCell(1, 1);
    // Set after the current cell, so the editor stays at (1, 1) and covers none of the cells
    // examined.
    f.grid.setSelection({2, 3, 3, 3});
    f.grid.OnDrawCell = [&](int column, int row, const QRect& rect, StringGrid::DrawStates state,
                            QPainter& surface) {
        drawn[QPoint(column, row)] = {rect, state, surface.brush().color(), surface.pen().color()};
        if (QPoint(column, row) == QPoint(3, 4)) {
            surface.fillRect(rect, Qt::red);
        }
    };
    // Drawing happens here and fills drawn through the handler. The image uses the same
    // coordinates as cellRect.
    const QImage image = f.grid.grab().toImage();

    const auto fixed = StringGrid::DrawStates(StringGrid::DrawState::Fixed);
    QCOMPARE(drawn.value(QPoint(0, 0)).state, fixed);
    QCOMPARE(drawn.value(QPoint(0, 0)).fill, ColorValue::resolve(ColorValue::ButtonFace));
    QCOMPARE(drawn.value(QPoint(2, 0)).state, fixed);
    QCOMPARE(drawn.value(QPoint(0, 5)).state, fixed);
    QCOMPARE(drawn.value(QPoint(2, 4)).state, StringGrid::DrawStates());
    QCOMPARE(drawn.value(QPoint(2, 4)).fill, QColor(0xE7, 0xE8, 0xEC));
    QCOMPARE(drawn.value(QPoint(2, 3)).state,
             StringGrid::DrawStates(StringGrid::DrawState::Selected));
    // The selection is painted in the palette's active colours.
    QCOMPARE(drawn.value(QPoint(2, 3)).fill,
             f.grid.palette().color(QPalette::Active, QPalette::Highlight));
    QCOMPARE(drawn.value(QPoint(2, 3)).ink,
             f.grid.palette().color(QPalette::Active, QPalette::HighlightedText));
    QCOMPARE(drawn.value(QPoint(3, 4)).rect.size(), QSize(100, StringGrid::RowHeight));

    // The handler's drawing shows where the grid places the cell, and the grid's own text sits
    // 2 px right and below the cell's corner.
    const QRect red = f.grid.cellRect(3, 4);
    QCOMPARE(image.pixelColor(red.topLeft()), QColor(Qt::red));
    QCOMPARE(image.pixelColor(red.bottomRight()), QColor(Qt::red));
    // One pixel beyond the corner must not be red, so the rectangle given to the handler is no
    // larger than the cell.
    QCOMPARE_NE(image.pixelColor(red.bottomRight() + QPoint(1, 1)), QColor(Qt::red));
    const QRect text = f.grid.cellRect(2, 4);
    // Grows into the box around all pixels that differ from the cell's colour, which is where the
    // text was drawn. If nothing was drawn it stays invalid, and the check below fails before any
    // distance is measured.
    QRect inked;
    for (int y = text.top(); y <= text.bottom(); ++y) {
        for (int x = text.left(); x <= text.right(); ++x) {
            if (image.pixelColor(x, y) != QColor(0xE7, 0xE8, 0xEC)) {
                inked |= QRect(x, y, 1, 1);
            }
        }
    }
    QVERIFY(inked.isValid());
    // One pixel more than 2 is allowed, as a glyph may begin slightly to the right of its origin.
    QVERIFY2(inked.left() - text.left() >= 2 && inked.left() - text.left() <= 3,
             qPrintable(QString::number(inked.left() - text.left())));
    QVERIFY(inked.top() - text.top() >= 2);
}

// At this height 5 rows fit and 20 do not. verticalScrollBarShown has to answer before the grid is
// shown, when isVisible would still be false. The last check waits, since the bar may not
// disappear until events have been processed.
void TestStringGrid::scrollBarFollowsRows() {
    StringGrid grid;
    grid.setColumnCount(4);
    grid.resize(415, 313);
    grid.setRowCount(5);
    QVERIFY(!grid.verticalScrollBarShown());
    grid.setRowCount(20);
    QVERIFY(grid.verticalScrollBarShown());
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QVERIFY(grid.verticalScrollBar()->isVisible());
    grid.setRowCount(5);
    QVERIFY(!grid.verticalScrollBarShown());
    QTRY_VERIFY(!grid.verticalScrollBar()->isVisible());
    grid.close();
}

void TestStringGrid::columnBorderDrag() {
    Fixture f;
    QHeaderView* header = f.grid.horizontalHeader();
    // The border between columns 1 and 2, in the header's viewport.
    const int border = header->sectionViewportPosition(0) + header->sectionSize(0) - 1;
    QWidget* handle = header->viewport();
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(border, 10));
    // The drag is 30 pixels, and a column starts out 100 wide, hence 130. The editor stands in
    // column 1 and has to take the new width at once.
    QTest::mouseMove(handle, QPoint(border + 30, 10));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(border + 30, 10));
    QCOMPARE(f.grid.colWidth(1), 130);
    QCOMPARE(f.current(), QPoint(1, 1));
    QCOMPARE(f.editor()->width(), 130);

    // The fixed column's border lies at the right of the corner cell.
    QWidget* corner = f.grid.childAt(f.centreOf(0, 0));
    const QPoint grip(corner->width() - 1, 10);
    QTest::mousePress(corner, Qt::LeftButton, {}, grip);
    QTest::mouseMove(corner, grip + QPoint(20, 0));
    QTest::mouseRelease(corner, Qt::LeftButton, {}, grip + QPoint(20, 0));
    QCOMPARE(f.grid.colWidth(0), 100 + 20);
    // QRect::right is the last pixel inside the rectangle. One step leads past it and a second one
    // over the grid line.
    QCOMPARE(f.grid.cellRect(1, 1).left(), f.grid.cellRect(0, 1).right() + 2);
    QCOMPARE(f.current(), QPoint(1, 1));

    // A click elsewhere in the corner changes nothing.
    QTest::mouseClick(corner, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(f.grid.colWidth(0), 120);
    QCOMPARE(f.grid.selection(), (StringGrid::Selection{1, 1, 1, 1}));
}

// Making row 150 current scrolls the data, while the header cell keeps its rectangle. The editor
// must lie entirely within the viewport. rowAt counts model rows, so it answers 149 for grid row
// 150.
void TestStringGrid::fixedCellsStayWhileScrolling() {
    Fixture f;
    f.grid.setRowCount(200);
    f.grid.setCell(2, 0, QStringLiteral("Kopf"));
    const QRect header = f.grid.cellRect(2, 0);
    f.grid.setCurrentRow(150);
    QVERIFY(f.grid.verticalScrollBar()->value() > 0);
    QCOMPARE(f.grid.cellRect(2, 0), header);
    QVERIFY(f.grid.viewport()->rect().contains(f.editor()->geometry()));
    QCOMPARE(f.grid.rowAt(f.editor()->geometry().center().y()), 149);
}

void TestStringGrid::removeRowIsShiftingUpAndShrinking_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QPoint>("editorCell");
    // Set by a selection after the editor's cell, so the editor may sit elsewhere; (0, 0): none.
    QTest::addColumn<QPoint>("currentCell");
    QTest::addColumn<QPoint>("refused");

    // Two different markers: (0, 0) means that no selection is set, and (-1, -1) is a cell that no
    // move can target.
    const QPoint none(0, 0);
    const QPoint nothing(-1, -1);
    QTest::newRow("first row") << 6 << 1 << QPoint(2, 3) << none << nothing;
    QTest::newRow("current row") << 6 << 3 << QPoint(2, 3) << none << nothing;
    QTest::newRow("second-to-last") << 6 << 4 << QPoint(3, 4) << none << nothing;
    QTest::newRow("last row") << 6 << 5 << QPoint(2, 5) << none << nothing;
    QTest::newRow("editor below") << 6 << 2 << QPoint(2, 4) << QPoint(2, 1) << nothing;
    QTest::newRow("editor on last row") << 6 << 3 << QPoint(1, 5) << QPoint(3, 2) << nothing;
    QTest::newRow("current on last row") << 6 << 2 << QPoint(1, 1) << QPoint(3, 5) << nothing;
    // Removing row 5 from under the current cell needs a move to (2, 4), the very move refused.
    // Both ways must then throw and end alike.
    QTest::newRow("refused move") << 6 << 5 << QPoint(2, 5) << none << QPoint(2, 4);
    // A grid keeps at least one data row, so the row count remains 2 here.
    QTest::newRow("only data row") << 2 << 1 << QPoint(2, 1) << none << nothing;
}

// The quick removal must leave what the slow way leaves: texts, current cell, selection, editor
// and events.
void TestStringGrid::removeRowIsShiftingUpAndShrinking() {
    QFETCH(int, rows);
    QFETCH(int, removed);
    QFETCH(QPoint, editorCell);
    QFETCH(QPoint, currentCell);
    QFETCH(QPoint, refused);

    // Both grids get identical preparation, so any difference afterwards comes from the way of
    // removing. The slow one defines what is right, and no result is written out by hand.
    Fixture quick;
    Fixture slow;
    for (Fixture* f : {&quick, &slow}) {
        f->grid.setRowCount(rows);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < 4; ++column) {
                f->grid.setCell(column, row, QStringLiteral("%1,%2").arg(column).arg(row));
            }
        }
        f->grid.setCurrentCell(editorCell.x(), editorCell.y());
        // Leaves typed text in the editor's cell, so that the removal has to carry a recent edit
        // along.
        GuiTest::typeText(f->editor(), QStringLiteral("getippt"));
        if (currentCell != QPoint(0, 0)) {
            f->grid.setSelection({1, currentCell.y(), currentCell.x(), currentCell.y()});
        }
        // Set after the preparation, so that no move made there is refused.
        f->refused = refused;
        f->log.clear();
    }

    bool quickFailed = false;
    try {
        quick.grid.removeRow(removed);
    } catch (const AppError&) {
        quickFailed = true;
    }
    bool slowFailed = false;
    try {
        // Copies each row onto the one above and then drops the last. With 6 rows and row 3
        // removed, row 4 goes to 3, row 5 to 4, and the count becomes 5.
        for (int row = removed + 1; row < rows; ++row) {
            slow.grid.setRowTexts(row - 1, slow.grid.rowTexts(row));
        }
        slow.grid.setRowCount(rows - 1);
    } catch (const AppError&) {
        slowFailed = true;
    }

    QCOMPARE(quickFailed, slowFailed);
    QCOMPARE(quick.grid.rowCount(), slow.grid.rowCount());
    for (int row = 0; row < slow.grid.rowCount(); ++row) {
        QCOMPARE(quick.grid.rowTexts(row), slow.grid.rowTexts(row));
    }
    QCOMPARE(quick.current(), slow.current());
    QCOMPARE(quick.grid.selection(), slow.grid.selection());
    QCOMPARE(quick.editor()->text(), slow.editor()->text());
    QCOMPARE(quick.editor()->geometry(), slow.editor()->geometry());
    QCOMPARE(quick.log, slow.log);
    // The view shows the rows that are left.
    QCOMPARE(quick.grid.model()->rowCount(), slow.grid.rowCount() - 1);
    QCOMPARE(quick.grid.model()->headerData(0, Qt::Vertical), QVariant(quick.grid.cell(0, 1)));
}

// Numbers go to the header view in one batch once the event loop runs; they must still get there.
void TestStringGrid::numberColumnWritesReachTheScreen() {
    Fixture f;
    QHeaderView* numbers = f.grid.verticalHeader();
    // Lets the first painting finish, so that the recorder does not count it as the result of the
    // writes below.
    QTest::qWait(50);
    QRegion painted;
    class PaintRecorder : public QObject {
    public:
        explicit PaintRecorder(QRegion& region)
            : m_region(region) {}
        // Adds up the painted areas over several events, as the two rows need not be painted in
        // the same one. Returning false lets each event go on to the header.
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) {
                m_region += static_cast<QPaintEvent*>(event)->region();
            }
            return false;
        }

    private:
        QRegion& m_region;
    } recorder(painted);
    numbers->viewport()->installEventFilter(&recorder);

    f.grid.setCell(0, 2, QStringLiteral("2."));
    f.grid.setRowTexts(4, {QStringLiteral("4.")});
    // Turns a grid row into its strip of the header; section numbers start one lower than grid
    // rows.
    const auto section = [&](int row) {
        return QRect(0, numbers->sectionViewportPosition(row - 1), numbers->width(),
                     numbers->sectionSize(row - 1));
    };
    // The batch arrives through the event loop, so this has to wait for it instead of checking at
    // once.
    QTRY_VERIFY(painted.contains(section(2)) && painted.contains(section(4)));
}

// What a reader hands over whole reaches the views as one reset; the grid then keeps the widths of
// the columns that stay, its current cell inside, and the editor on its cell's new text.
void TestStringGrid::takesAWholeTableInOneReset() {
    Fixture f;
    f.grid.setColWidth(1, 60);
    f.grid.setColWidth(2, 33);
    f.grid.setCurrentCell(3, 5);
    f.log.clear();
    const QAbstractItemModel* model = f.grid.model();
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    // These signals would mean that the table was passed on piece by piece; each must stay at
    // zero. The spies cannot be copied, so the list holds pointers, which are deleted after the
    // check.
    QList<QSignalSpy*> pieces{new QSignalSpy(model, &QAbstractItemModel::dataChanged),
                              new QSignalSpy(model, &QAbstractItemModel::headerDataChanged),
                              new QSignalSpy(model, &QAbstractItemModel::rowsInserted),
                              new QSignalSpy(model, &QAbstractItemModel::rowsRemoved),
                              new QSignalSpy(model, &QAbstractItemModel::columnsInserted),
                              new QSignalSpy(model, &QAbstractItemModel::columnsRemoved)};

    // Six columns and three rows, against four and six before: the same call has to widen the grid
    // and shorten it.
    CellTable cells(6, 3);
    cells.setCell(3, 0, QStringLiteral("Gebühr"));
    cells.setRowTexts(1, {QStringLiteral("1."), QStringLiteral("a"), QStringLiteral("b"),
                          QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e")});
    cells.setCell(3, 2, QStringLiteral("neu"));
    f.grid.setCells(cells);

    QCOMPARE(resets.count(), 1);
    for (const QSignalSpy* piece : std::as_const(pieces)) {
        QCOMPARE(piece->count(), 0);
    }
    qDeleteAll(pieces);
    QCOMPARE(f.grid.rowTexts(1), cells.rowTexts(1));
    QCOMPARE(model->headerData(0, Qt::Vertical), QVariant(QStringLiteral("1.")));
    QCOMPARE(model->columnCount(), 5);
    // Columns 1 and 2 exist before and after, so they keep their widths; column 5 is new and gets
    // the default.
    QCOMPARE(f.grid.colWidth(1), 60);
    QCOMPARE(f.grid.colWidth(2), 33);
    QCOMPARE(f.grid.colWidth(5), StringGrid::DefaultColWidth);
    // The current cell was (3, 5), and the last row is now 2. It moves as it would after
    // shrinking, with the handler asked.
    QCOMPARE(f.current(), QPoint(3, 2));
    QCOMPARE(f.log, QStringList{QStringLiteral("select 3,2 from 3,5")});
    QCOMPARE(f.editor()->text(), QStringLiteral("neu"));
    // The name is made of the column's header text and the row number, so both must come from the
    // new table.
    QCOMPARE(f.editor()->accessibleName(), QStringLiteral("Gebühr, Zeile 2"));

    // Where the current cell stays, only the editor's text and name change.
    f.log.clear();
    cells.setCell(3, 0, QStringLiteral("Betrag"));
    cells.setCell(3, 2, QStringLiteral("anders"));
    f.grid.setCells(cells);
    QCOMPARE(f.current(), QPoint(3, 2));
    QCOMPARE(f.editor()->text(), QStringLiteral("anders"));
    QCOMPARE(f.editor()->accessibleName(), QStringLiteral("Betrag, Zeile 2"));
    QCOMPARE(f.log, QStringList());
}

QTEST_MAIN(TestStringGrid)
#include "tst_stringgrid.moc"
