#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QFileDialog;
class QKeySequence;
class QLabel;
class QUrl;
class QWidget;
class StringGrid;

// Helpers for tests that drive the real dialogs offscreen.
namespace GuiTest {

// The form's control of that name and kind, as the user finds it on the screen; the test program
// ends at once where the form has none.
template <typename Control = QWidget>
Control* find(const QObject& form, const char* name) {
    auto* control = form.findChild<Control*>(QLatin1String(name));
    if (!control) {
        qFatal("%s has no %s named %s", qPrintable(form.objectName()),
               Control::staticMetaObject.className(), name);
    }
    return control;
}

// Types the text into the widget character by character as key events that carry their text, so
// umlauts and "€" arrive like the Latin letters (QTest::keyClicks cannot send them).
void typeText(QWidget* widget, const QString& text);

// Presses a key with its modifiers as the desktop delivers it: Ctrl with a letter carries the
// control character it types (Ctrl+A types 0x01) and Escape its own, as a key filter sees them,
// where QTest::keyClick sends the letter or nothing.
void pressKey(QWidget* widget, const QKeySequence& key);

// Composes text as an input method does (a dead key, compose, ibus): the preedit first, if any,
// then the committed text, sent to the widget's focus widget.
void compose(QWidget* widget, const QString& preedit, const QString& committed);

// Runs the action on the next modal widget once it is shown (a dialog opened by exec()), and
// closes that widget should the action leave it open, so that exec() always returns.
void onNextModal(const std::function<void(QWidget* modal)>& action, int timeoutMs = 5000);

// Clicks the middle of a grid cell, on whatever part of the grid shows it (a header for a fixed
// cell), as the user would.
void clickCell(StringGrid& grid, int column, int row);

// Types the name into the file dialog's name field as the user does, the dialog active and the
// field focused: only then does the name replace the file the dialog offered, which stays
// selected in its list otherwise and is what the dialog takes.
void enterFileName(QFileDialog& dialog, const QString& name);

// Clicks all over the label, line by line, and gives the addresses that the clicks would have
// opened through the desktop; none is opened.
QList<QUrl> addressesOpenedByClicking(QLabel* label);

// Makes the window the active one and waits until it stays so, also when an activation of another
// window is still queued; false when it does not within the time.
bool waitUntilActive(QWidget* window, int timeoutMs = 5000);

// Top-level windows that are still visible: a test's cleanup expects none.
QStringList visibleWindows();

} // namespace GuiTest
