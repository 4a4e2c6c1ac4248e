/*
 * Presses the add, delete, up and down buttons of a ledger dialog and checks what each leaves
 * behind: rows, row numbers, fee total, current cell, selection and the remembered cell. Each test
 * builds its own ledger, so tests share no state apart from the decimal separator that is set
 * before each run. Most follow one path: fill rows, click a cell to set the starting position,
 * press a button, then compare. A recorder of message dialogs has to exist before the press,
 * because it takes the questions and errors that would otherwise open a modal box; one test leaves
 * it out to meet the real box. Positions are written as column then row, with row 0 holding the
 * headings.
 */
#include "controls/StringGrid.h"
#include "ledger/liste.h"
#include "platform/core/DecimalSeparator.h"
#include "platform/forms/ColorValue.h"
#include "tests/support/GuiTest.h"
#include "tests/support/Ledger.h"
#include "tests/support/RecordingMessageDialogs.h"
#include "tests/support/WorkingDirectory.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

using Answer = MessageDialogs::Answer;

// Data rows numbered from 1, with "d<n>" and "p<n>" as date and purpose and the given fees.
QList<QStringList> numberedRows(const QStringList& fees) {
    // Each row lists its texts in grid column order: number, date, purpose, fee. Dates and
    // purposes carry the original row number, so a test can still tell which row is which after
    // rows have been deleted, exchanged or renumbered.
    QList<QStringList> rows;
    for (int row = 1; row <= fees.size(); ++row) {
        rows.append({QString::number(row) + u'.', QStringLiteral("d%1").arg(row),
                     QStringLiteral("p%1").arg(row), fees[row - 1]});
    }
    return rows;
}

// The fees add up to 10,00 and are all different, so the total alone shows which row has gone:
// without row 4 it is 6,00.
const QStringList FourFees = {QStringLiteral("1,00"), QStringLiteral("2,00"),
                              QStringLiteral("3,00"), QStringLiteral("4,00")};

} // namespace

// Qt Test pairs a slot with the slot of the same name ending in _data and runs it once for each
// row of that table. A renamed test must keep the two names in step, or its QFETCH calls find no
// data.
class TestRowOperations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void addOnFreshLedger();
    void addAndDeleteRefitColumns();
    void emptyRowIsDeletedWithoutAsking_data();
    void emptyRowIsDeletedWithoutAsking();
    void onlyYesDeletes_data();
    void onlyYesDeletes();
    void realConfirmationBox_data();
    void realConfirmationBox();
    void currentRowAfterDeleting_data();
    void currentRowAfterDeleting();
    void totalDropsByDeletedFee();
    void deleteLastRowThenAdd();
    void movesAtTheEdgesChangeNothing_data();
    void movesAtTheEdgesChangeNothing();
    void movesCarryRowsWithTheirNumbers_data();
    void movesCarryRowsWithTheirNumbers();
    void failedMoveEndsTheOperation_data();
    void failedMoveEndsTheOperation();
    void onlyDataRowIsEmptied_data();
    void onlyDataRowIsEmptied();
};

void TestRowOperations::init() {
    // Fees in the tests use a decimal comma. Setting the German locale before every test and every
    // data row keeps the results independent of the machine's regional settings.
    DecimalSeparator::adopt(QLocale(QLocale::German, QLocale::Germany));
}

void TestRowOperations::cleanup() {
    // The test's local objects, its ledger among them, are already destroyed when this runs, even
    // after a failed comparison returned early. A window that is still visible was therefore left
    // behind by the test, and the failure message lists it.
    QVERIFY2(GuiTest::visibleWindows().isEmpty(), qPrintable(GuiTest::visibleWindows().join(u',')));
}

