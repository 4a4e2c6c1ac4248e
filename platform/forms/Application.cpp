/*
 * Sets up process-wide state once in the constructor, then stands between Qt's event loop and the
 * handlers, passing whatever escapes one of them to EventGuard.
 */
#include "platform/forms/Application.h"

#include "platform/core/DecimalSeparator.h"
#include "platform/forms/EventGuard.h"
#include "platform/forms/FontSubstitutes.h"
#include "platform/forms/LocaleWatcher.h"
#include "resources/AppIcon.h"

#include <QLibraryInfo>
#include <QLocale>

#include <exception>

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv) {
    // The language is fixed to German whatever the system's is; without the catalogue Qt's own
    // texts stay English.
    if (m_qtTranslator.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                            QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        installTranslator(&m_qtTranslator);
    }
    FontSubstitutes::install();
    setWindowIcon(AppIcon::icon());
    // Taken at start, then on every change of the regional settings.
    DecimalSeparator::adopt(QLocale::system());
    new LocaleWatcher(this);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        QWidget* context = receiver->isWidgetType() ? static_cast<QWidget*>(receiver) : nullptr;
        // Rethrown inside the guard so that its catch clauses choose the message by type. A
        // receiver that is no widget leaves the dialog without a parent.
        EventGuard::run(context ? context->window() : nullptr,
                        [escaped = std::current_exception()] { std::rethrow_exception(escaped); });
        return false;
    }
}
