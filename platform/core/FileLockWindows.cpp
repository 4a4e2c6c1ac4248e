/*
 * Holds a QLockFile for as long as the FileLock lives and turns a lock held elsewhere into a
 * refusal naming its host.
 */
#include "platform/core/AppError.h"
#include "platform/core/FileAccess.h"
#include "platform/core/FileLock.h"

#include <QFileInfo>
#include <QLockFile>

// The lock on Windows: QLockFile, whose lock of a program that has ended is taken over.

struct FileLock::Held {
    explicit Held(const QString& path)
        : lock(path) {
        // With 0 a lock never goes stale by age, however long a window stays open.
        lock.setStaleLockTime(0);
    }
    QLockFile lock;
};

FileLock::FileLock(const QString& path)
    : m_path(QFileInfo(FileAccess::resolved(path)).absoluteFilePath()) {}

FileLock::~FileLock() = default;

void FileLock::takeOnSystem(const QString& opened) {
    m_held = std::make_unique<Held>(m_path + QStringLiteral(".lock"));
    // Does not wait. Errors other than a held lock pass without a throw.
    if (!m_held->lock.tryLock(0) && m_held->lock.error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host;
        QString application;
        m_held->lock.getLockInfo(&pid, &host, &application);
        throw openElsewhere(opened, host);
    }
}