void TestRowOperations::addOnFreshLedger() {
    Ledger ledger;
    ledger.press(QStringLiteral("btnAdd"));
    // The heading row, the four rows of a fresh ledger and the added one.
    QCOMPARE(ledger.grid->rowCount(), 6);
    QCOMPARE(ledger.grid->rowTexts(5), (QStringList{QStringLiteral("5."), {}, {}, {}}));
    QCOMPARE(ledger.column(0),
             (QStringList{QStringLiteral("1."), QStringLiteral("2."), QStringLiteral("3."),
                          QStringLiteral("4."), QStringLiteral("5.")}));
    // The added row is selected across its three data cells, leaving out the number column, and
    // the current cell is the fee at the right end of that selection.
    QCOMPARE(ledger.selection(), QStringLiteral("1,5-3,5"));
    QCOMPARE(ledger.current(), QPoint(3, 5));
    // Selecting is no move: the remembered cell keeps its value.
    QCOMPARE(ledger.dialog.remembered(), QPoint(0, 0));
    const QImage picture = ledger.grid->grab().toImage();
    for (int column = 1; column <= 3; ++column) {
        // One pixel in from the bottom right corner keeps the sample clear of the cell's edge and
        // away from text at the left. All three cells must show the selection colour, the current
        // one included.
        const QPoint inside = ledger.grid->cellRect(column, 5).bottomRight() - QPoint(1, 1);
        QCOMPARE(picture.pixelColor(inside), ColorValue::resolve(ColorValue::Desktop));
    }

    // Back in the grid, the editor is on the new fee cell.
    ledger.grid->setFocus(Qt::TabFocusReason);
    GuiTest::typeText(ledger.grid->cellEditor(), QStringLiteral("7,5"));
    // While the cell is being edited it keeps the text as typed; only the total is formatted to
    // two decimals.
    QCOMPARE(ledger.grid->cell(3, 5), QStringLiteral("7,5"));
    QCOMPARE(ledger.total->text(), QStringLiteral("7,50 €"));
}

void TestRowOperations::addAndDeleteRefitColumns() {
    Ledger ledger;
    RecordingMessageDialogs boxes;
    QCOMPARE(ledger.grid->colWidth(2), 215);
    int added = 0;
    // The number of rows that fit depends on the row height and window size, so rows are added
    // until the scroll bar appears. The limit of 30 turns a scroll bar that never comes into a
    // failure instead of an endless loop.
    while (!ledger.grid->verticalScrollBarShown() && added < 30) {
        QCOMPARE(ledger.grid->colWidth(2), 215);
        ledger.press(QStringLiteral("btnAdd"));
        ++added;
    }
    QVERIFY(ledger.grid->verticalScrollBarShown());
    // The purpose column gives up 15 pixels, from 215 to 200, once the scroll bar takes its share
    // of the width.
    QCOMPARE(ledger.grid->colWidth(2), 200);
    // The new row is empty, so it goes without a question.
    ledger.press(QStringLiteral("btnDel"));
    // Only the last addition brought the scroll bar on, so removing that single row must hide it
    // again and give the column its full width back.
    QVERIFY(boxes.questions.isEmpty());
    QVERIFY(!ledger.grid->verticalScrollBarShown());
    QCOMPARE(ledger.grid->colWidth(2), 215);
}

void TestRowOperations::emptyRowIsDeletedWithoutAsking_data() {
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<bool>("asks");

    const auto texts = [](std::initializer_list<const char16_t*> cells) {
        QStringList list;
        for (const char16_t* cell : cells) {
            list.append(QString::fromUtf16(cell));
        }
        return list;
    };
    // The rule the table pins down: a row is empty when its date, purpose and fee hold nothing but
    // ordinary blanks and control characters.
    QTest::newRow("empty") << texts({u"2.", u"", u"", u""}) << false;
    QTest::newRow("blanks") << texts({u"2.", u" ", u"   ", u" "}) << false;
    QTest::newRow("control characters") << texts({u"2.", u"\t", u" \n\r", u"\x01\x7f"}) << false;
    QTest::newRow("number column does not count") << texts({u"Zahl", u"", u" ", u""}) << false;
    QTest::newRow("date") << texts({u"2.", u"1.3.04", u"", u""}) << true;
    QTest::newRow("purpose among blanks") << texts({u"2.", u"", u"  Brille ", u""}) << true;
    // A fee of 0 adds nothing to the total but is still an entry, so it is asked about.
    QTest::newRow("fee") << texts({u"2.", u"", u"", u"0"}) << true;
    // U+00A0 looks like a blank but counts as content. A general Unicode whitespace test, such as
    // the one in QString::trimmed, would treat this row as empty and delete it without asking.
    QTest::newRow("no-break space") << texts({u"2.", u"", u"\u00a0", u""}) << true;
}

