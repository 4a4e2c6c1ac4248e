/*
 * Guards a file through a QLockFile next to its resolved path: take() asks tryLock() once, without
 * waiting, and turns a refusal into the error the user reads.
 */
#include "platform/core/FileLock.h"

#include "platform/core/AppError.h"
#include "platform/core/FileAccess.h"

#include <QFileInfo>
#include <QLockFile>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

FileLock::FileLock(const QString& path)
    : m_lock(std::make_unique<QLockFile>(QFileInfo(FileAccess::resolved(path)).absoluteFilePath() +
                                         QStringLiteral(".lock"))) {
    // With 0 a lock's age never makes it stale, so a file kept open for hours stays locked.
    m_lock->setStaleLockTime(0);
}

FileLock::~FileLock() = default;

bool FileLock::tryLock() {
#ifndef Q_OS_WIN
    // QLockFile gives the file the mode the umask leaves.
    const mode_t mask = umask(077);
    const bool locked = m_lock->tryLock(0);
    // The mask belongs to the whole process, so it is put back right after the lock file is made.
    umask(mask);
#else
    const bool locked = m_lock->tryLock(0);
#endif
    return locked || m_lock->error() != QLockFile::LockFailedError;
}

void FileLock::take(const QString& opened) {
    m_heldElsewhere = !tryLock();
    if (m_heldElsewhere) {
        throw AppError::refused(opened + QStringLiteral(" schon in einem anderen Fenster geöffnet. "
                                                        "Schließen Sie sie dort, bevor Sie sie "
                                                        "hier öffnen"));
    }
}
