#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
class StringGrid;

// Helpers for tests that drive the real dialogs offscreen.
namespace GuiTest {

// Types the text into the widget character by character as key events that carry their text, so
// umlauts and "€" arrive like the Latin letters (QTest::keyClicks cannot send them).
void typeText(QWidget* widget, const QString& text);

// Runs the action on the next modal widget once it is shown (a dialog opened by exec()), and
// closes that widget should the action leave it open, so that exec() always returns.
void onNextModal(const std::function<void(QWidget* modal)>& action, int timeoutMs = 5000);

// Clicks the middle of a grid cell, on whatever part of the grid shows it (a header for a fixed
// cell), as the user would.
void clickCell(StringGrid& grid, int column, int row);

// Top-level windows that are still visible: a test's cleanup expects none.
QStringList visibleWindows();

} // namespace GuiTest
