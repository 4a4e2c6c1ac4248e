/*
 * Sends key presses, input method commits and editing keys to line edits that carry a key hook,
 * and compares what the field then holds with what the hook's handler saw. The data-driven tests
 * take their rows from the matching _data function, so the columns must agree by name and type
 * with what the test fetches. One handler, which notes, discards, replaces or fails, serves the
 * general tests; the editing, Escape and destruction tests install a digit filter instead. Every
 * test shows real widgets and needs the focus to be where it expects, so each hides its window at
 * the end.
 */
#include "platform/core/AppError.h"
#include "platform/forms/DigitFilter.h"
#include "platform/forms/KeyPressHook.h"
#include "platform/forms/StorableTextValidator.h"
#include "tests/support/GuiTest.h"
#include "tests/support/RecordingMessageDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

// A key as the window system delivers it: the key code and the text it types.
struct Key {
    int code = Qt::Key_unknown;
    // UTF-8 bytes, decoded when the event is built. It may hold several characters, or none for a
    // key that types nothing.
    const char* text = "";
    Qt::KeyboardModifiers modifiers;
};

} // namespace

// Lets a Key travel through the test table as a QVariant. It stands at global scope, outside the
// unnamed namespace, because it specialises a Qt template, and before the first column of this
// type.
Q_DECLARE_METATYPE(Key)

class TestKeyPressHook : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void keys_data();
    void keys();
    void inputMethodCommits_data();
    void inputMethodCommits();
    void charactersTheFieldWouldMendAreRefused();
    void editingKeysOfADigitField_data();
    void editingKeysOfADigitField();
    void escapeGivesBackTheTextOnEntry();
    void fieldDestroyedWithTheFocus();

private:
    // A field whose handler discards "x", turns "y" into "Y", fails on "!" and keeps the rest,
    // noting every character it sees.
    struct Field {
        Field() {
            KeyPressHook::install(&edit, [this](QChar& key) {
                // Noted before any change, so "seen" holds the character as it arrived: "y" is
                // recorded even though the field receives "Y".
                seen += key;
                if (key == u'x') {
                    // A null character is how a handler tells the hook to drop the key.
                    key = QChar();
                } else if (key == u'y') {
                    key = u'Y';
                } else if (key == u'!') {
                    throw AppError::conversion(QStringLiteral("Kein Ausrufezeichen"));
                }
            });
            edit.show();
            edit.setFocus();
        }
        // Hides the field while both members still exist. Members are destroyed in reverse order,
        // so "seen", which the handler writes to, goes before "edit".
        ~Field() { edit.hide(); }

        QLineEdit edit;
        QString seen;
    };
};

// Qt Test runs this after each data row, so a window left open fails the row that left it and not
// a later one.
void TestKeyPressHook::cleanup() {
    QVERIFY2(GuiTest::visibleWindows().isEmpty(), qPrintable(GuiTest::visibleWindows().join(u',')));
}

