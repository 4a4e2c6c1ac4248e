/*
 * Keeps one decimal separator for the program, read from the system locale at first use. current()
 * sees to the watcher before it answers, and the watcher replaces the separator through adopt().
 */
#include "platform/DecimalSeparator.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>

namespace {

QChar& separatorSlot() {
    static QChar separator = DecimalSeparator::of(QLocale::system());
    return separator;
}

// Re-reads the system locale when the application announces that it changed.
class LocaleWatcher : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        // A filter on the application object sees the events of other objects too; the second test
        // lets only the application's own through.
        if (event->type() == QEvent::LocaleChange && watched == QCoreApplication::instance()) {
            DecimalSeparator::adopt(QLocale::system());
        }
        return false;
    }
};

void watchLocaleChanges() {
    static QObject* watcher = nullptr;
    QCoreApplication* application = QCoreApplication::instance();
    // Without an application nothing is installed, and the next current() tries again.
    if (watcher || !application) {
        return;
    }
    watcher = new LocaleWatcher(application);
    application->installEventFilter(watcher);
    // The application owns the watcher; clearing the pointer lets a later application get its own.
    QObject::connect(watcher, &QObject::destroyed, [] { watcher = nullptr; });
}

} // namespace

namespace DecimalSeparator {

QChar of(const QLocale& locale) {
    const QString separator = locale.decimalPoint();
    return separator.size() == 1 ? separator.front() : QChar(u'.');
}

QChar current() {
    watchLocaleChanges();
    return separatorSlot();
}

void adopt(const QLocale& locale) {
    separatorSlot() = of(locale);
}

} // namespace DecimalSeparator
