/*
 * Supplies the parts of file access that make no system calls of their own: turning errno values
 * into the program's error codes, wording German refusals and notices, naming backups and
 * siblings, and finding the cache folder. Failing calls leave their reason in errno, which the
 * throwing helpers read at once and pass through one mapping. The backup functions ask the
 * per-system helpers which names are taken and which files hold equal bytes, and from that work
 * out a plan. That plan then feeds the notice shown to the user, so it has to be taken before the
 * save that moves the backups.
 */
#include "platform/core/FileAccess.h"

#include "platform/core/AppError.h"
#include "platform/core/FileAccessCommon.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

#include <cerrno>
#include <system_error>

namespace {

using FileAccessCommon::Direction;

// The input/output code of an operating system error, as the messages of the program know them.
int ioCode(const std::error_code& error, Direction direction) {
    using std::errc;
    if (error == errc::no_such_file_or_directory) {
        return 2;
    }
    if (error == errc::filename_too_long || error == errc::invalid_argument ||
        error == errc::not_a_directory || error == errc::too_many_symbolic_link_levels ||
        error == errc::illegal_byte_sequence) {
        return 3;
    }
    if (error == errc::too_many_files_open || error == errc::too_many_files_open_in_system) {
        return 4;
    }
    if (error == errc::permission_denied || error == errc::operation_not_permitted ||
        error == errc::read_only_file_system || error == errc::is_a_directory ||
        error == errc::text_file_busy) {
        return 5;
    }
    if (error == errc::no_space_on_device || error == errc::file_too_large) {
        return 101;
    }
#ifdef EDQUOT
    // std::errc has no name for an exceeded quota, so the raw number is compared; this matches
    // because ioError builds its codes in the generic category too.
    if (error == std::error_code(EDQUOT, std::generic_category())) {
        return 101;
    }
#endif
    if (error == errc::io_error) {
        return direction == Direction::Reading ? 30 : 29; // read fault, write fault
    }
    // On Linux, for example, an interrupted call (EINTR) has number 4, which would be reported as
    // too many open files; it becomes 31 instead.
    switch (const int value = error.value()) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 100:
    case 101:
    case 106:
        return 31; // another error whose number would read as one of the above
    default:
        return value;
    }
}

} // namespace

namespace FileAccessCommon {

AppError ioError(int error, Direction direction) {
    return AppError::inputOutput(
        ioCode(std::error_code(error, std::generic_category()), direction));
}

// errno must still be that of the failed call, so a caller that cleans up first has to save and
// restore it, as putInPlace does around its unlink.
void fail(Direction direction) {
    throw ioError(errno, direction);
}

void failWriting(const QString& path) {
    // The error is built from errno before QFileInfo is used, so looking up the absolute path
    // cannot overwrite the number.
    throw ioError(errno, Direction::Writing).aboutFile(QFileInfo(path).absoluteFilePath());
}

AppError tooLargeToRead(const QString& path) {
    return AppError::limit(
        QStringLiteral("Die Datei %1 ist zu groß, möglich sind höchstens %2 Bytes")
            .arg(path)
            .arg(FileAccess::MaxFileBytes));
}

// The refusal is a German participle that ends the sentence, such as "gelesen" or "überschrieben".
AppError notRegular(const QString& path, const QString& refusal) {
    return AppError::refused(
        QStringLiteral("%1 ist keine gewöhnliche Datei und wird nicht %2").arg(path, refusal));
}

QString siblingName(const QString& fileName) {
    // The random 32-bit number is padded with zeros, so 0x2a gives ".0000002a" and the suffix
    // always has the same length. Whether the name is free is not checked here.
    return fileName + QStringLiteral(".%1").arg(QRandomGenerator::global()->generate(), 8, 16,
                                                QLatin1Char('0'));
}

AppError folderInTheWay(const QString& path) {
    return AppError::refused(QStringLiteral("An der Stelle der Datei %1 steht ein Ordner gleichen "
                                            "Namens. Benennen Sie den Ordner um oder verschieben "
                                            "Sie ihn, damit die Datei gespeichert werden kann")
                                 .arg(QFileInfo(path).fileName()))
        .aboutFile(QFileInfo(path).absoluteFilePath());
}

AppError linkInTheWay(const QString& path) {
    return AppError::refused(QStringLiteral("Die Datei %1 ist eine symbolische Verknüpfung. Durch "
                                            "eine Verknüpfung schreibt das Programm nicht, denn "
                                            "die Datei, auf die sie zeigt, würde überschrieben. "
                                            "Wählen Sie bitte einen anderen Namen")
                                 .arg(QFileInfo(path).fileName()))
        .aboutFile(QFileInfo(path).absoluteFilePath());
}

// Tries the newest backup first and gives the lowest matching age. A missing backup just fails to
// match, so a gap in the row does not end the search.
int keptAlready(const QString& path, const QString& file, SecondLink link) {
    for (int age = 0; age < FileAccess::KeptBackups; ++age) {
        if (sameBytes(file, FileAccess::backupPath(path, age), link)) {
            return age;
        }
    }
    return -1;
}

// Counts the taken places from the newest up to the first gap. With ".bak" and ".bak.2" there but
// no ".bak.1" the result is 1: only ".bak" moves and ".bak.2" stays. The oldest place is not
// looked at, so 2 is the highest result, whether or not a backup is dropped.
int backupsToShift(const QString& path) {
    int moving = 0;
    while (moving < FileAccess::KeptBackups - 1 &&
           nameTaken(FileAccess::backupPath(path, moving))) {
        ++moving;
    }
    return moving;
}

QString backupShiftNote(const QString& path) {
    using FileAccess::backupPath;
    switch (backupsToShift(path)) {
    case 0:
        return {};
    case 1:
        return QStringLiteral("Die bisherige Sicherung %1 wird dabei zu %2.")
            .arg(backupPath(path), backupPath(path, 1));
    default:
        break;
    }
    static_assert(FileAccess::KeptBackups == 3, "the note names each backup");
    // Has no full stop yet, since the sentence may go on with the dropped backup. The three names
    // are filled in by one call, so a "%1" inside a path is not taken for a placeholder.
    const QString note = QStringLiteral("Die bisherigen Sicherungen %1 und %2 werden dabei zu %2 "
                                        "und %3")
                             .arg(backupPath(path), backupPath(path, 1), backupPath(path, 2));
    if (!nameTaken(backupPath(path, 2))) {
        return note + u'.';
    }
    return note +
           QStringLiteral("; die älteste, bisher in %1, wird gelöscht.").arg(backupPath(path, 2));
}

} // namespace FileAccessCommon

