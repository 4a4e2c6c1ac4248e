/*
 * Plays the user's part on real widgets by sending them key, mouse and input method events. Most
 * helpers act at once on the widget they are given; the one for modal dialogs is armed beforehand
 * and acts later from a timer, because exec() blocks its caller. Typing goes to the focus widget
 * where there is one, so focus and window activation have to be settled first.
 */
#include "tests/support/GuiTest.h"

#include "controls/StringGrid.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace {

// Takes the desktop's part for the schemes a link may name while it lives, noting each address.
class AddressRecorder : public QObject {
    Q_OBJECT

public:
    AddressRecorder() {
        for (const QString& scheme : Schemes) {
            // The desktop services call the handler by its name through the meta-object, so open()
            // must stay a slot with exactly this name.
            QDesktopServices::setUrlHandler(scheme, this, "open");
        }
    }
    ~AddressRecorder() override {
        for (const QString& scheme : Schemes) {
            QDesktopServices::unsetUrlHandler(scheme);
        }
    }

    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl& address) { opened.append(address); }

private:
    inline static const QStringList Schemes = {QStringLiteral("file"), QStringLiteral("http"),
                                               QStringLiteral("https"), QStringLiteral("mailto")};
};

} // namespace

namespace GuiTest {

void typeText(QWidget* widget, const QString& text) {
    for (const QChar character : text) {
        // Printable ASCII takes the QTest route; "ü" (0xFC) fails the test and is sent as an
        // unknown key that carries its text.
        if (character.unicode() < 0x80 && character.isPrint()) {
            QTest::keyClick(widget, character.toLatin1());
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QApplication::sendEvent(widget->focusWidget() ? widget->focusWidget() : widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(character));
        // The focus widget is looked up again because the press may have moved the focus.
        QApplication::sendEvent(widget->focusWidget() ? widget->focusWidget() : widget, &release);
    }
}

void pressKey(QWidget* widget, const QKeySequence& key) {
    // Only the first chord of a sequence is pressed.
    const QKeyCombination combination = key[0];
    const Qt::Key code = combination.key();
    QString text;
    if (combination.keyboardModifiers() == Qt::ControlModifier && code >= Qt::Key_A &&
        code <= Qt::Key_Z) {
        // Ctrl+C gives 0x43 - 0x41 + 1 = 3. With Shift or Alt added the text stays empty.
        text = QChar(code - Qt::Key_A + 1);
    } else if (code == Qt::Key_Escape) {
        text = QChar(0x1b);
    }
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, code, combination.keyboardModifiers(), text);
        QApplication::sendEvent(widget, &event);
    }
}

void compose(QWidget* widget, const QString& preedit, const QString& committed) {
    QWidget* target = widget->focusWidget() ? widget->focusWidget() : widget;
    if (!preedit.isEmpty()) {
        QInputMethodEvent composing(preedit, {});
        QApplication::sendEvent(target, &composing);
    }
    // This event has no preedit of its own, so it also clears the text being composed.
    QInputMethodEvent commit;
    commit.setCommitString(committed);
    QApplication::sendEvent(target, &commit);
}

void onNextModal(const std::function<void(QWidget* modal)>& action, int timeoutMs) {
    auto* timer = new QTimer(qApp);
    const QDeadlineTimer deadline(timeoutMs);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action, deadline] {
        // The action may close and delete the dialog, which turns this pointer null instead of
        // leaving it dangling.
        QPointer<QWidget> modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) {
            if (deadline.hasExpired()) {
                timer->deleteLater();
                timer->stop();
            }
            return;
        }
        // Stopped before the action runs, since an event loop inside the action would otherwise
        // fire the timer again.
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
    // Looks up the child that covers the point, as the mouse event needs its receiver and a
    // position in that receiver's coordinates.
    QWidget* target = grid.childAt(centre);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&grid, centre));
}

void enterFileName(QFileDialog& dialog, const QString& name) {
    QVERIFY(waitUntilActive(&dialog));
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    field->setFocus();
    // With everything selected, the first typed character replaces the offered name.
    field->selectAll();
    typeText(field, name);
}

QList<QUrl> addressesOpenedByClicking(QLabel* label) {
    AddressRecorder recorder;
    const QRect area = label->contentsRect();
    // Half a line's height lands on every line: a height of 17 gives rows at 4, 12 and 20 below
    // the top. The minimum of 1 keeps the loop advancing. A link hit several times is listed as
    // often.
    const int step = qMax(1, label->fontMetrics().height() / 2);
    for (int y = area.top() + step / 2; y <= area.bottom(); y += step) {
        for (int x = area.left(); x <= area.right(); x += 3) {
            QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(x, y));
        }
    }
    return recorder.opened;
}

bool waitUntilActive(QWidget* window, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    int steadyRounds = 0;
    // Three checks in a row must find the window active; losing activation in between starts the
    // count again.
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

#include "GuiTest.moc"