void TestRowOperations::emptyRowIsDeletedWithoutAsking() {
    QFETCH(QStringList, row);
    QFETCH(bool, asks);
    Ledger ledger(numberedRows(FourFees));
    RecordingMessageDialogs boxes;
    // The texts go in before the click, so the row already has its final content when it becomes
    // the current one.
    ledger.grid->setRowTexts(2, row);
    ledger.click(1, 2);
    ledger.press(QStringLiteral("btnDel"));

    QCOMPARE(boxes.questions.size(), asks ? 1 : 0);
    if (asks) {
        QCOMPARE(boxes.questions[0].caption, QStringLiteral("Bestätigung"));
        QCOMPARE(boxes.questions[0].text, QStringLiteral("Zeile 2 wirklich löschen?"));
    }
    // The row goes in both cases. No answer is set here, so the asking cases rely on the
    // recorder's default answer being one that deletes. The remaining rows close the gap and are
    // renumbered: d3 now stands in row 2 with the number 2.
    QCOMPARE(ledger.column(1),
             (QStringList{QStringLiteral("d1"), QStringLiteral("d3"), QStringLiteral("d4")}));
    QCOMPARE(ledger.column(0),
             (QStringList{QStringLiteral("1."), QStringLiteral("2."), QStringLiteral("3.")}));
}

void TestRowOperations::onlyYesDeletes_data() {
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("deletes");
    QTest::newRow("Ja") << Answer::Yes << true;
    QTest::newRow("Nein") << Answer::No << false;
    // Closing the box is a third outcome next to the two buttons, and it must count as a refusal.
    QTest::newRow("close box") << Answer::Cancel << false;
}

void TestRowOperations::onlyYesDeletes() {
    QFETCH(Answer, answer);
    QFETCH(bool, deletes);
    Ledger ledger(numberedRows(FourFees));
    RecordingMessageDialogs boxes;
    ledger.click(2, 3);
    // Taken after the click, so the comparison covers only what the button press does. A refused
    // deletion must leave this state exactly as it was.
    const QStringList before = ledger.state();
    boxes.setNextAnswer(answer);
    ledger.press(QStringLiteral("btnDel"));

    QCOMPARE(boxes.questions.size(), 1);
    QCOMPARE(boxes.questions[0].text, QStringLiteral("Zeile 3 wirklich löschen?"));
    if (deletes) {
        QCOMPARE(ledger.column(1),
                 (QStringList{QStringLiteral("d1"), QStringLiteral("d2"), QStringLiteral("d4")}));
    } else {
        QCOMPARE(ledger.state(), before);
    }
}

