/*
 * Shows the messages as modal boxes: exec() returns only when the box is closed, so the caller has
 * its answer at once. real() makes the single instance at its first call.
 */
#include "platform/MessageDialogs.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace {

void centreOnScreen(QMessageBox& box) {
    // The size is settled first, since the frame is centred by its size.
    box.adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = box.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        box.move(frame.topLeft());
    }
}

class RealMessageDialogs : public MessageDialogs {
public:
    void error(QWidget* parent, const QString& caption, const QString& text) override {
        QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent);
        box.exec();
    }

    Answer question(QWidget* parent, const QString& caption, const QString& text) override {
        QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, parent);
        QPushButton* yes = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
        // Enter answers Ja; Escape and the close button count as Nein, because the box has no
        // standard button to fall back on.
        box.setDefaultButton(yes);
        box.setEscapeButton(no);
        centreOnScreen(box);
        box.exec();
        if (box.clickedButton() == yes) {
            return Answer::Yes;
        }
        // Cancel remains for a box that ends with neither button clicked.
        return box.clickedButton() == no ? Answer::No : Answer::Cancel;
    }
};

} // namespace

MessageDialogs& MessageDialogs::real() {
    static RealMessageDialogs dialogs;
    return dialogs;
}