using namespace FileAccessCommon;

namespace FileAccess {

AppError tooLargeToSave(qint64 bytes) {
    return AppError::limit(QStringLiteral("Die Datei wäre mit %1 Bytes zu groß, möglich sind "
                                          "höchstens %2 Bytes; sie wird nicht gespeichert")
                               .arg(bytes)
                               .arg(MaxFileBytes));
}

QString backupPath(const QString& path, int age) {
    return age == 0 ? path + QStringLiteral(".bak") : path + QStringLiteral(".bak.%1").arg(age);
}

// The names are searched in the order the save uses, and the first match wins. The comparison
// reads the file behind any link, while the backup is named after the name searched. Without a
// match the file goes to the newest place, and the shift note tells what that displaces.
BackupPlan backupPlan(const QString& path) {
    const BackupPlaces places = backupPlacesOf(path);
    for (const QString& name : places.names) {
        if (const int kept = keptAlready(name, resolved(path), places.link); kept >= 0) {
            return {backupPath(name, kept), backupPath(name, kept), {}};
        }
    }
    return {backupPath(places.newName), {}, backupShiftNote(places.newName)};
}

QString notReadWholeNotice(const QString& path, Keeping keeping, const QString& when,
                           const QString& what, const BackupPlan& plan) {
    QStringList notice{
        QStringLiteral("Die Datei %1 konnte nicht vollständig gelesen werden.").arg(path)};
    // Shared by both sentences below that announce a backup. The verb is plural, so the text
    // passed in has to be a plural such as "die Zuzahlungen".
    const QString kept =
        QStringLiteral("als %1 aufbewahrt, bevor %2 gespeichert werden.").arg(plan.keptIn, what);
    const bool keptAlready = !plan.alreadyIn.isEmpty();
    if (keeping == Keeping::OnceChanged) {
        const QString unchanged =
            QStringLiteral("Solange Sie nichts ändern, bleibt sie, wie sie ist");
        if (keptAlready) {
            notice << unchanged + u'.';
        } else {
            // With "beim Schließen" this reads "sonst wird sie beim Schließen als ... aufbewahrt";
            // without it the extra space is left out too.
            notice << unchanged + QStringLiteral("; sonst wird sie ") +
                          (when.isEmpty() ? kept : when + u' ' + kept);
        }
    } else if (!keptAlready) {
        notice << QStringLiteral("Sie wird ") + kept;
    }
    if (keptAlready) {
        notice << QStringLiteral("Ihr Inhalt ist schon als %1 aufbewahrt.").arg(plan.alreadyIn);
    }
    notice << plan.shift;
    // An empty shift note would otherwise leave a stray space at the end of the joined text.
    notice.removeAll(QString());
    return notice.join(u' ');
}

} // namespace FileAccess

// Only the digest is kept, so the contents need not stay in memory for the later comparison.
void FileReading::rememberAsRead(const QByteArray& contents) {
    m_readDigest = QCryptographicHash::hash(contents, QCryptographicHash::Sha256);
}

// Without a call of rememberAsRead the digest is empty and the answer is false. Empty contents
// still count as remembered, because their hash is not empty.
bool FileReading::unchangedSinceRead(const QByteArray& contents) const {
    return read == FileRead::Partial && !saved && !m_readDigest.isEmpty() &&
           QCryptographicHash::hash(contents, QCryptographicHash::Sha256) == m_readDigest;
}

namespace FileAccess {

QString inPlaceCopyFolder() {
    // Relative paths in these variables are to be ignored.
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    // An unset variable arrives as an empty string, which is not absolute either, so it takes the
    // same way to HOME: "/home/u" gives "/home/u/.cache/obolmeter".
    if (!QDir::isAbsolutePath(cache)) {
        const QString home = qEnvironmentVariable("HOME");
        if (!QDir::isAbsolutePath(home)) {
            return {};
        }
        cache = home + QStringLiteral("/.cache");
    }
    return QDir::cleanPath(cache + QStringLiteral("/obolmeter"));
}

} // namespace FileAccess
