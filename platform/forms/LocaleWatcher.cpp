#include "platform/forms/LocaleWatcher.h"

#include "platform/core/DecimalSeparator.h"

#include <QEvent>
#include <QLocale>

LocaleWatcher::LocaleWatcher(QObject* application)
    : QObject(application) {
    application->installEventFilter(this);
}

bool LocaleWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::LocaleChange && watched == parent()) {
        DecimalSeparator::adopt(QLocale::system());
    }
    return false;
}
