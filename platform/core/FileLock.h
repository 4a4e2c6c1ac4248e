#pragma once

#include <QString>

#include <memory>

class AppError;

// Keeps a second copy of the program from opening a file that a window of this one holds: a lock
// file beside the file the name leads to (its name and ".lock"), the user's alone (0600) whatever
// the umask, that the system holds locked for as long as the window has the file open. What a
// lock file holds is for the people who look at it: one that no running program holds locked is
// taken over, whoever left it and whatever is in it. Where the folder may not be written, the lock
// goes to the user's private folder of the in-place saves instead, named for the file itself.
class FileLock {
public:
    explicit FileLock(const QString& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // For a dialog that opens the file: takes the lock or, while another running program or
    // another window of this one holds the file, throws AppError::refused saying that `opened`
    // ("Die Zuzahlungen (data.obm) sind") is open in another window or on the host named in the
    // lock. Something in the lock's place that is no lock file (a link, a folder, a pipe) is
    // refused as what it is, with what the user can do, and left as it is. Whatever it throws,
    // the lock is refused() from then on. Where no lock can be made at all, the file stays
    // unguarded.
    void take(const QString& opened);
    // The file is not the window's: it may neither read nor write it.
    bool refused() const { return m_refused; }

private:
    // The system's hold on the lock file.
    struct Held;

    // What take() does on the system, but for keeping refused() up to date.
    void takeOnSystem(const QString& opened);
    static AppError openElsewhere(const QString& opened, const QString& host);

    QString m_path;
    std::unique_ptr<Held> m_held;
    bool m_refused = false;
};
