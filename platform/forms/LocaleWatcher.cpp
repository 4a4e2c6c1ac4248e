/*
 * Passes the system locale to DecimalSeparator when the application object receives a locale
 * change.
 */
#include "platform/forms/LocaleWatcher.h"

#include "platform/core/DecimalSeparator.h"
#include "platform/forms/EventGuard.h"

#include <QEvent>
#include <QLocale>

LocaleWatcher::LocaleWatcher(QObject* application)
    : QObject(application) {
    application->installEventFilter(this);
}

bool LocaleWatcher::eventFilter(QObject* watched, QEvent* event) {
    // A filter on the application sees other objects' events too, hence the comparison.
    if (event->type() == QEvent::LocaleChange && watched == parent()) {
        EventGuard::run(nullptr, [] { DecimalSeparator::adopt(QLocale::system()); });
    }
    return false;
}
