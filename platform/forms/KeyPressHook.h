#pragma once

#include <QObject>

#include <functional>

class QInputMethodEvent;
class QKeyEvent;
class QLineEdit;

// Hands each character typed into a line edit to a handler before the field takes it, as a
// classic edit field's key-press event does. The handler may replace the character, or discard
// it by setting it to the null character; an exception from it is shown and discards it.
//
// - Delete, Tab, Shift+Tab and keys without text are no typed characters: they pass untouched.
// - A control character alone (Backspace, Enter, Escape, Ctrl+V …) passes the handler; kept as it
//   is, the key goes on to the field's own handling, so Backspace and the clipboard keys work.
// - Other characters pass the handler one by one, several of one key event as well as the text an
//   input method commits (dead keys, compose, ibus). Each one left goes into the field before the
//   next is handed over, unless the field's validator would mend it or the field's dynamic
//   property "typingLimit" says typing has brought in enough. Control characters among them are
//   dropped.
class KeyPressHook : public QObject {
public:
    using Handler = std::function<void(QChar& key)>;

    // Watches the field's key presses and input-method events from now on.
    static void install(QLineEdit* field, Handler handler);

    // For a field whose own event filter must come first: it hands its events to take().
    KeyPressHook(QLineEdit* field, Handler handler, QObject* parent);
    // True when the event is used up.
    bool take(QEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool takeKey(const QKeyEvent* event);
    bool takeCommit(QInputMethodEvent* event);
    void type(QStringView text);
    QChar handled(QChar typed);
    bool fits(QChar character) const;

    QLineEdit* m_field;
    Handler m_handler;
};