void TestRowOperations::realConfirmationBox_data() {
    // The key is stored as a plain int so that 0 can stand for no key at all.
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("deletes");

    QTest::newRow("Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << true;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers() << false;
    QTest::newRow("Alt+J") << int(Qt::Key_J) << Qt::KeyboardModifiers(Qt::AltModifier) << true;
    QTest::newRow("Alt+N") << int(Qt::Key_N) << Qt::KeyboardModifiers(Qt::AltModifier) << false;
    // No key: the box is closed by its close box.
    QTest::newRow("close box") << 0 << Qt::KeyboardModifiers() << false;
}

// The box the user sees: its looks, and the keys and the close box answering it.
void TestRowOperations::realConfirmationBox() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, deletes);
    Ledger ledger(numberedRows(FourFees));
    ledger.click(1, 2);

    QString caption;
    QString text;
    QStringList buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool iconShown = false;
    QPoint offCentre;
    // By the key or the close box itself, not by the helper closing whatever is left open.
    bool answered = false;
    // Has to be set up before the button is pressed, since the press does not return until the
    // modal box has been answered. The lambda only collects values; the checks wait until the box
    // is gone, because a failing QCOMPARE in here would leave just the lambda and not the test.
    GuiTest::onNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        // Another kind of window leaves answered false, so the test fails at its first check.
        if (!box) {
            return;
        }
        caption = box->windowTitle();
        text = box->text();
        for (QAbstractButton* button : box->buttons()) {
            buttons.append(button->text());
        }
        icon = box->icon();
        iconShown = !box->iconPixmap().isNull();
        offCentre = box->frameGeometry().center() - box->screen()->availableGeometry().center();
        if (key == 0) {
            // close() returns false when the box refuses to go, which then shows up as not
            // answered.
            answered = box->close();
            return;
        }
        // Access keys answer only in the active window; the click that opened the box may still
        // have the ledger's activation on its way.
        if (!GuiTest::waitUntilActive(box)) {
            return;
        }
        QWidget* focus = QApplication::focusWidget();
        // The key goes to the focused widget as a user's would, but only if that widget belongs to
        // the box; otherwise the box itself receives it.
        QTest::keyClick(focus && box->isAncestorOf(focus) ? focus : box, Qt::Key(key), modifiers);
        answered = QTest::qWaitFor([box] { return !box->isVisible(); });
    });
    ledger.press(QStringLiteral("btnDel"));

    QVERIFY(answered);
    QCOMPARE(caption, QStringLiteral("Bestätigung"));
    QCOMPARE(text, QStringLiteral("Zeile 2 wirklich löschen?"));
    // The order of the buttons depends on the platform style, so it is sorted out of the
    // comparison. The ampersands mark the access keys that Alt+J and Alt+N use.
    buttons.sort();
    QCOMPARE(buttons, (QStringList{QStringLiteral("&Ja"), QStringLiteral("&Nein")}));
    QCOMPARE(icon, QMessageBox::Question);
    QVERIFY(iconShown);
    // QRect rounds its centre to whole pixels, so a centred box may be off by one when its size
    // and the screen's differ in parity.
    QVERIFY2(offCentre.manhattanLength() <= 1,
             qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
    QCOMPARE(ledger.grid->rowCount(), deletes ? 4 : 5);
    // After a deletion the third row has moved up into row 2; otherwise d2 is still there.
    QCOMPARE(ledger.grid->cell(1, 2), deletes ? QStringLiteral("d3") : QStringLiteral("d2"));
}

void TestRowOperations::currentRowAfterDeleting_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<int>("current");
    QTest::addColumn<QStringList>("dates");

    const auto dates = [](std::initializer_list<int> rows) {
        QStringList texts;
        for (int row : rows) {
            texts.append(QStringLiteral("d%1").arg(row));
        }
        return texts;
    };
    // Deleting the last or the second-to-last row moves the current row up by one; further up, the
    // row number stays and the next row slides into it. With four rows, deleting row 3 leads to
    // row 2, although a row 3 still exists.
    QTest::newRow("last of four") << 4 << 4 << 3 << dates({1, 2, 3});
    QTest::newRow("second-to-last of four") << 4 << 3 << 2 << dates({1, 2, 4});
    QTest::newRow("second of four") << 4 << 2 << 2 << dates({1, 3, 4});
    QTest::newRow("first of four") << 4 << 1 << 1 << dates({2, 3, 4});
    // Row 1 is second to last here, but moving up would land on the heading row, so the current
    // row stays at 1.
    QTest::newRow("first of two") << 2 << 1 << 1 << dates({2});
}

// The row goes, the current row is settled by a move, and then the row's data cells are selected.
void TestRowOperations::currentRowAfterDeleting() {
    QFETCH(int, rows);
    QFETCH(int, deleted);
    QFETCH(int, current);
    QFETCH(QStringList, dates);
    Ledger ledger(numberedRows(FourFees.mid(0, rows)));
    RecordingMessageDialogs boxes;
    ledger.click(2, deleted);
    ledger.press(QStringLiteral("btnDel"));

    QCOMPARE(ledger.column(1), dates);
    // The click was in column 2, yet the current cell ends in column 3, because selecting the data
    // cells puts it at their right end. The remembered cell below keeps column 2: the move sets it
    // and the selection that follows does not.
    QCOMPARE(ledger.current(), QPoint(3, current));
    QCOMPARE(ledger.selection(), QStringLiteral("1,%1-3,%1").arg(current));
    QCOMPARE(ledger.dialog.remembered(), QPoint(2, current));
    QStringList numbers;
    // One row fewer than at the start, numbered without a gap.
    for (int row = 1; row < rows; ++row) {
        numbers.append(QString::number(row) + u'.');
    }
    QCOMPARE(ledger.column(0), numbers);
    QVERIFY(boxes.errors.isEmpty());
}