void TestKeyPressHook::keys_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("typingLimit");
    QTest::addColumn<Key>("key");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("seen");
    QTest::addColumn<int>("errors");

    const auto row = [](const char* name, const char* before, int cursor, int typingLimit,
                        const Key& key, const char* after, const char* seen, int errors) {
        QTest::newRow(name) << QString::fromUtf8(before) << cursor << typingLimit << key
                            << QString::fromUtf8(after) << QString::fromUtf8(seen) << errors;
    };
    // Without a real key code, only the text can decide what happens to the key.
    const auto typed = [](const char* text) { return Key{Qt::Key_unknown, text, {}}; };
    const Key backspace{Qt::Key_Backspace, "\b", {}};

    row("kept", "ab", 2, 0, typed("c"), "abc", "c", 0);
    row("discarded", "ab", 2, 0, typed("x"), "ab", "x", 0);
    // With the cursor at 1 the replacement lands between the letters, giving "aYb".
    row("replaced", "ab", 1, 0, typed("y"), "aYb", "y", 0);
    row("failing handler discards", "ab", 2, 0, typed("!"), "ab", "!", 1);
    row("Backspace passes and deletes", "ab", 2, 0, backspace, "a", "\b", 0);
    // The event does carry the text \x7f, yet the handler must not see it; the field's own Delete
    // removes the "a" after the cursor.
    row("Delete is no character", "ab", 0, 0, {Qt::Key_Delete, "\x7f", {}}, "b", "", 0);
    row("Tab is no character", "ab", 2, 0, {Qt::Key_Tab, "\t", {}}, "ab", "", 0);
    row("arrow has no character", "ab", 2, 0, {Qt::Key_Left, "", {}}, "ab", "", 0);
    // Kept, Ctrl+Backspace reaches the field's own keys and deletes the word.
    row("control character kept", "ab cd", 5, 0, {Qt::Key_Backspace, "\b", Qt::ControlModifier},
        "ab ", "\b", 0);
    // Traced: "c" is kept, "x" dropped, "y" becomes "Y", "!" fails with one error, and "d" still
    // goes in, so one failure does not end the run.
    row("several characters each in turn", "ab", 2, 0, typed("cxy!d"), "abcYd", "cxy!d", 1);
    // The \r also ends the hex escape: "\x01" directly before "d" would be read as the single
    // character \x1d.
    row("control characters among several are dropped", "ab", 2, 0, typed("c\x01\rd"), "abcd", "cd",
        0);
    // The handler sees "d" as well, although the limit of 3 leaves room for "c" alone.
    row("up to the typing limit", "ab", 2, 3, typed("cd"), "abc", "cd", 0);
    row("typing limit reached", "abc", 3, 3, typed("d"), "abc", "d", 0);
    row("Backspace at the typing limit", "abc", 3, 3, backspace, "ab", "\b", 0);
}

void TestKeyPressHook::keys() {
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(int, typingLimit);
    QFETCH(Key, key);
    QFETCH(QString, after);
    QFETCH(QString, seen);
    QFETCH(int, errors);

    RecordingMessageDialogs boxes;
    Field field;
    // Zero in the table means no limit, and the property is then left unset.
    if (typingLimit > 0) {
        field.edit.setProperty("typingLimit", typingLimit);
    }
    field.edit.setText(before);
    // Must follow setText, which moves the cursor to the end.
    field.edit.setCursorPosition(cursor);
    // Built by hand so that one event can carry several characters. sendEvent delivers it at once
    // and does not take ownership, so it can live on the stack.
    QKeyEvent press(QEvent::KeyPress, key.code, key.modifiers, QString::fromUtf8(key.text));
    QApplication::sendEvent(&field.edit, &press);
    QCOMPARE(field.edit.text(), after);
    QCOMPARE(field.seen, seen);
    QCOMPARE(boxes.errors.size(), errors);
}

void TestKeyPressHook::inputMethodCommits_data() {
    QTest::addColumn<QString>("preedit");
    QTest::addColumn<QString>("committed");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("seen");

    const auto row = [](const char* name, const char* preedit, const char* committed,
                        const char* after, const char* seen) {
        QTest::newRow(name) << QString::fromUtf8(preedit) << QString::fromUtf8(committed)
                            << QString::fromUtf8(after) << QString::fromUtf8(seen);
    };
    // The accent is only shown while composing; the handler is asked about the committed "é"
    // alone.
    row("dead key", "´", "é", "abé", "é");
    row("each character in turn", "", "cxyd", "abcYd", "cxyd");
    row("discarded", "´", "x", "ab", "x");
    row("control characters dropped", "", "c\td", "abcd", "cd");
}

void TestKeyPressHook::inputMethodCommits() {
    QFETCH(QString, preedit);
    QFETCH(QString, committed);
    QFETCH(QString, after);
    QFETCH(QString, seen);

    Field field;
    field.edit.setText(QStringLiteral("ab"));
    GuiTest::compose(&field.edit, preedit, committed);
    QCOMPARE(field.edit.text(), after);
    QCOMPARE(field.seen, seen);
}

