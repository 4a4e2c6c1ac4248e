/*
 * Counts failed saves for as long as the object lives, so one object has to serve every closing
 * attempt of its dialog.
 */
#include "platform/forms/ClosingSave.h"

#include "platform/core/AppError.h"
#include "platform/core/Seam.h"
#include "platform/forms/ErrorDialog.h"
#include "platform/forms/EventGuard.h"
#include "platform/forms/MessageDialogs.h"

void ClosingSave::run(QWidget* dialog, const std::function<void()>& save) {
    try {
        save();
    } catch (const AppError& error) {
        // The first failure leaves as thrown; from the second on it is shown here, before the
        // question.
        if (++m_failures < 2) {
            throw;
        }
        ErrorDialog::show(dialog, error.message(), error.path());
        if (Seam<MessageDialogs>::get().question(
                dialog, QStringLiteral("Bestätigung"),
                QStringLiteral("Die Änderungen gehen verloren. Trotzdem schließen?")) !=
            MessageDialogs::Answer::Yes) {
            throw EventGuard::Abort();
        }
    }
}