void TestRowOperations::totalDropsByDeletedFee() {
    Ledger ledger(numberedRows(
        {QStringLiteral("10,00"), QStringLiteral("2,50"), QStringLiteral("0,25"), QString()}));
    RecordingMessageDialogs boxes;
    ledger.click(3, 4);
    GuiTest::typeText(ledger.grid->cellEditor(), QStringLiteral("1"));
    // 10,00 + 2,50 + 0,25 + 1 = 13,75. The typed fee counts at once, before the cell is left.
    QCOMPARE(ledger.total->text(), QStringLiteral("13,75 €"));
    ledger.click(1, 2);
    ledger.press(QStringLiteral("btnDel"));
    // 13,75 less the deleted 2,50. The fee typed as 1 has also become 1,00 in its cell by now.
    QCOMPARE(ledger.total->text(), QStringLiteral("11,25 €"));
    QCOMPARE(ledger.column(3), (QStringList{QStringLiteral("10,00"), QStringLiteral("0,25"),
                                            QStringLiteral("1,00")}));
}

void TestRowOperations::deleteLastRowThenAdd() {
    Ledger ledger(numberedRows(FourFees));
    RecordingMessageDialogs boxes;
    ledger.click(2, 4);
    ledger.press(QStringLiteral("btnDel"));
    ledger.press(QStringLiteral("btnAdd"));
    QCOMPARE(ledger.grid->rowCount(), 5);
    // The number 4 is given out again, and the new row takes over none of the deleted row's texts.
    QCOMPARE(ledger.grid->rowTexts(4), (QStringList{QStringLiteral("4."), {}, {}, {}}));
    QCOMPARE(ledger.current(), QPoint(3, 4));
    QCOMPARE(ledger.selection(), QStringLiteral("1,4-3,4"));
    // 1,00 + 2,00 + 3,00; the deleted 4,00 must not come back with the new row.
    QCOMPARE(ledger.total->text(), QStringLiteral("6,00 €"));
}

void TestRowOperations::movesAtTheEdgesChangeNothing_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("row");
    // Going up from row 1 would exchange it with the headings, and going down from row 4 would
    // leave the grid.
    QTest::newRow("up on the first row") << QStringLiteral("btnUp") << 1;
    QTest::newRow("down on the last row") << QStringLiteral("btnDown") << 4;
}

void TestRowOperations::movesAtTheEdgesChangeNothing() {
    QFETCH(QString, button);
    QFETCH(int, row);
    Ledger ledger(numberedRows(FourFees));
    RecordingMessageDialogs boxes;
    ledger.click(2, row);
    const QStringList before = ledger.state();
    ledger.press(button);
    QCOMPARE(ledger.state(), before);
    QVERIFY(boxes.errors.isEmpty());
}

void TestRowOperations::movesCarryRowsWithTheirNumbers_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("row");
    QTest::addColumn<QList<int>>("order");
    QTest::addColumn<int>("current");

    // The order lists, for each place from the top, the original row now standing there. Moving
    // row 3 up gives 1, 3, 2, 4, and the current row becomes 2, so it stays with the moved row.
    QTest::newRow("row 3 up") << QStringLiteral("btnUp") << 3 << QList<int>{1, 3, 2, 4} << 2;
    QTest::newRow("row 2 up") << QStringLiteral("btnUp") << 2 << QList<int>{2, 1, 3, 4} << 1;
    QTest::newRow("row 2 down") << QStringLiteral("btnDown") << 2 << QList<int>{1, 3, 2, 4} << 3;
    QTest::newRow("row 3 down") << QStringLiteral("btnDown") << 3 << QList<int>{1, 2, 4, 3} << 4;
}

