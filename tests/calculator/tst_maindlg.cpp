/*
 * Drives a real TMainDlg with keys, mouse clicks and the clipboard and checks what it shows, which
 * error boxes it raises and what it writes to berech.obm. A test sets up a WorkingDirectory, then
 * the dialog, then a CalculatorView that finds controls by object name; the directory comes first
 * because the dialog reads and writes its state there. Inputs go in through the view or as
 * simulated events, a calculation follows, and the outcome is compared with worked figures from
 * the data tables or with the bytes from stateFileOf().
 */
#include "platform/core/DecimalSeparator.h"
#include "platform/forms/FontSubstitutes.h"
#include "tests/support/CalculatorView.h"
#include "tests/support/FixedClock.h"
#include "tests/support/GuiTest.h"
#include "tests/support/RecordingMessageDialogs.h"
#include "tests/support/WorkingDirectory.h"

#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QTest>
#include <QTextEdit>

namespace {

const QString StateFile = QStringLiteral("berech.obm");

// Six lines; the year and the benefits flag follow unless they are 2004 and none.
QByteArray stateFileOf(const CalculatorInputs& inputs) {
    const auto flag = [](bool set) { return set ? QByteArray("1") : QByteArray("0"); };
    QList<QByteArray> lines = {inputs.ownIncome.toLatin1(),      flag(inputs.partner),
                               inputs.partnerIncome.toLatin1(),  inputs.children.toLatin1(),
                               inputs.childrenIncome.toLatin1(), flag(inputs.chronic)};
    // Year and flag go together or not at all: 2026 without benefits adds "2026" and "0", 2004
    // with benefits adds "2004" and "1", and 2004 without benefits adds nothing.
    if (inputs.rules.year != 2004 || inputs.receivesBenefits) {
        lines << QByteArray::number(inputs.rules.year) << flag(inputs.receivesBenefits);
    }
    return stateFileBytes(lines);
}

// The other inputs keep their defaults, which are zeros and not empty texts; an empty children
// count would fail to convert.
CalculatorInputs ownIncome(const QString& text) {
    CalculatorInputs inputs;
    inputs.ownIncome = text;
    return inputs;
}

// Keyboard focus needs an active window. The wait can time out, so callers check the result before
// they send events.
bool showActive(QWidget& dialog) {
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    return QTest::qWaitForWindowActive(&dialog);
}

} // namespace

class TestMainDlg : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs initTestCase once before the tests, and cleanup after each test function or
    // data row.
    void initTestCase();
    void cleanup();
    void fontsAndFields();
    void neverSmallerThanItsMinimum();
    void anchorsFollowMaximising();
    void tabOrder_data();
    void tabOrder();
    void enterPressesOnlyTheFocusedButton();
    void typing_data();
    void typing();
    void pasting();
    void editingKeys();
    void pastedLineBreaksCannotSplitTheFile_data();
    void pastedLineBreaksCannotSplitTheFile();
    void partnerSwitch_data();
    void partnerSwitch();
    void partnerSwitchOnLeaving();
    void calculates_data();
    void calculates();
    void choosingTheYear();
    void limitWithTheLocalesSeparator();
    void failingConversion_data();
    void failingConversion();
    void closingSavesNothing_data();
    void closingSavesNothing();

private:
    // A day of the table's last year: the choice ends with the table.
    FixedClock m_clock{QDate(BurdenYears::last().year, 6, 1)};
};

// Whether a caption fits depends on the face; the program's own stands in for "MS Sans Serif".
void TestMainDlg::initTestCase() {
    // Has to happen before the first dialog is built, since fontsAndFields compares the dialog's
    // font with the installed face.
    FontSubstitutes::install();
}

void TestMainDlg::cleanup() {
    // The test's own dialog is a local and already destroyed here, so a window in this list was
    // left open by something else. Its name goes into the failure text.
    QVERIFY2(GuiTest::visibleWindows().isEmpty(), qPrintable(GuiTest::visibleWindows().join(u',')));
}

