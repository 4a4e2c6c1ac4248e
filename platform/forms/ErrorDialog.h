#pragma once

#include <QString>

class QWidget;

// The application's error dialog: error icon, the executable's name as caption, the message with
// a full stop added unless it already ends in a character up to ".", and below it the full path of
// the file the error is about, if there is one.
namespace ErrorDialog {

QString caption();
QString textOf(const QString& message);
void show(QWidget* context, const QString& message, const QString& path = {});
// The same as a notice, with the information icon: for work the user stopped.
void inform(QWidget* context, const QString& message, const QString& path = {});

} // namespace ErrorDialog