// Every cell follows its row, the number included, until the next "+" renumbers.
void TestRowOperations::movesCarryRowsWithTheirNumbers() {
    QFETCH(QString, button);
    QFETCH(int, row);
    QFETCH(QList<int>, order);
    QFETCH(int, current);
    Ledger ledger(numberedRows(FourFees));
    RecordingMessageDialogs boxes;
    const QList<QStringList> rows = numberedRows(FourFees);
    ledger.click(2, row);
    ledger.press(button);

    // Both lists count from 0 while places and rows count from 1, hence the two subtractions. For
    // the order 1, 3, 2, 4, place 2 reads order[1] = 3 and expects rows[2], the row with d3.
    for (int place = 1; place <= 4; ++place) {
        QCOMPARE(ledger.grid->rowTexts(place), rows[order[place - 1] - 1]);
    }
    QCOMPARE(ledger.current(), QPoint(2, current));
    QCOMPARE(ledger.dialog.remembered(), QPoint(2, current));
    // A move selects just the one cell it lands on, in the clicked column, unlike adding and
    // deleting, which select the whole row of data cells.
    QCOMPARE(ledger.selection(), QStringLiteral("2,%1-2,%1").arg(current));
    QCOMPARE(ledger.total->text(), QStringLiteral("10,00 €"));
    // The editor must show the text at its new place, not what it held before the exchange.
    QCOMPARE(ledger.grid->cellEditor()->text(), ledger.grid->cell(2, current));

    ledger.press(QStringLiteral("btnAdd"));
    QCOMPARE(ledger.column(0),
             (QStringList{QStringLiteral("1."), QStringLiteral("2."), QStringLiteral("3."),
                          QStringLiteral("4."), QStringLiteral("5.")}));
    // Renumbering rewrites only the number column. The moved row keeps its place and its date, and
    // neither the exchange nor the empty new row alters the total.
    QCOMPARE(ledger.grid->cell(1, current), QStringLiteral("d%1").arg(order[current - 1]));
    QCOMPARE(ledger.total->text(), QStringLiteral("10,00 €"));
}

void TestRowOperations::failedMoveEndsTheOperation_data() {
    QTest::addColumn<QStringList>("fees");
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QPoint>("current");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("totalAfter");

    // Text that is no number adds nothing to the total, so the fees 1,00, zehn, 3,00 and 1,00 give
    // 5,00. It causes an error only when a move tries to leave its cell.
    const QString bad = QStringLiteral("zehn");
    const QString one = QStringLiteral("1,00");
    const QString three = QStringLiteral("3,00");
    const auto numbers = [](std::initializer_list<int> rows) {
        QStringList texts;
        for (int row : rows) {
            texts.append(QString::number(row) + u'.');
        }
        return texts;
    };
    // The move after the exchange leaves the fee cell, which now holds the neighbour's fee.
    QTest::newRow("up") << QStringList{one, bad, three, one} << QPoint(3, 3)
                        << QStringList{QStringLiteral("btnUp")} << numbers({1, 3, 2, 4})
                        << QPoint(3, 3) << QStringLiteral("3,3-3,3") << QStringLiteral("5,00 €")
                        << QStringLiteral("5,00 €");
    // The bad fee starts one row below and is exchanged into row 3, where leaving it fails. The
    // exchange itself stands, which is why the numbers read 1, 2, 4, 3 and the current row has not
    // followed.
    QTest::newRow("down") << QStringList{one, one, three, bad} << QPoint(3, 3)
                          << QStringList{QStringLiteral("btnDown")} << numbers({1, 2, 4, 3})
                          << QPoint(3, 3) << QStringLiteral("3,3-3,3") << QStringLiteral("5,00 €")
                          << QStringLiteral("5,00 €");
    // Deleting the second-to-last row moves up from the fee that took its place. The total has
    // already lost the deleted fee: it never counts a row that is gone.
    QTest::newRow("delete") << QStringList{one, one, three, bad} << QPoint(3, 3)
                            << QStringList{QStringLiteral("btnDel")} << numbers({1, 2, 4})
                            << QPoint(3, 3) << QStringLiteral("3,3-3,3") << QStringLiteral("5,00 €")
                            << QStringLiteral("2,00 €");
    // Deleting the last row moves up while the remembered cell is still the failing fee.
    QTest::newRow("delete after add")
        << QStringList{one, bad, three, one} << QPoint(3, 2)
        << QStringList{QStringLiteral("btnAdd"), QStringLiteral("btnDel")} << numbers({1, 2, 3, 4})
        << QPoint(3, 4) << QStringLiteral("3,4-3,4") << QStringLiteral("5,00 €")
        << QStringLiteral("5,00 €");
}

