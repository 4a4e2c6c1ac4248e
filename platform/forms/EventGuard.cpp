#include "platform/forms/EventGuard.h"

#include "platform/core/AppError.h"
#include "platform/forms/ErrorDialog.h"

#include <QWidget>

#include <new>

namespace EventGuard {

bool run(QWidget* context, const std::function<void()>& handler) noexcept {
    QString message;
    QString path;
    bool cancelled = false;
    try {
        handler();
        return true;
    } catch (const Abort&) {
        return false;
    } catch (const AppError& error) {
        message = error.message();
        path = error.path();
        cancelled = error.kind() == AppError::Kind::Cancelled;
    } catch (const std::bad_alloc&) {
        message = QStringLiteral("Zu wenig Arbeitsspeicher");
    } catch (const std::exception& error) {
        message = QString::fromLocal8Bit(error.what());
    } catch (...) {
        message = QStringLiteral("Unbekannter Fehler");
    }
    try {
        if (cancelled) {
            ErrorDialog::inform(context, message, path);
        } else {
            ErrorDialog::show(context, message, path);
        }
    } catch (...) {
        qCritical("%s", qUtf8Printable(message));
    }
    return false;
}

} // namespace EventGuard
