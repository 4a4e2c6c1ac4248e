#pragma once

#include <QString>
#include <QStringList>

class AppError;

// What the file access of every system shares: FileAccess.cpp and the files of each system's file
// access include this, nothing else does.
namespace FileAccessCommon {

enum class Direction { Reading, Writing };

// The input/output error of an operating system error number, as the messages of the program know
// it.
AppError ioError(int error, Direction direction);
// Throw the error of errno.
[[noreturn]] void fail(Direction direction);
// A failed write names the file, so the user knows what to fix.
[[noreturn]] void failWriting(const QString& path);

AppError tooLargeToRead(const QString& path);
AppError notRegular(const QString& path, const QString& refusal);
// Said in words of its own: "access denied" would send the user looking for permissions.
AppError folderInTheWay(const QString& path);
// A name to be written that is a symbolic link, which the program does not write through.
AppError linkInTheWay(const QString& path);

// The sibling pattern: the file's name, a dot and eight lowercase hex digits.
QString siblingName(const QString& fileName);

// Whether anything, a dangling link included, has that name. Each system has its own.
bool nameTaken(const QString& path);
// Whether a second link of a file keeps its bytes as a backup: not where the file is rewritten in
// place, which changes every link of it.
enum class SecondLink { Keeps, ChangesWithTheFile };
// Whether the file and the backup, a link of that name not followed, are regular files of the
// same bytes, or one file where `link` keeps. Each system has its own.
bool sameBytes(const QString& file, const QString& backup, SecondLink link);
// The age of the backup of the name that holds the bytes of that file already; -1 where none
// does.
int keptAlready(const QString& path, const QString& file, SecondLink link);
// Where a save with KeepAsBackup will keep the file of that name as it is now: the names whose
// backups may hold its bytes already, in the order the save looks, the one a new backup goes to,
// and whether a second link keeps them. Each system has its own.
struct BackupPlaces {
    QStringList names;
    QString newName;
    SecondLink link;
};
BackupPlaces backupPlacesOf(const QString& path);
// What the next backup of the name does to the backups there now, as a German sentence for the
// notice that announces it; empty while there is no backup.
QString backupShiftNote(const QString& path);
// The moves that make room for a new backup: each backup moves one on while the next place is
// taken, the oldest place's backup is dropped. Gives how many backups move.
int backupsToShift(const QString& path);

} // namespace FileAccessCommon
