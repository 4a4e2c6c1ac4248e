#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QInputMethodEvent;
class QKeyEvent;
class QLineEdit;

// Hands each character typed into a line edit to a handler before the field takes it, as a
// classic edit field's key-press event does. The handler may replace the character, or discard
// it by setting it to the null character; an exception from it is shown and discards it.
//
// - Delete, Tab, Shift+Tab and keys without text are no typed characters: they pass untouched, and
//   so do the editing commands select all, copy, cut, undo and redo (Ctrl+A, Ctrl+C, Ctrl+X,
//   Ctrl+Z, …), which work in every field whatever its handler admits.
// - A control character alone (Backspace, Enter, Ctrl+Backspace …) passes the handler; kept as it
//   is, the key goes on to the field's own handling, so Backspace works.
// - Pasting by key (Ctrl+V, Shift+Insert) hands the handler the paste's control character (0x16).
//   Kept, the field pastes as usual; discarded, the clipboard's text is typed instead, so that
//   each of its characters passes the handler like a typed one.
// - Other characters pass the handler one by one, several of one key event as well as the text an
//   input method commits (dead keys, compose, ibus). Each one left goes into the field before the
//   next is handed over, unless the field's validator would mend it or the field's dynamic
//   property "typingLimit" says typing has brought in enough. Control characters among them are
//   dropped.
// - Escape gives the field back the text it had on entry, with all of it selected, as one step
//   that Ctrl+Z takes back. Entry is when the field took the focus (not back from a menu or
//   another window), or, for a field that hands its events to take(), whenever markEntry() says
//   so.
class KeyPressHook : public QObject {
public:
    using Handler = std::function<void(QChar& key)>;

    // The character a paste by key hands to the handler.
    static constexpr QChar PasteCharacter = QChar(0x16);

    // Watches the field's key presses, input-method events and focus from now on.
    static void install(QLineEdit* field, Handler handler);

    // For a field whose own event filter must come first: it hands its key presses and
    // input-method events to take().
    KeyPressHook(QLineEdit* field, Handler handler, QObject* parent);
    // True when the event is used up.
    bool take(QEvent* event);
    // The field's text from now on is what Escape gives back.
    void markEntry();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool takeKey(const QKeyEvent* event);
    bool takePaste();
    bool takeCommit(QInputMethodEvent* event);
    void restoreEntry();
    void type(QStringView text);
    QChar handled(QChar typed);
    bool fits(QChar character) const;

    QLineEdit* m_field;
    Handler m_handler;
    QString m_entry;
    // The focus went to a menu or another window, and its coming back is no new entry.
    bool m_awayBriefly = false;
};
