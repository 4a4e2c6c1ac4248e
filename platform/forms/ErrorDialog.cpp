#include "platform/forms/ErrorDialog.h"

#include "platform/forms/MessageDialogs.h"
#include "platform/core/Seam.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace ErrorDialog {

QString caption() {
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QString textOf(const QString& message) {
    if (!message.isEmpty() && message.back().unicode() > u'.') {
        return message + u'.';
    }
    return message;
}

void show(QWidget* context, const QString& message) {
    Seam<MessageDialogs>::get().error(context, caption(), textOf(message));
}

} // namespace ErrorDialog