void TestMainDlg::fontsAndFields() {
    WorkingDirectory directory;
    TMainDlg dialog;
    const CalculatorView view(dialog);

    const QFont font = view.control("Label1")->font();
    // The expected family is asked from the substitution and not spelled out, so another
    // replacement face does not break the test.
    QCOMPARE(font.family(), FontSubstitutes::face(QStringLiteral("MS Sans Serif")));
    QCOMPARE(font.pixelSize(), 11);
    QVERIFY(!font.bold());
    QVERIFY(view.control("Label11")->font().bold());
    QCOMPARE(view.control("Label11")->font().pixelSize(), 11);
    QVERIFY(view.control("betrag")->font().bold());
    QCOMPARE(view.control("betrag")->font().pixelSize(), 15);

    const auto* edit = view.control<QTextEdit>("Edit");
    QVERIFY(edit->isReadOnly());
    QCOMPARE(edit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // The results are read-only, not disabled: they still take the focus, and tabOrder counts on
    // finding them among the stops.
    QVERIFY(view.field("freibetrag")->isReadOnly());
    QVERIFY(view.field("betrag")->isReadOnly());
    QVERIFY(!view.field("ed_jbl")->isReadOnly());
    // The partner box starts unticked, and its income field is disabled to match.
    QVERIFY(!view.field("ed_jbl_partner")->isEnabled());
}

void TestMainDlg::neverSmallerThanItsMinimum() {
    WorkingDirectory directory;
    TMainDlg dialog;
    dialog.show();
    // The frame is known only once the window is on screen, and the width below is measured with
    // the frame.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Asks for far less than the minimum, so the size that results is the minimum itself. The
    // width is checked with the frame, the height without it.
    dialog.resize(100, 100);
    QCOMPARE(dialog.frameGeometry().width(), 710);
    // Never smaller than the design: the frames here are thinner than the minimum allows for.
    QCOMPARE(dialog.height(), 477);

    // The year's choice and the benefits box stay whole and clear of their neighbours.
    const CalculatorView view(dialog);
    // Controls inside a group box have positions relative to that box. Mapping them to the dialog
    // makes rectangles from different parents comparable.
    const auto place = [&](const char* name) {
        const QWidget* control = view.control(name);
        return QRect(control->mapTo(&dialog, QPoint()), control->size());
    };
    // Listed from left to right, because the loop compares each control with the one before it.
    const QList<const char*> buttonRow = {"btnPrint", "btnCancel", "Label12", "jahr", "btnStart"};
    for (qsizetype at = 0; at < buttonRow.size(); ++at) {
        QVERIFY2(dialog.rect().contains(place(buttonRow[at])), buttonRow[at]);
        if (at > 0) {
            // QRect::right() is the last pixel inside: a control at 0 with width 10 ends at 9, so
            // a neighbour starting at 10 touches it and still passes.
            QVERIFY2(place(buttonRow[at - 1]).right() < place(buttonRow[at]).left(), buttonRow[at]);
        }
    }
    QVERIFY(dialog.rect().contains(place("GroupBox2")));
    const QRect benefits = place("grundsicherung");
    QVERIFY(place("GroupBox2").contains(benefits));
    for (const char* neighbour : {"Label1", "ed_jbl", "Label2"}) {
        QVERIFY2(!place(neighbour).intersects(benefits), neighbour);
    }
    // A box narrower than its size hint would cut off the caption, even if it overlaps nothing.
    QVERIFY(benefits.width() >= view.box("grundsicherung")->sizeHint().width());
}

void TestMainDlg::anchorsFollowMaximising() {
    WorkingDirectory directory;
    TMainDlg dialog;
    const CalculatorView view(dialog);
    const QList<QByteArray> names = {"GroupBox1", "Edit",     "GroupBox2",     "ed_jbl",
                                     "GroupBox6", "btnStart", "btnCancel",     "btnPrint",
                                     "jahr",      "Label12",  "grundsicherung"};
    // Taken before the dialog is shown, while it still has its design size of 782 by 477; both
    // later comparisons start from these rectangles.
    QHash<QByteArray, QRect> design;
    for (const QByteArray& name : names) {
        design.insert(name, view.control(name.constData())->geometry());
    }
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    dialog.showMaximized();
    // Maximising is finished by the window system later on, so the size is polled and not read at
    // once.
    QTRY_VERIFY(dialog.size() != QSize(782, 477));
    // On an area of 1024 by 768, for example, the growth is 242 by 291: Edit gets that much wider
    // and taller, and btnStart moves by the same amounts.
    const QSize growth = dialog.size() - QSize(782, 477);
    // Without growth in both directions the comparisons below would hold for controls that ignore
    // their anchors.
    QVERIFY(growth.width() > 0 && growth.height() > 0);
    const auto geometry = [&](const char* name) { return view.control(name)->geometry(); };
    // adjusted() with two zeros moves the right and bottom edges alone, so the control stretches;
    // translated() below moves a control without resizing it.
    QCOMPARE(geometry("GroupBox1"),
             design["GroupBox1"].adjusted(0, 0, growth.width(), growth.height()));
    QCOMPARE(geometry("Edit"), design["Edit"].adjusted(0, 0, growth.width(), growth.height()));
    QCOMPARE(geometry("GroupBox2"), design["GroupBox2"].translated(growth.width(), 0));
    // geometry() is relative to the parent, so this field keeps its rectangle although GroupBox2
    // moves to the right.
    QCOMPARE(geometry("ed_jbl"), design["ed_jbl"]);
    QCOMPARE(geometry("GroupBox6"), design["GroupBox6"].translated(growth.width(), 0));
    QCOMPARE(geometry("btnStart"), design["btnStart"].translated(growth.width(), growth.height()));
    QCOMPARE(geometry("btnCancel"),
             design["btnCancel"].translated(growth.width(), growth.height()));
    // Tied to the left and bottom edges: it moves down but not sideways, unlike the other buttons.
    QCOMPARE(geometry("btnPrint"), design["btnPrint"].translated(0, growth.height()));
    QCOMPARE(geometry("jahr"), design["jahr"].translated(growth.width(), growth.height()));
    QCOMPARE(geometry("Label12"), design["Label12"].translated(growth.width(), growth.height()));
    QCOMPARE(geometry("grundsicherung"), design["grundsicherung"]);

    dialog.showNormal();
    QTRY_COMPARE(dialog.size(), QSize(782, 477));
    for (const QByteArray& name : names) {
        // The way back must end on the exact design rectangles; a rounding error in the anchors
        // would show up here.
        QCOMPARE(view.control(name.constData())->geometry(), design[name]);
    }
}

void TestMainDlg::tabOrder_data() {
    QTest::addColumn<bool>("partner");
    QTest::addColumn<QString>("year");
    QTest::addColumn<bool>("benefits");
    QTest::addColumn<QStringList>("order");

    const QString first = QStringLiteral("2004");
    // The stops that the first three rows share after the partner's fields. The read-only results
    // and Edit belong to them.
    const QStringList after = {QStringLiteral("ed_kinder"), QStringLiteral("ed_jbl_kinder"),
                               QStringLiteral("chronisch"), QStringLiteral("freibetrag"),
                               QStringLiteral("betrag"),    QStringLiteral("jahr"),
                               QStringLiteral("btnStart"),  QStringLiteral("btnCancel"),
                               QStringLiteral("btnPrint"),  QStringLiteral("Edit")};
    const QString ownIncome = QStringLiteral("ed_jbl");
    const QString box = QStringLiteral("grundsicherung");
    const QString partner = QStringLiteral("partner");
    const QString partnerIncome = QStringLiteral("ed_jbl_partner");
    QTest::newRow("partner field disabled")
        << false << first << false << QStringList{ownIncome, partner} + after;
    QTest::newRow("partner field enabled")
        << true << first << false << QStringList{ownIncome, partner, partnerIncome} + after;
    QTest::newRow("2026: the benefits box after own income")
        << true << QStringLiteral("2026") << false
        << QStringList{ownIncome, box, partner, partnerIncome} + after;
    // On benefits the income fields drop out. mid(2) cuts ed_kinder and ed_jbl_kinder from the
    // shared tail, and ed_kinder is put back by hand.
    QStringList onBenefits = {box, partner, QStringLiteral("ed_kinder")};
    onBenefits += after.mid(2);
    QTest::newRow("on benefits: no income field")
        << true << QStringLiteral("2026") << true << onBenefits;
}

void TestMainDlg::tabOrder() {
    QFETCH(bool, partner);
    QFETCH(QString, year);
    QFETCH(bool, benefits);
    QFETCH(QStringList, order);

    WorkingDirectory directory;
    TMainDlg dialog;
    const CalculatorView view(dialog);
    QVERIFY(showActive(dialog));
    if (partner) {
        view.box("partner")->setFocus();
        // A real key press is needed: setChecked() alone would leave the partner's income field
        // disabled, as partnerSwitchOnLeaving shows.
        QTest::keyClick(view.box("partner"), Qt::Key_Space);
    }
    // The year comes before the click on the benefits box, because that box is disabled in 2004
    // and would ignore the mouse.
    view.year()->setCurrentIndex(view.year()->findData(year.toInt()));
    if (benefits) {
        QTest::mouseClick(view.box("grundsicherung"), Qt::LeftButton);
    }
    // Edit is the last stop, so the first Tab wraps round to the first one and the recorded list
    // starts at the beginning of the order.
    view.control("Edit")->setFocus();

    QStringList visited;
    for (qsizetype step = 0; step < order.size(); ++step) {
        // The key goes to whichever control has the focus now, so the walk follows the dialog's
        // own order and not the expected list.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(visited, order);
}

// No button is the default: Enter in a field and Escape anywhere start nothing, and Enter presses
// a button only while it has the focus.
void TestMainDlg::enterPressesOnlyTheFocusedButton() {
    WorkingDirectory directory;
    TMainDlg dialog;
    const CalculatorView view(dialog);
    QVERIFY(showActive(dialog));
    view.field("ed_jbl")->setText(QStringLiteral("30000"));
    // The button holds the focus briefly before the field does. In a QDialog an auto-default
    // button could then answer Enter, and the keys below would start a calculation.
    view.control("btnStart")->setFocus();
    view.field("ed_jbl")->setFocus();

    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QTest::keyClick(QApplication::focusWidget(), key);
    }
    QTest::keyClick(view.control("btnCancel"), Qt::Key_Escape);
    // A plain QDialog closes on Escape, so a dialog still visible shows that the key was held
    // back, in the field and on the button.
    QVERIFY(dialog.isVisible());
    QCOMPARE(view.field("betrag")->text(), QStringLiteral("0"));
    // A successful calculation writes the state file; its absence confirms that none has run.
    QVERIFY(!directory.exists(StateFile));

    view.control("btnStart")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // With the button focused, Enter does calculate: 2 % of 30000 is 600.
    QCOMPARE(view.field("betrag")->text(), QStringLiteral("600"));
    view.control("btnCancel")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TestMainDlg::typing_data() {
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("selectAll");
    // Typed key by key, or composed by an input method that shows the preedit first.
    QTest::addColumn<bool>("composed");
    QTest::addColumn<QString>("preedit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("backspaces");
    QTest::addColumn<QString>("after");

    // Makes a row for text typed key by key, with no preedit. Names and texts pass through
    // fromUtf8 because some rows hold umlauts and the euro sign.
    const auto keys = [](const char* name, const char* field, const char* before, bool selectAll,
                         const char* typed, int backspaces, const char* after) {
        QTest::newRow(name) << QByteArray(field) << QString::fromUtf8(before) << selectAll << false
                            << QString() << QString::fromUtf8(typed) << backspaces
                            << QString::fromUtf8(after);
    };
    // Makes a row for an input method: the preedit is shown first, then the committed text arrives
    // in one piece. These rows use neither a selection nor backspaces.
    const auto composed = [](const char* name, const char* field, const char* before,
                             const char* preedit, const char* committed, const char* after) {
        QTest::newRow(name) << QByteArray(field) << QString::fromUtf8(before) << false << true
                            << QString::fromUtf8(preedit) << QString::fromUtf8(committed) << 0
                            << QString::fromUtf8(after);
    };

    // The leading zero stays: the field holds text and does not tidy up the number.
    keys("digits", "ed_jbl", "", false, "0123456", 0, "0123456");
    keys("letters do nothing", "ed_jbl", "", false, "a1bZ2", 0, "12");
    keys("minus, full stop, blank do nothing", "ed_jbl_kinder", "5", false, "-. +,", 0, "5");
    keys("umlaut and euro sign do nothing", "ed_kinder", "", false, "ä€1", 0, "1");
    keys("backspace deletes", "ed_jbl", "1234", false, "", 2, "12");
    keys("own income takes seven digits", "ed_jbl", "", false, "123456789", 0, "1234567");
    keys("partner income takes seven digits", "ed_jbl_partner", "", false, "123456789", 0,
         "1234567");
    keys("children count takes two digits", "ed_kinder", "", false, "123", 0, "12");
    keys("children's income takes six digits", "ed_jbl_kinder", "", false, "1234567", 0, "123456");
    // setText() is not bound by the two-digit limit, so "100" stands. The typed 1 is refused, and
    // one backspace leaves "10".
    keys("longer text set otherwise takes no digit, backspace still works", "ed_kinder", "100",
         false, "1", 1, "10");
    // The selected digits make room: the field is full with seven, but the 9 replaces them and
    // does not count as an eighth.
    keys("typing over a selection at the limit", "ed_jbl", "1234567", true, "9", 0, "9");
    composed("dead key and letter", "ed_jbl", "5", "´", "é", "5");
    // The superscript one is not taken for the digit 1, so the field keeps its "5".
    composed("dead key and digit", "ed_jbl", "5", "^", "¹", "5");
    composed("composed digits", "ed_jbl", "5", "", "12", "512");
    // Committed text is filtered character by character and not refused as a whole: "1a2" leaves
    // "12".
    composed("composed letters among digits", "ed_jbl_kinder", "", "", "1a2", "12");
    composed("composed digits up to the limit", "ed_kinder", "", "", "123", "12");
}

void TestMainDlg::typing() {
    QFETCH(QByteArray, field);
    QFETCH(QString, before);
    QFETCH(bool, selectAll);
    QFETCH(bool, composed);
    QFETCH(QString, preedit);
    QFETCH(QString, typed);
    QFETCH(int, backspaces);
    QFETCH(QString, after);

    WorkingDirectory directory;
    TMainDlg dialog;
    const CalculatorView view(dialog);
    QVERIFY(showActive(dialog));
    view.box("partner")->setFocus();
    // Ticking the partner box enables ed_jbl_partner, which one of the rows types into.
    QTest::keyClick(view.box("partner"), Qt::Key_Space);

    QLineEdit* edit = view.field(field.constData());
    edit->setText(before);
    edit->setFocus();
    if (selectAll) {
        // Selected after the focus is set and before the typing, so that the typed text replaces
        // what was there.
        edit->selectAll();
    }
    if (composed) {
        GuiTest::compose(edit, preedit, typed);
    } else {
        GuiTest::typeText(edit, typed);
    }
    // Backspaces come after the typing, so a row with both shows the refused digit first and the
    // deletion second.
    for (int count = 0; count < backspaces; ++count) {
        QTest::keyClick(edit, Qt::Key_Backspace);
    }
    QCOMPARE(edit->text(), after);
}

// A paste by key brings in what typing could: the digits, up to the field's limit. The context
// menu's paste is not filtered; the conversion judges it.
void TestMainDlg::pasting() {
    WorkingDirectory directory;
    TMainDlg dialog;
    const CalculatorView view(dialog);
    QVERIFY(showActive(dialog));
    const QString pasted = QStringLiteral(" 12a-345.678901");
    QApplication::clipboard()->setText(pasted);
    // Reading the text back tells whether the clipboard works here; without one the test is
    // skipped, not failed.
    if (QApplication::clipboard()->text() != pasted) {
        QSKIP("this platform has no clipboard");
    }

    QLineEdit* edit = view.field("ed_kinder");
    edit->setFocus();
    edit->selectAll();
    // The filter leaves the digits 12345678901, and the limit of two for this field cuts them to
    // "12".
    GuiTest::pressKey(edit, QKeySequence::Paste);
    QCOMPARE(edit->text(), QStringLiteral("12"));
    edit->selectAll();
    // paste() called directly takes the menu's path, so blank, letter and signs all arrive, well
    // past two characters.
    edit->paste();
    QCOMPARE(edit->text(), pasted);
}

// Clicked into, a field's text is replaced after Ctrl+A and comes back with Escape.
void TestMainDlg::editingKeys() {
    WorkingDirectory directory;
    // The file must exist before the dialog is built, since the dialog takes its starting inputs
    // from it.
    directory.write(StateFile, stateFileOf(ownIncome(QStringLiteral("40000"))));
    TMainDlg dialog;
    const CalculatorView view(dialog);
    QVERIFY(showActive(dialog));
    QLineEdit* edit = view.field("ed_jbl");
    QTest::mouseClick(edit, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), edit);
    GuiTest::pressKey(edit, QKeySequence::SelectAll);
    GuiTest::typeText(edit, QStringLiteral("7"));
    QCOMPARE(edit->text(), QStringLiteral("7"));
    // Escape brings back the text the field held before the typing and must not reach the dialog,
    // which stays open.
    GuiTest::pressKey(edit, Qt::Key_Escape);
    QCOMPARE(edit->text(), QStringLiteral("40000"));
    QVERIFY(dialog.isVisible());
    // Nothing pressed btnStart: the dialog calculated the restored inputs on opening, and 2 % of
    // 40000 is 800.
    QCOMPARE(view.field("betrag")->text(), QStringLiteral("800"));
}

void TestMainDlg::pastedLineBreaksCannotSplitTheFile_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");

    // A carriage return with its line feed counts as one break and becomes one blank, not two; the
    // Unicode line separator before the 8 is replaced as well.
    QTest::newRow("line breaks") << QStringLiteral("4\r5\n6\r\n7\u20288")
                                 << QStringLiteral("4 5 6 7 8");
    // The literal is split in two because \x would otherwise swallow the 5 as a further
    // hexadecimal digit.
    QTest::newRow("end of the data") << QStringLiteral("4\x1a"
                                                       "5")
                                     << QStringLiteral("4 5");
    // Harmless in a plain line: the conversion judges them.
    QTest::newRow("tab") << QStringLiteral("\t5") << QStringLiteral("\t5");
    // Expected unchanged: neither character ends a line, so the file keeps its line count with
    // them in it.
    QTest::newRow("other control characters") << QStringLiteral("\x01"
                                                                "5\x7f")
                                              << QStringLiteral("\x01"
                                                                "5\x7f");
}

// A pasted line break would split the state file and shift every later input into the wrong
// field at the next opening; nothing else needs mending in a plain text line.
void TestMainDlg::pastedLineBreaksCannotSplitTheFile() {
    QFETCH(QString, pasted);
    QFETCH(QString, kept);

    WorkingDirectory directory;
    {
        // The inner block destroys the first dialog before the file is read and a second dialog
        // opens on it.
        TMainDlg dialog;
        const CalculatorView view(dialog);
        QVERIFY(showActive(dialog));
        QApplication::clipboard()->setText(pasted);
        if (QApplication::clipboard()->text() != pasted) {
            QSKIP("this platform has no clipboard");
        }
        // Ticked to enable the field for the paste. The second click below unticks the box again,
        // so that "4 5 6 7 8" is not converted and the calculation can succeed and save.
        QTest::mouseClick(view.box("partner"), Qt::LeftButton);
        QLineEdit* partnerIncome = view.field("ed_jbl_partner");
        partnerIncome->selectAll();
        partnerIncome->paste();
        QCOMPARE(partnerIncome->text(), kept);
        QTest::mouseClick(view.box("partner"), Qt::LeftButton);
        view.field("ed_kinder")->setText(QStringLiteral("2"));
        view.calculate();
        dialog.close();
    }
    // The unconverted partner's income is saved as its raw text, in the third line, between the
    // partner flag and the children count.
    QCOMPARE(directory.read(QStringLiteral("berech.obm")),
             stateFileBytes({"0", "0", kept.toLatin1(), "2", "0", "0"}));
    TMainDlg reopened;
    QCOMPARE(CalculatorView(reopened).field("ed_jbl_partner")->text(), kept);
    // The children count follows the pasted line in the file, so a "2" here proves that no line
    // was shifted.
    QCOMPARE(CalculatorView(reopened).field("ed_kinder")->text(), QStringLiteral("2"));
}

void TestMainDlg::partnerSwitch_data() {
    QTest::addColumn<bool>("mouse");
    QTest::newRow("mouse") << true;
    QTest::newRow("space key") << false;
}

void TestMainDlg::partnerSwitch() {
    QFETCH(bool, mouse);

    WorkingDirectory directory;
    TMainDlg dialog;
    const CalculatorView view(dialog);
    QVERIFY(showActive(dialog));
    QCheckBox* partner = view.box("partner");
    QLineEdit* partnerIncome = view.field("ed_jbl_partner");
    // Set while the field is disabled; the switch later must neither clear nor change it.
    partnerIncome->setText(QStringLiteral("50000"));
    partner->setFocus();
    const auto toggle = [&] {
        if (mouse) {
            // Clicks near the left edge, on the box itself, and not in the middle of a control
            // that may be wider than its caption.
            QTest::mouseClick(partner, Qt::LeftButton, {}, QPoint(6, partner->height() / 2));
        } else {
            QTest::keyClick(partner, Qt::Key_Space);
        }
    };

    toggle();
    QVERIFY(partner->isChecked());
    QVERIFY(partnerIncome->isEnabled());
    toggle();
    QVERIFY(!partner->isChecked());
    QVERIFY(!partnerIncome->isEnabled());
    // Unticking disables the field but keeps its text, so ticking again brings the old income back
    // into play.
    QCOMPARE(partnerIncome->text(), QStringLiteral("50000"));
}

void TestMainDlg::partnerSwitchOnLeaving() {
    WorkingDirectory directory;
    TMainDlg dialog;
    const CalculatorView view(dialog);
    QVERIFY(showActive(dialog));
    QCheckBox* partner = view.box("partner");
    partner->setFocus();

    // A change made by code does not enable the field at once, unlike a click or the space key.
    // Leaving the box with Tab brings the field into line.
    partner->setChecked(true);
    QVERIFY(!view.field("ed_jbl_partner")->isEnabled());
    QTest::keyClick(partner, Qt::Key_Tab);
    QVERIFY(view.field("ed_jbl_partner")->isEnabled());
}

void TestMainDlg::calculates_data() {
    QTest::addColumn<CalculatorInputs>("inputs");
    QTest::addColumn<QString>("allowance");
    QTest::addColumn<QString>("limit");

    CalculatorInputs inputs;
    // A row stores a copy of the inputs, so the same variable can be changed step by step for the
    // following rows.
    QTest::newRow("all zero") << inputs << QStringLiteral("0") << QStringLiteral("0");
    inputs.ownIncome = QStringLiteral("30000");
    QTest::newRow("own income") << inputs << QStringLiteral("0") << QStringLiteral("600");
    inputs.chronic = true;
    // Chronic halves the rate: 1 % of 30000 is 300.
    QTest::newRow("own income, chronic") << inputs << QStringLiteral("0") << QStringLiteral("300");
    inputs.chronic = false;
    inputs.partnerIncome = QStringLiteral("50000");
    QTest::newRow("unticked partner's income does not count")
        << inputs << QStringLiteral("0") << QStringLiteral("600");
    // An empty text would fail to convert; the row passes because the field is not read while the
    // partner box is unticked.
    inputs.partnerIncome = QString();
    QTest::newRow("unticked partner's field empty")
        << inputs << QStringLiteral("0") << QStringLiteral("600");
    inputs.partner = true;
    inputs.partnerIncome = QStringLiteral("10000");
    inputs.children = QStringLiteral("2");
    inputs.chronic = true;
    // Partner and two children make three dependants: 4347 + 2 * 3648 = 11643. Then 40000 - 11643
    // = 28357, and 1 % of that is 283.57, shown as 283.
    QTest::newRow("partner, two children, chronic")
        << inputs << QStringLiteral("11643") << QStringLiteral("283");

    CalculatorInputs single;
    single.ownIncome = QStringLiteral("20000");
    single.children = QStringLiteral("1");
    // A lone child counts as the first dependant in 2004: 20000 - 4347 = 15653, of which 2 % is
    // 313.06.
    QTest::newRow("one child") << single << QStringLiteral("4347") << QStringLiteral("313");
    single.children = QStringLiteral("2");
    QTest::newRow("two children") << single << QStringLiteral("7995") << QStringLiteral("240");

    CalculatorInputs negative;
    negative.partner = true;
    negative.children = QStringLiteral("1");
    // In 2004 the limit may fall below zero and is rounded towards minus infinity: 2 % of -7995 is
    // -159.9, shown as -160; cutting off the decimals would give -159.
    QTest::newRow("negative limit rounds down")
        << negative << QStringLiteral("7995") << QStringLiteral("-160");
    negative.chronic = true;
    QTest::newRow("negative limit rounds down, chronic")
        << negative << QStringLiteral("7995") << QStringLiteral("-80");

    CalculatorInputs largest;
    largest.ownIncome = QStringLiteral("9999999");
    largest.partner = true;
    largest.partnerIncome = QStringLiteral("9999999");
    largest.children = QStringLiteral("99");
    largest.childrenIncome = QStringLiteral("999999");
    // Partner and 99 children give 4347 + 99 * 3648 = 365499. The incomes sum to 20999997, and 2 %
    // of the remaining 20634498 is 412689.96.
    QTest::newRow("largest typed values")
        << largest << QStringLiteral("365499") << QStringLiteral("412689");

    CalculatorInputs beyond;
    beyond.ownIncome = QStringLiteral("2147483647");
    beyond.partner = true;
    // A dollar sign marks hexadecimal; this is 2147483647 again, the largest value a 32-bit
    // integer takes.
    beyond.partnerIncome = QStringLiteral("$7FFFFFFF");
    beyond.childrenIncome = QStringLiteral("2147483647");
    // Each income fits into 32 bits, but their sum of 6442450941 does not, so the addition has to
    // be done in a wider type.
    QTest::newRow("incomes beyond 32 bits")
        << beyond << QStringLiteral("4347") << QStringLiteral("128848931");
    beyond = {};
    beyond.partner = true;
    beyond.children = QStringLiteral("2147483647");
    // Here the allowance itself needs the wider type: 4347 + 2147483647 * 3648 = 7834020348603.
    QTest::newRow("allowance beyond 32 bits")
        << beyond << QStringLiteral("7834020348603") << QStringLiteral("-156680406973");

    CalculatorInputs written;
    written.ownIncome = QStringLiteral("  30000");
    written.children = QStringLiteral("$2");
    // Blanks in front are accepted and "$2" means two children: 30000 - 7995 = 22005, of which 2 %
    // is 440.1.
    QTest::newRow("blanks before, hexadecimal")
        << written << QStringLiteral("7995") << QStringLiteral("440");

    // The worked households of the figures of the law.
    const auto household = [](const char* ownIncome, bool partner, const char* partnerIncome,
                              const char* children, const char* childrenIncome, bool chronic) {
        // Fills the first six members in their order of declaration; year and benefits come from
        // inYear() in the rows below.
        return CalculatorInputs{QString::fromLatin1(ownIncome),      partner,
                                QString::fromLatin1(partnerIncome),  QString::fromLatin1(children),
                                QString::fromLatin1(childrenIncome), chronic};
    };
    // From here on the limit has two decimals, while the 2004 rows show whole euros.
    QTest::newRow("2026 single") << inYear(household("30000", false, "0", "0", "0", false), 2026)
                                 << QStringLiteral("0") << QStringLiteral("600,00");
    // A spouse and children have separate amounts: 7119 + 2 * 9756 = 26631. Of the remaining
    // 13369, 1 % is 133.69.
    QTest::newRow("2026 couple, two children, chronic")
        << inYear(household("30000", true, "10000", "2", "0", true), 2026)
        << QStringLiteral("26631") << QStringLiteral("133,69");
    // Without a partner the child still gets the child's amount, not the spouse's: 20000 - 9756 =
    // 10244, of which 2 % is 204.88.
    QTest::newRow("2026 single parent, one child")
        << inYear(household("20000", false, "0", "1", "0", false), 2026) << QStringLiteral("9756")
        << QStringLiteral("204,88");
    // The children's income is added before the allowance goes off: 46200 - (6741 + 3 * 9600) =
    // 10659, of which 2 % is 213.18.
    QTest::newRow("2025 couple, three children with income")
        << inYear(household("45000", true, "0", "3", "1200", false), 2025)
        << QStringLiteral("35541") << QStringLiteral("213,18");
    // On benefits twelve months of the standard rate replace the incomes: 12 * 563 = 6756, of
    // which 2 % is 135.12, whatever the household earns.
    QTest::newRow("2026 on Bürgergeld")
        << inYear(household("30000", true, "10000", "2", "0", false), 2026, true)
        << QStringLiteral("0") << QStringLiteral("135,12");
    QTest::newRow("2026 on Bürgergeld, chronic")
        << inYear(household("0", false, "0", "0", "0", true), 2026, true) << QStringLiteral("0")
        << QStringLiteral("67,56");
    // The disabled income fields are neither converted nor changed.
    QTest::newRow("on Bürgergeld the incomes are not read")
        << inYear(household("", true, "abc", "1", "x", false), 2024, true) << QStringLiteral("0")
        << QStringLiteral("135,12");
    // The allowance of 7119 + 9756 = 16875 exceeds the income. The limit stops at zero here, where
    // the 2004 rules go negative.
    QTest::newRow("2026 below the allowances")
        << inYear(household("10000", true, "0", "1", "0", false), 2026) << QStringLiteral("16875")
        << QStringLiteral("0,00");
    // 2004 has no standard rate of its own, so the tick has no effect and the figures match the
    // same household without it.
    QTest::newRow("2004 with the box ticked counts the incomes")
        << inYear(household("30000", true, "10000", "2", "0", true), 2004, true)
        << QStringLiteral("11643") << QStringLiteral("283");
}

void TestMainDlg::calculates() {
    QFETCH(CalculatorInputs, inputs);
    QFETCH(QString, allowance);
    QFETCH(QString, limit);

    WorkingDirectory directory;
    RecordingMessageDialogs boxes;
    TMainDlg dialog;
    const CalculatorView view(dialog);
    dialog.show();
    view.enter(inputs);
    view.calculate();

    // The view also returns the inputs as shown, so this catches a calculation that rewrites an
    // entry field.
    QCOMPARE(view.shows(), (CalculatorShows{inputs, allowance, limit}));
    QCOMPARE(boxes.errorTexts(), QStringList());
    // The calculation itself saves: the file is there while the dialog is still open.
    QCOMPARE(directory.read(StateFile), stateFileOf(inputs));
}

// By keys and clicks: the year's figures shown where it is chosen, the box only where the year
// has a standard rate, the income fields only where the box does not count; a change of the year
// or the box clears the results until the next calculation.
void TestMainDlg::choosingTheYear() {
    WorkingDirectory directory;
    RecordingMessageDialogs boxes;
    TMainDlg dialog;
    const CalculatorView view(dialog);
    QVERIFY(showActive(dialog));
    view.enter(inYear(CalculatorInputs{QStringLiteral("30000"), true, QStringLiteral("10000"),
                                       QStringLiteral("2"), QStringLiteral("0"), true},
                      2004));
    // Two clicks leave the box ticked as it was, but go the user's way, by which the partner's
    // income field is enabled.
    QTest::mouseClick(view.box("partner"), Qt::LeftButton);
    QTest::mouseClick(view.box("partner"), Qt::LeftButton);
    QComboBox* year = view.year();
    QCheckBox* benefits = view.box("grundsicherung");

    // Packs the visible state into one line: year, its figures, whether the accessible description
    // matches them, the benefits box, the three income fields, allowance and limit. Enabled prints
    // as 1, disabled as 0.
    const auto seen = [&] {
        const QString figures = year->toolTip();
        return QStringLiteral("%1 | %2 | %3 | %4 | %5 %6 %7 | %8 | %9")
            .arg(year->currentText(), figures,
                 year->accessibleDescription() == figures ? QStringLiteral("described")
                                                          : year->accessibleDescription())
            .arg(benefits->isEnabled())
            .arg(view.field("ed_jbl")->isEnabled())
            .arg(view.field("ed_jbl_partner")->isEnabled())
            .arg(view.field("ed_jbl_kinder")->isEnabled())
            .arg(view.field("freibetrag")->text(), view.field("betrag")->text());
    };
    const auto expect = [](const char* chosen, const char* figures, bool box, bool incomes,
                           const char* allowance, const char* limit) {
        // Must follow the format in seen() to the letter. %4 appears three times because the three
        // income fields are expected to switch together.
        return QStringLiteral("%1 | %2 | described | %3 | %4 %4 %4 | %5 | %6")
            .arg(QLatin1String(chosen), QString::fromUtf8(figures))
            .arg(box)
            .arg(incomes)
            .arg(QLatin1String(allowance), QLatin1String(limit));
    };
    QStringList shown;
    QStringList expected;
    // The states are collected and compared as lists at the end, since a failing QCOMPARE inside a
    // lambda would return from the lambda and not from the test.
    const auto step = [&](const std::function<void()>& action, const QString& after) {
        action();
        shown << seen();
        expected << after;
    };
    const auto calculate = [&] { QTest::mouseClick(view.control("btnStart"), Qt::LeftButton); };

    // In 2004 the benefits box is disabled and the income fields are open.
    step(calculate, expect("2004",
                           "2004: erster Angehöriger 4.347 €, jeder weitere 3.648 €, "
                           "Regelbedarf je nach Land",
                           false, true, "11643", "283"));
    year->setFocus();
    // A result stands only for the year and the box it was calculated with.
    step([&] { QTest::keyClicks(year, QStringLiteral("2026")); },
         expect("2026", "2026: Ehepartner 7.119 €, je Kind 9.756 €, Regelbedarf 563 €", true, true,
                "", ""));
    // The same household under the 2026 figures: results return with the calculation, after the
    // change of year had emptied them.
    step(calculate, expect("2026", "2026: Ehepartner 7.119 €, je Kind 9.756 €, Regelbedarf 563 €",
                           true, true, "26631", "133,69"));
    // The years are listed in ascending order, so the up key goes back from 2026 to 2025.
    step([&] { QTest::keyClick(year, Qt::Key_Up); },
         expect("2025", "2025: Ehepartner 6.741 €, je Kind 9.600 €, Regelbedarf 563 €", true, true,
                "", ""));
    // Ticking the box locks the three income fields and empties the results, before anything is
    // calculated.
    step([&] { QTest::mouseClick(benefits, Qt::LeftButton); },
         expect("2025", "2025: Ehepartner 6.741 €, je Kind 9.600 €, Regelbedarf 563 €", true, false,
                "", ""));
    // The household is chronic, so the limit is 1 % of 12 * 563 = 6756, which is 67.56.
    step(calculate, expect("2025", "2025: Ehepartner 6.741 €, je Kind 9.600 €, Regelbedarf 563 €",
                           true, false, "0", "67,56"));
    step([&] { QTest::keyClick(benefits, Qt::Key_Space); },
         expect("2025", "2025: Ehepartner 6.741 €, je Kind 9.600 €, Regelbedarf 563 €", true, true,
                "", ""));
    // Ticked again, so that the change to 2004 below happens with the tick set.
    step([&] { QTest::mouseClick(benefits, Qt::LeftButton); },
         expect("2025", "2025: Ehepartner 6.741 €, je Kind 9.600 €, Regelbedarf 563 €", true, false,
                "", ""));
    // The box keeps its tick while 2004 has no use for it.
    year->setFocus();
    // Home jumps to the first year. The box is disabled there, yet the income fields open up in
    // spite of the tick.
    step([&] { QTest::keyClick(year, Qt::Key_Home); },
         expect("2004",
                "2004: erster Angehöriger 4.347 €, jeder weitere 3.648 €, "
                "Regelbedarf je nach Land",
                false, true, "", ""));
    // Same figures as in the first step: neither the tick nor the years visited on the way leave a
    // trace in the result.
    step(calculate, expect("2004",
                           "2004: erster Angehöriger 4.347 €, jeder weitere 3.648 €, "
                           "Regelbedarf je nach Land",
                           false, true, "11643", "283"));
    QCOMPARE(shown, expected);
    QVERIFY(benefits->isChecked());
    // The incomes were locked for a while, but their texts have survived.
    QCOMPARE(view.field("ed_jbl")->text(), QStringLiteral("30000"));
    QCOMPARE(view.field("ed_jbl_partner")->text(), QStringLiteral("10000"));
    QCOMPARE(boxes.errorTexts(), QStringList());
    QCOMPARE(benefits->toolTip(),
             QStringLiteral("Wir erhalten Bürgergeld, Grundsicherung oder Sozialhilfe"));
}

void TestMainDlg::limitWithTheLocalesSeparator() {
    WorkingDirectory directory;
    TMainDlg dialog;
    const CalculatorView view(dialog);
    view.enter(inYear(CalculatorInputs{QStringLiteral("30000"), true, QStringLiteral("10000"),
                                       QStringLiteral("2"), QStringLiteral("0"), true},
                      2026));
    // The separator is shared by the whole process, so it is changed for this one calculation.
    DecimalSeparator::adopt(QLocale::c());
    view.calculate();
    // Put back before the comparison: a failing QCOMPARE leaves the function at once, and later
    // tests would then get a full stop where they expect a comma.
    DecimalSeparator::adopt(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(view.field("betrag")->text(), QStringLiteral("133.69"));
}

void TestMainDlg::failingConversion_data() {
    QTest::addColumn<CalculatorInputs>("inputs");
    QTest::addColumn<QString>("quoted");

    CalculatorInputs inputs;
    inputs.children = QString();
    // The children count is converted first, so its error wins over those of the other fields; the
    // next row proves it with an empty own income.
    QTest::newRow("empty children count") << inputs << QString();
    inputs.children = QStringLiteral("abc");
    inputs.ownIncome = QString();
    QTest::newRow("children count before own income") << inputs << QStringLiteral("abc");
    inputs = {};
    inputs.ownIncome = QStringLiteral("x");
    inputs.partner = true;
    inputs.partnerIncome = QStringLiteral("y");
    QTest::newRow("own income before partner's income") << inputs << QStringLiteral("x");
    inputs.ownIncome = QStringLiteral("1");
    inputs.childrenIncome = QStringLiteral("z");
    // Own income is valid now, so the partner's "y" is reported, ahead of the "z" of the children.
    QTest::newRow("partner's income before children's income") << inputs << QStringLiteral("y");
    inputs.partner = false;
    // The invalid "y" is still in the field, but with the box unticked the conversion passes over
    // it and stops at "z".
    QTest::newRow("unticked partner's field is not converted") << inputs << QStringLiteral("z");
    inputs = {};
    inputs.childrenIncome = QStringLiteral("42 ");
    // A blank in front is accepted elsewhere, a blank behind is not. The message quotes the text
    // with the blank in it.
    QTest::newRow("trailing blank") << inputs << QStringLiteral("42 ");
    inputs = {};
    // One more than 2147483647, the largest value that still converts.
    inputs.ownIncome = QStringLiteral("2147483648");
    QTest::newRow("beyond 32 bits") << inputs << QStringLiteral("2147483648");
    inputs = {};
    inputs.ownIncome = QStringLiteral("\t5");
    QTest::newRow("pasted tab") << inputs << QStringLiteral("\t5");
}

void TestMainDlg::failingConversion() {
    QFETCH(CalculatorInputs, inputs);
    QFETCH(QString, quoted);

    WorkingDirectory directory;
    RecordingMessageDialogs boxes;
    TMainDlg dialog;
    const CalculatorView view(dialog);
    dialog.show();
    // A good calculation comes first, so that there are results and a file for the failing one to
    // leave alone: 30000 - 4347 = 25653, of which 2 % is 513.06.
    CalculatorInputs earlier = ownIncome(QStringLiteral("30000"));
    earlier.children = QStringLiteral("1");
    view.enter(earlier);
    view.calculate();
    const QByteArray saved = directory.read(StateFile);
    // An empty file would make the comparison at the end meaningless.
    QVERIFY(!saved.isEmpty());

    view.enter(inputs);
    view.calculate();
    // One message, for the first field that fails; the conversion does not go on to gather others.
    // The dialog's text ends with a full stop.
    QCOMPARE(boxes.errorTexts(),
             QStringList{QStringLiteral("'%1' ist kein gültiger Integerwert.").arg(quoted)});
    // The faulty inputs stay for correction, and the results of the earlier calculation remain
    // beside them.
    QCOMPARE(view.shows(),
             (CalculatorShows{inputs, QStringLiteral("4347"), QStringLiteral("513")}));
    // The file is written only after the conversions have succeeded, so a failure leaves the last
    // good inputs on disk.
    QCOMPARE(directory.read(StateFile), saved);
    QVERIFY(dialog.isVisible());
}

void TestMainDlg::closingSavesNothing_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Schließen") << false;
    QTest::newRow("close box") << true;
}

void TestMainDlg::closingSavesNothing() {
    QFETCH(bool, closeBox);

    WorkingDirectory directory;
    TMainDlg dialog;
    const CalculatorView view(dialog);
    view.enter(ownIncome(QStringLiteral("30000")));
    view.calculate();
    // Changed after the calculation, so this value is on screen but not in the file.
    view.field("ed_jbl")->setText(QStringLiteral("40000"));

    // Registered before exec(), which blocks in its own event loop; code placed after exec() could
    // not close the dialog.
    GuiTest::onNextModal([&](QWidget*) {
        if (closeBox) {
            dialog.close();
        } else {
            QTest::mouseClick(view.control("btnCancel"), Qt::LeftButton);
        }
    });
    // Both ways out give the same result code, so a caller cannot tell the button from the close
    // box.
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    // Still the calculated 30000: the 40000 is lost on closing, without a question and without a
    // write.
    QCOMPARE(directory.read(StateFile), stateFileOf(ownIncome(QStringLiteral("30000"))));
}

// Creates a QApplication, which widgets, focus and clipboard depend on.
QTEST_MAIN(TestMainDlg)
#include "tst_maindlg.moc"
