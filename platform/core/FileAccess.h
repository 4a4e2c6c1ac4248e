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

// The file's bytes. Reading stops past MaxFileBytes, whatever size the system reports. Throws
// AppError::inputOutput on any failure, AppError::limit for a file above MaxFileBytes and
// AppError::refused for a file that is not a regular one.
QByteArray readAll(const QString& path);

// What a save does with the file it replaces.
enum class OldFile { Replace, KeepAsBackup };
// Where KeepAsBackup keeps it: the name with ".bak", one backup, an older one replaced.
QString backupPath(const QString& path);

// Not QSaveFile: its errors cannot tell the codes 2, 3, 4, 5 and 101 apart, which the user is
// told in words of their own.
// Replaces the file's content. A symbolic link is followed and its target replaced in the
// target's folder. The new content goes to a sibling (the name and eight hex digits) created
// with the file's mode, owner and group before a byte is written, flushed to the disk and
// renamed into place, the folder flushed after it, so the old content survives any failure; where
// the folder may not be written but the file may, the file is rewritten in place instead. A
// successful save removes siblings that interrupted saves left behind. A file the user may not
// write refuses with code 5, content above MaxFileBytes before anything is written. With
// KeepAsBackup the file as it is now is first kept under backupPath(path): a pipe or a device is
// moved there untouched, a regular file linked or copied. Throws AppError about the file.
void replace(const QString& path, const QByteArray& contents, OldFile old = OldFile::Replace);

} // namespace FileAccess

// How much of a file a reader took in.
enum class FileRead {
    Absent,  // there is no file of that name: nothing was read and nothing is at stake
    Whole,   // every byte of the file went into what was read
    Partial, // something of the file was left out, or the reading failed
};

// What a dialog remembers of reading its file, for the saves that follow: a file that was not
// read whole is never overwritten without keeping it.
struct FileReading {
    FileRead read = FileRead::Absent;
    // A save has followed the reading, and kept the file if it had to.
    bool saved = false;

    FileAccess::OldFile nextSave() const {
        return read == FileRead::Partial && !saved ? FileAccess::OldFile::KeepAsBackup
                                                   : FileAccess::OldFile::Replace;
    }
};