// The error is shown and the rest of the operation is skipped.
void TestRowOperations::failedMoveEndsTheOperation() {
    QFETCH(QStringList, fees);
    QFETCH(QPoint, start);
    QFETCH(QStringList, buttons);
    QFETCH(QStringList, numbers);
    QFETCH(QPoint, current);
    QFETCH(QString, selection);
    QFETCH(QString, total);
    QFETCH(QString, totalAfter);
    Ledger ledger(numberedRows(fees));
    RecordingMessageDialogs boxes;
    ledger.click(start.x(), start.y());
    QCOMPARE(ledger.total->text(), total);
    for (const QString& button : buttons) {
        ledger.press(button);
    }

    // Exactly one error, even where two buttons are pressed: adding selects the new row without a
    // move and so does not check the cell it comes from.
    QCOMPARE(boxes.errorTexts(),
             QStringList{QStringLiteral("'zehn' ist kein gültiger Gleitkommawert.")});
    // Renumbering belongs to the skipped part. After the failed deletion of row 3 the numbers stay
    // at 1, 2, 4.
    QCOMPARE(ledger.column(0), numbers);
    QCOMPARE(ledger.current(), current);
    // A single cell shows that the final selection of the whole row was skipped too.
    QCOMPARE(ledger.selection(), selection);
    QCOMPARE(ledger.total->text(), totalAfter);
    // The remembered cell advances only when a move succeeds, so it still names the cell where the
    // test began.
    QCOMPARE(ledger.dialog.remembered(), start);
}

void TestRowOperations::onlyDataRowIsEmptied_data() {
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<bool>("empties");

    const QStringList filled = {QStringLiteral("1."), QStringLiteral("1.3.04"),
                                QStringLiteral("Brille"), QStringLiteral("5,00")};
    // Given only a number and a blank date; that blank must be cleared even though the row counts
    // as empty.
    QTest::newRow("empty") << QStringList{QStringLiteral("1."), QStringLiteral(" ")} << Answer::Yes
                           << false << true;
    QTest::newRow("Ja") << filled << Answer::Yes << true << true;
    QTest::newRow("Nein") << filled << Answer::No << true << false;
}

// The ledger keeps its header and one data row: the last row is emptied rather than dropped.
void TestRowOperations::onlyDataRowIsEmptied() {
    QFETCH(QStringList, row);
    QFETCH(Answer, answer);
    QFETCH(bool, asks);
    QFETCH(bool, empties);
    Ledger ledger({row});
    RecordingMessageDialogs boxes;
    boxes.setNextAnswer(answer);
    ledger.click(3, 1);
    // Starting in column 1 means that the current cell in column 3, expected after the deletion,
    // has to come from the deletion itself.
    ledger.click(1, 1);
    const QStringList before = ledger.state();
    ledger.press(QStringLiteral("btnDel"));

    QCOMPARE(boxes.questions.size(), asks ? 1 : 0);
    if (asks) {
        QCOMPARE(boxes.questions[0].text, QStringLiteral("Zeile 1 wirklich löschen?"));
    }
    if (!empties) {
        QCOMPARE(ledger.state(), before);
        return;
    }
    QCOMPARE(ledger.grid->rowCount(), 2);
    QCOMPARE(ledger.grid->rowTexts(0),
             (QStringList{QStringLiteral("Nr."), QStringLiteral("Datum"),
                          QStringLiteral("Zuzahlung für"), QStringLiteral("Gebühr")}));
    // The row keeps its number and loses its other texts, so the grid still has a row to work in.
    QCOMPARE(ledger.grid->rowTexts(1), (QStringList{QStringLiteral("1."), {}, {}, {}}));
    QCOMPARE(ledger.current(), QPoint(3, 1));
    QCOMPARE(ledger.selection(), QStringLiteral("1,1-3,1"));
    QCOMPARE(ledger.total->text(), QStringLiteral("0,00 €"));
    // The editor lies over the current fee cell and must not go on showing the 5,00 that was just
    // cleared.
    QCOMPARE(ledger.grid->cellEditor()->text(), QString());

    ledger.press(QStringLiteral("btnAdd"));
    // The emptied row counts as an ordinary row 1, so the next addition becomes row 2 and does not
    // reuse it.
    QCOMPARE(ledger.column(0), (QStringList{QStringLiteral("1."), QStringLiteral("2.")}));
}

// Supplies main() and creates the QApplication that widgets need before any slot runs. The class
// is declared in a source file, so its moc output has to be included after it.
QTEST_MAIN(TestRowOperations)
#include "tst_rowoperations.moc"
