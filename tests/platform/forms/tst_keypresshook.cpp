/*
 * Checks what KeyPressHook lets through to a line edit, comparing the text the field ends with and
 * the characters its handler was shown. keys() sends each data row as one key press,
 * inputMethodCommits() as composed text, and both build a fresh Field per row, so nothing carries
 * over between rows. The last test puts a validator on the field and feeds it characters both
 * ways. cleanup() runs after every row and fails if a window is still visible.
 */
#include "platform/core/AppError.h"
#include "platform/forms/KeyPressHook.h"
#include "platform/forms/StorableTextValidator.h"
#include "tests/support/GuiTest.h"
#include "tests/support/RecordingMessageDialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

// A key as the window system delivers it: the key code and the text it types.
struct Key {
    int code = Qt::Key_unknown;
    // Not owned. The rows pass string literals, which live as long as the program, so the copy in
    // the data table stays valid. Read as UTF-8.
    const char* text = "";
    Qt::KeyboardModifiers modifiers;
};

} // namespace

// Lets a data column store a Key and QFETCH take it out again. The macro has to stand outside
// every namespace, so it follows the unnamed one.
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

private:
    // A field whose handler discards "x", turns "y" into "Y", fails on "!" and keeps the rest,
    // noting every character it sees.
    struct Field {
        // The handler captures the address of this Field, so a Field has to stay where it was
        // built; the tests make it a local variable.
        Field() {
            KeyPressHook::install(&edit, [this](QChar& key) {
                // Noted before any change, so the record holds what was typed: "y" is seen as "y"
                // although the field receives "Y".
                seen += key;
                if (key == u'x') {
                    // A null character tells the hook to drop the key.
                    key = QChar();
                } else if (key == u'y') {
                    key = u'Y';
                } else if (key == u'!') {
                    // The key is left unchanged here; that it still does not arrive, and that one
                    // error is shown, is what the row "failing handler discards" expects.
                    throw AppError::conversion(QStringLiteral("Kein Ausrufezeichen"));
                }
            });
            edit.show();
            edit.setFocus();
        }
        // Runs also when a failed comparison leaves the test early, so cleanup() does not report
        // this field as a second failure.
        ~Field() { edit.hide(); }

        QLineEdit edit;
        QString seen;
    };
};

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

    // The values must be streamed in the order and with the types of the columns above, or QTest
    // rejects the row.
    const auto row = [](const char* name, const char* before, int cursor, int typingLimit,
                        const Key& key, const char* after, const char* seen, int errors) {
        QTest::newRow(name) << QString::fromUtf8(before) << cursor << typingLimit << key
                            << QString::fromUtf8(after) << QString::fromUtf8(seen) << errors;
    };
    // Has no usable key code, so the text alone decides what happens; it may hold several
    // characters.
    const auto typed = [](const char* text) { return Key{Qt::Key_unknown, text, {}}; };
    const Key backspace{Qt::Key_Backspace, "\b", {}};

    row("kept", "ab", 2, 0, typed("c"), "abc", "c", 0);
    row("discarded", "ab", 2, 0, typed("x"), "ab", "x", 0);
    // The cursor stands at 1, between "a" and "b", so the replacement lands in the middle: "aYb".
    row("replaced", "ab", 1, 0, typed("y"), "aYb", "y", 0);
    row("failing handler discards", "ab", 2, 0, typed("!"), "ab", "!", 1);
    row("Backspace passes and deletes", "ab", 2, 0, backspace, "a", "\b", 0);
    // Carries the text 0x7f, yet the handler is not asked; the field deletes the character after
    // position 0 and keeps "b".
    row("Delete is no character", "ab", 0, 0, {Qt::Key_Delete, "\x7f", {}}, "b", "", 0);
    row("Tab is no character", "ab", 2, 0, {Qt::Key_Tab, "\t", {}}, "ab", "", 0);
    row("arrow has no character", "ab", 2, 0, {Qt::Key_Left, "", {}}, "ab", "", 0);
    // Kept, Ctrl+Backspace reaches the field's own keys and deletes the word.
    row("control character kept", "ab cd", 5, 0, {Qt::Key_Backspace, "\b", Qt::ControlModifier},
        "ab ", "\b", 0);
    // "c" is kept, "x" dropped, "y" becomes "Y", "!" fails with one error and "d" still gets its
    // turn: "ab" grows to "abcYd".
    row("several characters each in turn", "ab", 2, 0, typed("cxy!d"), "abcYd", "cxy!d", 1);
    row("control characters among several are dropped", "ab", 2, 0, typed("c\x01\rd"), "abcd", "cd",
        0);
    // With room for one more character, "c" fills the field to 3 and "d" is refused, though the
    // handler has seen both.
    row("up to the typing limit", "ab", 2, 3, typed("cd"), "abc", "cd", 0);
    row("typing limit reached", "abc", 3, 3, typed("d"), "abc", "d", 0);
    // A full field must still let characters be deleted.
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

    // Made before the key press, so that the error a failing handler causes is counted here.
    RecordingMessageDialogs boxes;
    Field field;
    // A limit of 0 in a row means that the property is not set at all.
    if (typingLimit > 0) {
        field.edit.setProperty("typingLimit", typingLimit);
    }
    field.edit.setText(before);
    // After setText(), which moves the cursor to the end of the text.
    field.edit.setCursorPosition(cursor);
    QKeyEvent press(QEvent::KeyPress, key.code, key.modifiers, QString::fromUtf8(key.text));
    // Delivered before the call returns, so the results can be compared at once.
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
    // The accent shown while composing is not passed to the handler; the committed letter is.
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

    // No recorder for error boxes is set up in this test, so its rows leave out "!", on which the
    // handler throws.
    Field field;
    field.edit.setText(QStringLiteral("ab"));
    GuiTest::compose(&field.edit, preedit, committed);
    QCOMPARE(field.edit.text(), after);
    QCOMPARE(field.seen, seen);
}

// Typed text is never mended: what the field cannot hold as typed does not reach it at all.
void TestKeyPressHook::charactersTheFieldWouldMendAreRefused() {
    Field field;
    // The field is the validator's parent and deletes it.
    field.edit.setValidator(
        new StorableTextValidator(StorableTextValidator::Storage::ScrambledLine, &field.edit));
    // textEdited reports edits made by the user, so a count of 0 shows that the refused characters
    // did not even pass through the field briefly.
    QSignalSpy edits(&field.edit, &QLineEdit::textEdited);
    GuiTest::typeText(&field.edit, QStringLiteral("\u0142"));
    GuiTest::compose(&field.edit, QString(), QStringLiteral("\u20b9"));
    QCOMPARE(field.edit.text(), QString());
    QCOMPARE(edits.count(), 0);
    // The counterpart: characters the validator accepts do arrive, so the empty field above is not
    // due to a field that takes nothing.
    GuiTest::typeText(&field.edit, QStringLiteral("ä€"));
    QCOMPARE(field.edit.text(), QStringLiteral("ä€"));
    // The refused characters are in the record too: the handler is asked before the field decides.
    QCOMPARE(field.seen, QStringLiteral("\u0142\u20b9ä€"));
}

QTEST_MAIN(TestKeyPressHook)
#include "tst_keypresshook.moc"