// Typed text is never mended: what the field cannot hold as typed does not reach it at all.
void TestKeyPressHook::charactersTheFieldWouldMendAreRefused() {
    Field field;
    field.edit.setValidator(
        new StorableTextValidator(StorableTextValidator::Storage::ScrambledLine, &field.edit));
    // textEdited reports user edits and not setText, so a count of zero shows that the refused
    // characters never got in, not even briefly.
    QSignalSpy edits(&field.edit, &QLineEdit::textEdited);
    GuiTest::typeText(&field.edit, QStringLiteral("\u0142"));
    GuiTest::compose(&field.edit, QString(), QStringLiteral("\u20b9"));
    QCOMPARE(field.edit.text(), QString());
    QCOMPARE(edits.count(), 0);
    GuiTest::typeText(&field.edit, QStringLiteral("ä€"));
    QCOMPARE(field.edit.text(), QStringLiteral("ä€"));
    // The handler saw all four characters and kept them, so the refusal of the first two comes
    // from the validator.
    QCOMPARE(field.seen, QStringLiteral("\u0142\u20b9ä€"));
}

void TestKeyPressHook::editingKeysOfADigitField_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("clipboardAfter");

    // A step with "+" in it, or "Esc", is a key; any other is typed.
    const auto row = [](const char* name, const char* before, const char* clipboard,
                        std::initializer_list<const char*> steps, const char* after,
                        const char* clipboardAfter) {
        QStringList stepTexts;
        for (const char* step : steps) {
            stepTexts.append(QString::fromUtf8(step));
        }
        QTest::newRow(name) << QString::fromUtf8(before) << QString::fromUtf8(clipboard)
                            << stepTexts << QString::fromUtf8(after)
                            << QString::fromUtf8(clipboardAfter);
    };
    row("Ctrl+A then a digit replaces the whole text", "40000", "", {"End", "Ctrl+A", "7"}, "7",
        "");
    row("Ctrl+C copies", "40000", "", {"Ctrl+A", "Ctrl+C"}, "40000", "40000");
    row("Ctrl+X cuts", "40000", "", {"Ctrl+A", "Ctrl+X"}, "", "40000");
    row("Ctrl+V types the clipboard's digits alone", "", " 1a2-3.4\n5", {"Ctrl+V"}, "12345",
        " 1a2-3.4\n5");
    row("Shift+Insert as well", "9", "x8y", {"End", "Shift+Ins"}, "98", "x8y");
    // The test sets a limit of 7: after "1" there is room for "234567", and the "8" is left out.
    row("a paste stops at the typing limit", "1", "2345678", {"End", "Ctrl+V"}, "1234567",
        "2345678");
    row("a paste over a selection replaces it", "40000", "12", {"Ctrl+A", "Ctrl+V"}, "12", "12");
    row("a paste without a digit changes nothing", "40", "abc", {"End", "Ctrl+V"}, "40", "abc");
    row("Ctrl+Z takes typing back", "40", "", {"End", "7", "Ctrl+Z"}, "40", "");
    row("Ctrl+Z takes a paste back", "40", "12", {"End", "Ctrl+V", "Ctrl+Z"}, "40", "12");
    row("Ctrl+Shift+Z brings it again", "40", "", {"End", "7", "Ctrl+Z", "Ctrl+Shift+Z"}, "407",
        "");
    row("other control characters stay out", "40", "", {"End", "Ctrl+B", "Ctrl+M"}, "40", "");
}

// A number field's filter admits digits only, and the field's editing keys still work: the
// characters a paste brings are judged as typed ones.
void TestKeyPressHook::editingKeysOfADigitField() {
    QFETCH(QString, before);
    QFETCH(QString, clipboard);
    QFETCH(QStringList, steps);
    QFETCH(QString, after);
    QFETCH(QString, clipboardAfter);

    // A row's empty clipboard could not be told from a platform without one, so "-" is written as
    // a probe. The row's real content is set after the check.
    QApplication::clipboard()->setText(clipboard.isEmpty() ? QStringLiteral("-") : clipboard);
    if (QApplication::clipboard()->text().isEmpty()) {
        QSKIP("this platform has no clipboard");
    }
    QApplication::clipboard()->setText(clipboard);
    QLineEdit edit;
    edit.setProperty("typingLimit", 7);
    KeyPressHook::install(&edit, [](QChar& key) { DigitFilter::apply(key); });
    // setText also clears the undo history, so Ctrl+Z in a row can go back no further than this
    // text.
    edit.setText(before);
    edit.show();
    edit.setFocus();
    for (const QString& step : steps) {
        // "End" has no plus sign and must be named here, or its letters would be typed. Another
        // key without a modifier needs adding in the same way.
        if (step.contains(u'+') || step == u"Esc" || step == u"End") {
            GuiTest::pressKey(&edit, QKeySequence::fromString(step));
        } else {
            GuiTest::typeText(&edit, step);
        }
    }
    QCOMPARE(edit.text(), after);
    QCOMPARE(QApplication::clipboard()->text(), clipboardAfter);
    edit.hide();
}

