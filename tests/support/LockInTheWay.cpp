/*
 * Sets up, for data-driven tests, each kind of obstacle at a lock file's path. The constructor
 * makes the obstacle with plain system calls and records whether that worked; for the held lock it
 * also keeps a descriptor open until the destructor.
 */
#include "tests/support/LockInTheWay.h"

#include <QFile>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

void addLockInTheWayRows() {
    QTest::addColumn<LockInTheWay>("inTheWay");
    QTest::newRow("a link to a file") << LockInTheWay::LinkToFile;
    QTest::newRow("a dangling link") << LockInTheWay::DanglingLink;
    QTest::newRow("a folder") << LockInTheWay::Folder;
    QTest::newRow("a pipe") << LockInTheWay::Pipe;
    QTest::newRow("another user's held lock") << LockInTheWay::AnotherUsersHeld;
}

PlacedLockInTheWay::PlacedLockInTheWay(LockInTheWay kind, const QString& lockPath) {
    const QByteArray lock = QFile::encodeName(lockPath);
    // Opening creates the empty file before the link to it is made; on failure placed() stays
    // false.
    if (!QFile(linkedFile()).open(QIODevice::WriteOnly)) {
        return;
    }
    switch (kind) {
    case LockInTheWay::LinkToFile:
        m_placed = QFile::link(linkedFile(), lockPath);
        return;
    case LockInTheWay::DanglingLink:
        m_placed = symlink("/nirgends/data.obm.lock", lock.constData()) == 0;
        return;
    case LockInTheWay::Folder:
        m_placed = mkdir(lock.constData(), 0700) == 0;
        return;
    case LockInTheWay::Pipe:
        m_placed = mkfifo(lock.constData(), 0600) == 0;
        return;
    case LockInTheWay::AnotherUsersHeld:
        // Unreadable even to its owner, so only /proc/locks tells that a program holds it.
        m_holder = open(lock.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0000);
        // O_EXCL above refuses a path already taken, and LOCK_NB fails at once where waiting could
        // hang the test.
        m_placed = m_holder >= 0 && flock(m_holder, LOCK_EX | LOCK_NB) == 0;
        return;
    }
}

PlacedLockInTheWay::~PlacedLockInTheWay() {
    // Closing the descriptor gives up the flock; the other kinds hold none.
    if (m_holder >= 0) {
        close(m_holder);
    }
}
