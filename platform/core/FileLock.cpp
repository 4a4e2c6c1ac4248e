/*
 * Remembers whether the system's own locking refused the file, and words the refusal for a file
 * that is open elsewhere.
 */
#include "platform/core/FileLock.h"

#include "platform/core/AppError.h"

#include <QSysInfo>

// The parts of the lock that every system shares; FileLockPosix.cpp and FileLockWindows.cpp hold
// the system's own.

void FileLock::take(const QString& opened) {
    // Cleared first, so that a later attempt can succeed after a refused one.
    m_refused = false;
    try {
        takeOnSystem(opened);
    } catch (const AppError&) {
        m_refused = true;
        throw;
    }
}

AppError FileLock::openElsewhere(const QString& opened, const QString& host) {
    const QString where = host.isEmpty() || host == QSysInfo::machineHostName()
                              ? QStringLiteral("in einem anderen Fenster")
                              : QStringLiteral("auf dem Rechner „%1“").arg(host);
    // arg() applies to the literal alone, so a "%1" in `opened` stays as it is.
    return AppError::refused(opened + QStringLiteral(" schon %1 geöffnet. Schließen Sie sie dort, "
                                                     "bevor Sie sie hier öffnen")
                                          .arg(where));
}
