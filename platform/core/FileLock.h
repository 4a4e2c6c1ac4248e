#pragma once

#include <QString>

#include <memory>

class QLockFile;

// Keeps a second copy of the program from opening a file that a window of this one holds: a lock
// file beside the file the name leads to (its name and ".lock"), the user's alone (0600) whatever
// the umask. The lock of a program that has ended is taken over, however old it is.
class FileLock {
public:
    explicit FileLock(const QString& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // For a dialog that opens the file: takes the lock or, while another running program or
    // another window of this one holds the file, throws AppError::refused saying that `opened`
    // ("Die Zuzahlungen (data.obm) sind") is open in another window, and from then on is
    // heldElsewhere(). Where no lock can be made beside the file (a folder that may not be
    // written), the file stays unguarded.
    void take(const QString& opened);
    bool heldElsewhere() const { return m_heldElsewhere; }

private:
    bool tryLock();

    std::unique_ptr<QLockFile> m_lock;
    bool m_heldElsewhere = false;
};
