#include "tests/support/GuiTest.h"

#include "controls/StringGrid.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace GuiTest {

void typeText(QWidget* widget, const QString& text) {
    for (const QChar character : text) {
        if (character.unicode() < 0x80 && character.isPrint()) {
            QTest::keyClick(widget, character.toLatin1());
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QApplication::sendEvent(widget->focusWidget() ? widget->focusWidget() : widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QApplication::sendEvent(widget->focusWidget() ? widget->focusWidget() : widget, &release);
    }
}

void compose(QWidget* widget, const QString& preedit, const QString& committed) {
    QWidget* target = widget->focusWidget() ? widget->focusWidget() : widget;
    if (!preedit.isEmpty()) {
        QInputMethodEvent composing(preedit, {});
        QApplication::sendEvent(target, &composing);
    }
    QInputMethodEvent commit;
    commit.setCommitString(committed);
    QApplication::sendEvent(target, &commit);
}

void onNextModal(const std::function<void(QWidget* modal)>& action, int timeoutMs) {
    auto* timer = new QTimer(qApp);
    const QDeadlineTimer deadline(timeoutMs);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action, deadline] {
        QPointer<QWidget> modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) {
            if (deadline.hasExpired()) {
                timer->deleteLater();
                timer->stop();
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        action(modal);
        if (modal && modal->isVisible()) {
            if (auto* dialog = qobject_cast<QDialog*>(modal.data())) {
                dialog->done(QDialog::Rejected);
            }
            if (modal && modal->isVisible()) {
                modal->hide();
            }
        }
    });
    timer->start(10);
}

void clickCell(StringGrid& grid, int column, int row) {
    const QPoint centre = grid.cellRect(column, row).center();
    QWidget* target = grid.childAt(centre);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&grid, centre));
}

bool waitUntilActive(QWidget* window, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    int steadyRounds = 0;
    while (steadyRounds < 3) {
        if (deadline.hasExpired()) {
            return false;
        }
        if (QApplication::activeWindow() != window) {
            steadyRounds = 0;
            window->activateWindow();
        } else {
            ++steadyRounds;
        }
        QTest::qWait(10);
    }
    return true;
}

QStringList visibleWindows() {
    QStringList names;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            names.append(QString::fromLatin1(window->metaObject()->className()) + u' ' +
                         window->objectName());
        }
    }
    return names;
}

} // namespace GuiTest
