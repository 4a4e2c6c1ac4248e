#include "platform/forms/Form.h"

#include "platform/forms/EventGuard.h"
#include "platform/forms/FontSubstitutes.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

Form::Form(QWidget* parent)
    : QDialog(parent) {}

void Form::runFormCreate(const std::function<void()>& formCreate) {
    EventGuard::run(this, formCreate);
}

void Form::done(int result) {
    if (EventGuard::run(this, [this] { FormClose(); })) {
        QDialog::done(result);
    }
}

void Form::centreOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

void Form::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) {
        return;
    }
    EventGuard::run(this, [this] {
        disableAutoDefaultButtons();
        FormShow();
    });
}

void Form::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    EventGuard::run(this, [this] { FormResize(); });
}

void Form::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Form::disableAutoDefaultButtons() {
    for (QPushButton* button : findChildren<QPushButton*>()) {
        if (!button->isDefault()) {
            button->setAutoDefault(false);
        }
    }
}
