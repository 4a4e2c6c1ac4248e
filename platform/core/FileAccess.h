#pragma once

#include <QByteArray>
#include <QString>

class AppError;

// Whole-file access to the user's files, with the operating system's errors turned into
// input/output errors. Only regular files are read or written: anything else of that name (a
// pipe, a device, a socket) is refused without being opened.
namespace FileAccess {

// What a name stands for once its symbolic links are followed; a dangling link is None. A name
// that cannot be looked at counts as Regular, so that reading it reports why.
enum class Kind { None, Regular, Directory, Other };
Kind kindOf(const QString& path);

// The path a name leads to once its symbolic links are followed: the name itself when it is no
// link, the missing target of a dangling one.
QString resolved(const QString& path);

// The program's files are small; a larger one is neither read nor written, so a damaged or
// foreign file cannot exhaust the memory and nothing the program writes is refused when read.
inline constexpr qint64 MaxFileBytes = 256 * 1024 * 1024;
// The refusal of a save that would write that many bytes.
AppError tooLargeToSave(qint64 bytes);

// The file's bytes as one whole version: where an in-place save of it was cut off (see replace),
// the bytes before that save, and while another program saves it in place, the bytes before that
// save too, without waiting for it. Reading writes nothing. Reading stops past MaxFileBytes,
// whatever size the system reports. Throws AppError::inputOutput on any failure,
// AppError::limit for a file above MaxFileBytes, AppError::refused for a file that is not a
// regular one.
QByteArray readAll(const QString& path);

// What a save does with the file it replaces.
enum class OldFile { Replace, KeepAsBackup };
// Where KeepAsBackup keeps it: the name with ".bak". The backups already there move on to ".bak.1"
// and ".bak.2" as far as they must to make room for it; the oldest is dropped.
inline constexpr int KeptBackups = 3;
// The backup of that age: 0 the newest (".bak"), up to KeptBackups - 1 the oldest.
QString backupPath(const QString& path, int age = 0);
// What the next save with KeepAsBackup does with the file as it is now, for the notice that
// announces it; taken before that save.
struct BackupPlan {
    // The backup that will hold the file's bytes: the one that does already, or the new one.
    QString keptIn;
    // The backup that holds the same bytes already, so that they are not kept a second time and no
    // backup moves; empty where none does.
    QString alreadyIn;
    // Which backups move on to make room, as a German sentence; empty while none does.
    QString shift;
};
BackupPlan backupPlan(const QString& path);
// When a dialog that could not read its file whole keeps it: at its next save, or only once the
// user has changed something, as nothing is written before.
enum class Keeping { AtNextSave, OnceChanged };
// What a dialog says when it opens with a file it could not read whole: that the file is kept as
// its backup before `what` is saved ("die Zuzahlungen"), with OnceChanged `when` the dialog saves
// ("beim Schließen"; empty: then), and where the plan, taken before that save, keeps it.
QString notReadWholeNotice(const QString& path, Keeping keeping, const QString& when,
                           const QString& what, const BackupPlan& plan);

// For the dialog that opens the file, under its lock: what an in-place save of it that was cut
// off has left (see replace) is put back where the file holds what that save can have left; where
// another program has written the file since, the file stays as it is and the copy of its old
// bytes is kept as its backup. Gives the German notice of a copy kept or one that cannot go back;
// empty where there is nothing to say.
QString settleInterruptedSave(const QString& path);

// For content written as a stream, too large to hold in memory (a printout into a PDF file): an
// empty sibling of the file (its name and eight hex digits) that the writer fills through the
// descriptor, and that takes the file's place only once it is whole, so that a writer that gives
// up leaves the file as it was and makes none. A new file is the user's alone (0600) whatever the
// umask; one that replaces a file gets that file's mode. Never through a symbolic link: a name
// that is one, dangling or not, is refused, since the file it leads to is no place the user
// chose, and so are a folder, a pipe or a device of that name, a file that may not be written
// and a folder that may not be written. Throws AppError about the file.
struct Sibling {
    int descriptor = -1;
    QString path;
};
Sibling openSibling(const QString& path);
// Flushes the sibling to the disk, closes it and renames it over the file. Throws AppError about
// the file, the sibling then removed.
void putInPlace(Sibling& sibling, const QString& path);
// Closes the sibling and removes it; the file stays as it was.
void dropSibling(Sibling& sibling);

// Where a file that has to be rewritten in place gets a copy of its old bytes until the new ones
// are on the disk: $XDG_CACHE_HOME/obolmeter, by default ~/.cache/obolmeter; empty where neither
// is known. Taken only where it is a folder of the user's own (see the system's file access).
QString inPlaceCopyFolder();

// Not QSaveFile: its errors cannot tell the codes 2, 3, 4, 5 and 101 apart, which the user is
// told in words of their own.
// Replaces the file's content. A symbolic link is followed and its target replaced in the
// target's folder. The new content goes to a sibling (the name and eight hex digits) created
// with the file's mode, owner and group before a byte is written, flushed to the disk and
// renamed into place, the folder flushed after it, so the old content survives any failure. A new
// file is the user's alone (0600), whatever the umask. A successful save removes siblings that
// interrupted saves left behind.
// Where the folder may not be written but the file may, the file is rewritten in place instead:
// its old bytes are first copied into a private folder of the user's own at inPlaceCopyFolder()
// with a record of the new ones and flushed there, then the new size is reserved on the disk, so
// that a full disk fails before a byte of the file changes; the copy goes once the new bytes are
// flushed. A save cut off in between is settled by settleInterruptedSave or the next replace of
// the file; where that has something to say, this save is refused with it, and the next goes
// ahead. Where no copy can be made, the save is refused.
// A file the user may not write refuses with code 5, a directory of that name with a message of
// its own, content above MaxFileBytes before anything is written. With KeepAsBackup the file as it
// is now is first kept under backupPath(path), the older backups moved on: a pipe or a device is
// moved there untouched, a regular file linked or copied (the copy 0600). A file rewritten in place
// is copied, as a link would change with it, beside the name where its folder may be written, else
// in the private folder as "<name>-<key of its path>.bak". Throws AppError about the file.
void replace(const QString& path, const QByteArray& contents, OldFile old = OldFile::Replace);

} // namespace FileAccess

// How much of a file a reader took in.
enum class FileRead {
    Absent,  // there is no file of that name: nothing was read and nothing is at stake
    Whole,   // every byte of the file went into what was read
    Partial, // something of the file was left out, or the reading failed
};

// What a dialog remembers of reading its file, for the saves that follow: a file that was not
// read whole is never overwritten without keeping it, and not at all while what would be saved is
// what was read of it.
struct FileReading {
    FileRead read = FileRead::Absent;
    // A save has followed the reading, and kept the file if it had to.
    bool saved = false;
    // What settling saves of the file cut off had to say before the reading
    // (FileAccess::settleInterruptedSave), for the dialog to show.
    QString settled;

    FileAccess::OldFile nextSave() const {
        return read == FileRead::Partial && !saved ? FileAccess::OldFile::KeepAsBackup
                                                   : FileAccess::OldFile::Replace;
    }
    // For a file not read whole: what a save right after the reading would have written.
    void rememberAsRead(const QByteArray& contents);
    // Whether saving these contents would replace a file not read whole with no more than what was
    // read of it, which leaves it to the user: such a save writes nothing.
    bool unchangedSinceRead(const QByteArray& contents) const;

private:
    QByteArray m_readDigest;
};
