/*
 * Filters Qt's messages and takes over its fatal ones. install() puts handle() in front of Qt's
 * own handler, which still receives what is not fatal. A fatal message ends the program: before
 * started() with a failure status and a line about the display, afterwards through abort().
 */
#include "platform/forms/ToolkitMessages.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace {

QtMessageHandler qtHandler = nullptr;
bool applicationStarted = false;

QString variable(const char* name) {
    const QString variableName = QString::fromLatin1(name);
    const QByteArray value = qgetenv(name);
    // A variable set to an empty value is reported as not set.
    if (value.isEmpty()) {
        return variableName + QStringLiteral(" nicht gesetzt");
    }
    return variableName + u'=' + QString::fromLocal8Bit(value);
}

void printLine(const QString& line) {
    std::fputs(qUtf8Printable(line + u'\n'), stderr);
    // Flushed here because _Exit() and abort() need not write out open streams.
    std::fflush(stderr);
}

// Only the platform can fail fatally while the application object is made: no display.
void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        qtHandler(type, context, message);
        return;
    }
    if (!applicationStarted) {
        QString displays = variable("DISPLAY") + QStringLiteral(", ") + variable("WAYLAND_DISPLAY");
        if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
            displays += QStringLiteral(", ") + variable("QT_QPA_PLATFORM");
        }
        printLine(QStringLiteral("obolmeter: Keine Anzeige erreichbar (%1); das Programm läuft "
                                 "nur auf einer grafischen Arbeitsfläche.")
                      .arg(displays));
        // Ends without exit handlers or static destructors, as the application object is only half
        // made.
        std::_Exit(EXIT_FAILURE);
    }
    printLine(QStringLiteral("obolmeter: Interner Fehler, das Programm wird beendet: ") + message);
    std::abort();
}

} // namespace

namespace ToolkitMessages {

void install() {
    QLoggingCategory::setFilterRules(
        QStringLiteral("*.debug=false\n*.info=false\n*.warning=false"));
    qtHandler = qInstallMessageHandler(handle);
}

void started() {
    applicationStarted = true;
}

} // namespace ToolkitMessages
