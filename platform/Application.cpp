/*
 * Sets up what the program shares as the application object is built: Qt's German texts where they
 * load, font substitutes, window icon and decimal separator. Events then pass through notify,
 * which catches what a handler throws and hands it to EventGuard.
 */
#include "platform/Application.h"

#include "platform/DecimalSeparator.h"
#include "platform/EventGuard.h"
#include "platform/FontSubstitutes.h"
#include "resources/AppIcon.h"

#include <QLibraryInfo>
#include <QLocale>

#include <exception>

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv) {
    if (m_qtTranslator.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                            QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        installTranslator(&m_qtTranslator);
    }
    FontSubstitutes::install();
    setWindowIcon(AppIcon::icon());
    DecimalSeparator::current(); // taken at start, then on every change of the regional settings
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        QWidget* context = receiver->isWidgetType() ? static_cast<QWidget*>(receiver) : nullptr;
        // current_exception keeps the exception with its type, so the lambda can throw it again
        // inside EventGuard::run.
        EventGuard::run(context ? context->window() : nullptr,
                        [escaped = std::current_exception()] { std::rethrow_exception(escaped); });
        // Tells Qt that the event was not handled.
        return false;
    }
}
