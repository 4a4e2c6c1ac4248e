#pragma once

#include <QString>

class QWidget;

// The program's modal message boxes. Reached through Seam<MessageDialogs>.
class MessageDialogs {
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~MessageDialogs() = default;

    // A box with the error icon and an OK button, centred on the screen.
    virtual void error(QWidget* parent, const QString& caption, const QString& text) = 0;
    // The same with the information icon, for what the user should know but did not fail.
    virtual void information(QWidget* parent, const QString& caption, const QString& text) = 0;
    // A question with the buttons "Ja" (Enter) and "Nein" (Escape), centred on the screen. The
    // close box counts as Escape; a box closed without any answer gives Cancel.
    virtual Answer question(QWidget* parent, const QString& caption, const QString& text) = 0;

    static MessageDialogs& real();
};
