/*
 * Notes progress dialogs in two ways that feed the same list: an event filter on the application
 * catches each one as it is shown, and a timer looks at the visible ones between events, where
 * changed texts are found and the cancel button is pressed.
 */
#include "tests/support/ProgressWatch.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

ProgressWatch::ProgressWatch() {
    qApp->installEventFilter(this);
    // A timer of no interval runs at every turn of the event loop.
    connect(&m_passes, &QTimer::timeout, this, &ProgressWatch::look);
    m_passes.start(0);
}

ProgressWatch::~ProgressWatch() {
    qApp->removeEventFilter(this);
}

bool ProgressWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        if (auto* dialog = qobject_cast<QProgressDialog*>(watched)) {
            ++shown;
            caption = dialog->windowTitle();
            note(*dialog);
        }
    }
    // Nothing is swallowed; the dialogs work as if unwatched.
    return false;
}

void ProgressWatch::look() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QProgressDialog*>(window);
        if (!dialog || !dialog->isVisible()) {
            continue;
        }
        note(*dialog);
        if (!pressed && !cancelAt.isEmpty() && dialog->labelText().startsWith(cancelAt)) {
            // Set before the click, as its handling may turn the event loop and lead back here.
            pressed = true;
            QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
        }
    }
}

void ProgressWatch::note(const QProgressDialog& dialog) {
    // Texts "A", "A", "B", "A" are noted as "A", "B", "A".
    if (texts.isEmpty() || texts.last() != dialog.labelText()) {
        texts.append(dialog.labelText());
    }
}
