#include "platform/forms/MessageDialogs.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace {

// Before it is shown the box knows its frame only where the window system tells it at once;
// elsewhere the frame of its parent's window is the best guess.
void centreOnScreen(QMessageBox& box, QWidget* parent) {
    box.adjustSize();
    box.winId();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = box.frameGeometry();
        if (parent && frame.size() == box.size()) {
            const QWidget* window = parent->window();
            frame.setSize(box.size() + window->frameGeometry().size() - window->size());
        }
        frame.moveCenter(screen->availableGeometry().center());
        box.move(frame.topLeft());
    }
}

// A box's text may quote a file or what the user typed: shown as it stands, never as markup or
// as a link to open.
void showAsPlainText(QMessageBox& box, const QString& text) {
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
}

class RealMessageDialogs : public MessageDialogs {
public:
    void error(QWidget* parent, const QString& caption, const QString& text) override {
        show(QMessageBox::Critical, parent, caption, text);
    }

    void information(QWidget* parent, const QString& caption, const QString& text) override {
        show(QMessageBox::Information, parent, caption, text);
    }

    Answer question(QWidget* parent, const QString& caption, const QString& text) override {
        QMessageBox box(QMessageBox::Question, caption, {}, QMessageBox::NoButton, parent);
        showAsPlainText(box, text);
        QPushButton* yes = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.setEscapeButton(no);
        centreOnScreen(box, parent);
        box.exec();
        if (box.clickedButton() == yes) {
            return Answer::Yes;
        }
        return box.clickedButton() == no ? Answer::No : Answer::Cancel;
    }

private:
    static void show(QMessageBox::Icon icon, QWidget* parent, const QString& caption,
                     const QString& text) {
        QMessageBox box(icon, caption, {}, QMessageBox::Ok, parent);
        showAsPlainText(box, text);
        // Not on its parent, which may not have its place yet while it is being created.
        centreOnScreen(box, parent);
        box.exec();
    }
};

} // namespace

MessageDialogs& MessageDialogs::real() {
    static RealMessageDialogs dialogs;
    return dialogs;
}
