/*
 * Turns whatever a handler throws into a message by type, and shows it after the catch clauses are
 * done.
 */
#include "platform/forms/EventGuard.h"

#include "platform/core/AppError.h"
#include "platform/forms/ErrorDialog.h"

#include <QWidget>

#include <new>

namespace EventGuard {

bool run(QWidget* context, const std::function<void()>& handler) noexcept {
    QString message;
    QString path;
    try {
        handler();
        return true;
    } catch (const Abort&) {
        return false;
    } catch (const AppError& error) {
        message = error.message();
        path = error.path();
    } catch (const std::bad_alloc&) {
        message = QStringLiteral("Zu wenig Arbeitsspeicher");
    } catch (const std::exception& error) {
        message = QString::fromLocal8Bit(error.what());
    } catch (...) {
        message = QStringLiteral("Unbekannter Fehler");
    }
    try {
        ErrorDialog::show(context, message, path);
    } catch (...) {
        qCritical("%s", qUtf8Printable(message));
    }
    return false;
}

} // namespace EventGuard
