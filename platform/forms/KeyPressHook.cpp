#include "platform/forms/KeyPressHook.h"

#include "platform/forms/EventGuard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>
#include <QVariant>

namespace {

bool isControl(QChar character) {
    return character.category() == QChar::Other_Control;
}

// The line edit's own commands that type nothing.
bool isEditingCommand(const QKeyEvent* event) {
    for (const QKeySequence::StandardKey command :
         {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Undo,
          QKeySequence::Redo}) {
        if (event->matches(command)) {
            return true;
        }
    }
    return false;
}

// Delete carries the text DEL, but it deletes rather than types.
bool isTyping(const QKeyEvent* event) {
    const int key = event->key();
    return !event->text().isEmpty() && key != Qt::Key_Delete && key != Qt::Key_Tab &&
           key != Qt::Key_Backtab && event->text() != QStringView(u"\x7f");
}

} // namespace

void KeyPressHook::install(QLineEdit* field, Handler handler) {
    // The field is also the hook's parent, so the hook is destroyed with it and m_field cannot
    // outlive its object.
    field->installEventFilter(new KeyPressHook(field, std::move(handler), field));
}

KeyPressHook::KeyPressHook(QLineEdit* field, Handler handler, QObject* parent)
    : QObject(parent)
    , m_field(field)
    , m_handler(std::move(handler))
    , m_entry(field->text()) {}

bool KeyPressHook::eventFilter(QObject* watched, QEvent* event) {
    bool used = false;
    // A field being destroyed is a line edit no more when its last focus-out comes.
    if (watched == m_field && qobject_cast<QLineEdit*>(watched)) {
        EventGuard::run(m_field, [&] { used = take(event); });
    }
    return used;
}

bool KeyPressHook::take(QEvent* event) {
    if (m_field->isReadOnly()) {
        return false;
    }
    switch (event->type()) {
    case QEvent::KeyPress:
        return takeKey(static_cast<QKeyEvent*>(event));
    case QEvent::InputMethod:
        return takeCommit(static_cast<QInputMethodEvent*>(event));
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        m_awayBriefly = reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
        return false;
    }
    case QEvent::FocusIn:
        // Back from a menu or from another window the user is still where they were.
        if (!m_awayBriefly) {
            markEntry();
        }
        m_awayBriefly = false;
        return false;
    default:
        return false;
    }
}

void KeyPressHook::markEntry() {
    m_entry = m_field->text();
}

bool KeyPressHook::takeKey(const QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel)) {
        restoreEntry();
        return true;
    }
    if (event->matches(QKeySequence::Paste)) {
        return takePaste();
    }
    if (!isTyping(event) || isEditingCommand(event)) {
        return false;
    }
    const QString text = event->text();
    if (text.size() == 1) {
        const QChar typed = text.front();
        const QChar kept = handled(typed);
        // Left as it is, the field types it (or edits by it) the way it always does.
        if (kept == typed && (isControl(typed) || fits(typed))) {
            return false;
        }
        if (!kept.isNull() && !isControl(kept) && fits(kept)) {
            m_field->insert(QString(kept));
        }
        return true;
    }
    type(text);
    return true;
}

bool KeyPressHook::takePaste() {
    if (!handled(PasteCharacter).isNull()) {
        return false;
    }
    type(QGuiApplication::clipboard()->text());
    return true;
}

// The field takes the input method's preedit and replacement as usual, the committed characters
// one by one through the handler.
bool KeyPressHook::takeCommit(QInputMethodEvent* event) {
    const QString committed = event->commitString();
    if (committed.isEmpty()) {
        return false;
    }
    QInputMethodEvent withoutCommit(event->preeditString(), event->attributes());
    withoutCommit.setCommitString(QString(), event->replacementStart(), event->replacementLength());
    // Calling event() directly bypasses the event filters, so this copy does not come back here.
    // It goes first, so that the replaced range is gone before the new characters are inserted.
    static_cast<QObject*>(m_field)->event(&withoutCommit);
    type(committed);
    event->accept();
    return true;
}

// Typed over the whole text, so that Ctrl+Z takes it back; what the program once put there is
// given back as it stood, not mended.
void KeyPressHook::restoreEntry() {
    if (m_field->text() != m_entry) {
        const QValidator* validator = m_field->validator();
        m_field->setValidator(nullptr);
        m_field->selectAll();
        m_field->insert(m_entry);
        m_field->setValidator(validator);
    }
    m_field->selectAll();
}

void KeyPressHook::type(QStringView text) {
    for (const QChar typed : text) {
        if (isControl(typed)) {
            continue;
        }
        const QChar kept = handled(typed);
        if (!kept.isNull() && !isControl(kept) && fits(kept)) {
            m_field->insert(QString(kept));
        }
    }
}

// The character as the handler leaves it; null when it discards it or fails.
QChar KeyPressHook::handled(QChar typed) {
    QChar character = typed;
    if (!EventGuard::run(m_field, [this, &character] { m_handler(character); })) {
        return QChar();
    }
    return character;
}

bool KeyPressHook::fits(QChar character) const {
    // Selected text does not count, as the insertion replaces it: at a limit of 5, a full field
    // with 2 characters selected counts 5 - 2 = 3 and takes another.
    const QVariant limit = m_field->property("typingLimit");
    if (limit.isValid() &&
        m_field->text().size() - m_field->selectedText().size() >= limit.toInt()) {
        return false;
    }
    if (const QValidator* validator = m_field->validator()) {
        // The validator judges the character alone, not the whole text; one it would alter or drop
        // is refused.
        QString probe(character);
        int position = 1;
        return validator->validate(probe, position) != QValidator::Invalid &&
               probe == QString(character);
    }
    return true;
}
