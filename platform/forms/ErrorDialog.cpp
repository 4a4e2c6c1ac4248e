/*
 * Composes caption and text, then shows them through the replaceable MessageDialogs seam.
 */
#include "platform/forms/ErrorDialog.h"

#include "platform/core/Seam.h"
#include "platform/forms/MessageDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ErrorDialog {

QString caption() {
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QString textOf(const QString& message) {
    // Compares character codes: "Datei fehlt" gains a stop, while "Halt!" stays, as "!" (0x21)
    // lies below "." (0x2E). An empty message stays empty.
    if (!message.isEmpty() && message.back().unicode() > u'.') {
        return message + u'.';
    }
    return message;
}

void show(QWidget* context, const QString& message, const QString& path) {
    QString text = textOf(message);
    if (!path.isEmpty()) {
        text += u'\n' + QDir::toNativeSeparators(path);
    }
    Seam<MessageDialogs>::get().error(context, caption(), text);
}

} // namespace ErrorDialog