// Entry is where the user came into the field; coming back from another window is no entry.
void TestKeyPressHook::escapeGivesBackTheTextOnEntry() {
    QWidget window;
    // Created first, so it comes first in the tab order and receives the focus when the window
    // becomes active.
    auto* first = new QLineEdit(QStringLiteral("30000"), &window);
    auto* second = new QLineEdit(QStringLiteral("2"), &window);
    for (QLineEdit* field : {first, second}) {
        KeyPressHook::install(field, [](QChar& key) { DigitFilter::apply(key); });
    }
    window.show();
    QVERIFY(GuiTest::waitUntilActive(&window));
    QSignalSpy edits(first, &QLineEdit::textEdited);

    QCOMPARE(QApplication::focusWidget(), first);
    GuiTest::pressKey(first, QKeySequence::fromString(QStringLiteral("Ctrl+A")));
    GuiTest::typeText(first, QStringLiteral("45"));
    QCOMPARE(first->text(), QStringLiteral("45"));
    // Were this taken for a new entry, the remembered text would become "45" and Escape would no
    // longer bring back "30000".
    for (const QEvent::Type type : {QEvent::FocusOut, QEvent::FocusIn}) {
        QFocusEvent toAnotherWindowAndBack(type, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(first, &toAnotherWindowAndBack);
    }
    GuiTest::pressKey(first, Qt::Key_Escape);
    QCOMPARE(first->text(), QStringLiteral("30000"));
    QCOMPARE(first->selectedText(), QStringLiteral("30000"));
    // Escape must act as a user edit: it emits textEdited, and the Ctrl+Z below can undo it. A
    // plain setText would do neither.
    QCOMPARE(edits.last().first().toString(), QStringLiteral("30000"));
    GuiTest::pressKey(first, QKeySequence::fromString(QStringLiteral("Ctrl+Z")));
    QCOMPARE(first->text(), QStringLiteral("45"));

    // A new entry starts from what the field holds then.
    second->setFocus(Qt::TabFocusReason);
    // Focus by Backtab selects the whole text, so the "6" replaces "45". Escape then returns "45",
    // the text at this second entry, and not the "30000" of the first.
    first->setFocus(Qt::BacktabFocusReason);
    GuiTest::typeText(first, QStringLiteral("6"));
    GuiTest::pressKey(first, Qt::Key_Escape);
    QCOMPARE(first->text(), QStringLiteral("45"));
    // Escape with nothing changed leaves the text and closes nothing.
    GuiTest::pressKey(first, Qt::Key_Escape);
    QCOMPARE(first->text(), QStringLiteral("45"));
    QVERIFY(window.isVisible());
    window.hide();
}

// A dialog closed with the focus in a field: the field's last focus-out passes the hook while the
// field is being destroyed (the sanitizer build sees a call into a line edit that is gone).
void TestKeyPressHook::fieldDestroyedWithTheFocus() {
    QWidget window;
    auto* field = new QLineEdit(QStringLiteral("30000"), &window);
    KeyPressHook::install(field, [](QChar& key) { DigitFilter::apply(key); });
    window.show();
    // The field holds the focus only in an active window; without it the deletion below would not
    // test the last focus-out.
    QVERIFY(GuiTest::waitUntilActive(&window));
    QCOMPARE(QApplication::focusWidget(), field);
    // Deleting a child also takes it out of its parent's list, so the window does not delete it a
    // second time.
    delete field;
    QVERIFY(!QApplication::focusWidget() || QApplication::focusWidget() == &window);
    window.hide();
}

// The test class is declared in this source file, so its moc output has to be included below the
// class.
QTEST_MAIN(TestKeyPressHook)
#include "tst_keypresshook.moc"
