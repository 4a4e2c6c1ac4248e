#pragma once

#include <QMetaType>
#include <QString>
#include <QTemporaryDir>

// What a dialog can find in its lock's place and must refuse: something that is no lock file of
// the program, or the lock of another user's running program, which the user may not open.
enum class LockInTheWay { LinkToFile, DanglingLink, Folder, Pipe, AnotherUsersHeld };
Q_DECLARE_METATYPE(LockInTheWay)

// A row for each of them, in the column "inTheWay" of a test's _data().
void addLockInTheWayRows();

// Puts it at the lock's path while it lives; the other user's program holds its lock as long.
class PlacedLockInTheWay {
public:
    PlacedLockInTheWay(LockInTheWay kind, const QString& lockPath);
    ~PlacedLockInTheWay();
    PlacedLockInTheWay(const PlacedLockInTheWay&) = delete;
    PlacedLockInTheWay& operator=(const PlacedLockInTheWay&) = delete;

    // False when the system refused to place it.
    bool placed() const { return m_placed; }
    // The file elsewhere, empty, that a link to a file leads to; there for every kind.
    QString linkedFile() const { return m_elsewhere.filePath(QStringLiteral("notizen.txt")); }

private:
    QTemporaryDir m_elsewhere;
    int m_holder = -1;
    bool m_placed = false;
};
