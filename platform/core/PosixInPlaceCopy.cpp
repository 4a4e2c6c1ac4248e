/*
 * Guards the rewriting of a file in place by a copy of its old bytes and a record of the new ones,
 * both in a private folder. A save calls make before it changes the file, then drop once its bytes
 * are flushed, or putBack to undo the writing. If neither happens, settle later finds the copy by
 * its name, compares file, copy and record, and then restores the file, drops the copy or turns it
 * into a backup. waitingCopy and bytesBefore answer readers from the same copy and change nothing.
 * The state lives in the folder's file names, so the naming helpers must agree with each other.
 */
#include "platform/core/PosixInPlaceCopy.h"

#include "platform/core/AppError.h"
#include "platform/core/FileAccess.h"
#include "platform/core/FileAccessCommon.h"
#include "platform/core/PosixBackups.h"
#include "platform/core/PosixCopyRecord.h"
#include "platform/core/PosixFiles.h"
#include "platform/core/PosixPrivateFolder.h"
#include "platform/core/PosixSiblings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

QByteArray nameOf(const QString& path) {
    return FileDescriptor::nameOf(path);
}

using Left = PosixCopyRecord::Left;

// What the file holds, judged by the copy and its record; without a record the save had not begun
// to write.
Left judge(const QByteArray& bytes, const QByteArray& old,
           const std::optional<PosixCopyRecord>& record) {
    // A record that cannot be read or parsed arrives here as none, too. CutOff is then impossible,
    // so a copy without a usable record is never written back over the file.
    if (!record) {
        return bytes == old ? Left::WholeVersion : Left::SomethingElse;
    }
    return record->judge(bytes, old);
}

// The first 16 hex digits, 8 bytes, of the hash of the absolute path. It keeps files of the same
// name from different folders apart in the one private folder. Computing it differently would
// leave copies that already wait there unfound.
QString pathKey(const QString& target) {
    const QByteArray path = nameOf(QFileInfo(target).absoluteFilePath());
    return QString::fromLatin1(
        QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex().left(16));
}

// "data.obm-<key>-": the copies of the file at this path, whichever file stood there.
QString copyPrefix(const QString& target) {
    return QFileInfo(target).fileName() + u'-' + pathKey(target) + u'-';
}

// For device 2049 and inode 131 the name ends in "-2049-131". A file that replaces another at the
// same path has a different number, so the old copy still matches the prefix but no longer counts
// as the new file's own.
QString copyName(const QString& target, const struct stat& status) {
    return copyPrefix(target) +
           QStringLiteral("%1-%2").arg(quint64(status.st_dev)).arg(quint64(status.st_ino));
}

QString recordPath(const QString& copy) {
    return copy + QStringLiteral(".info");
}

// "<device>-<number>", as a copy's name ends.
bool isFileNumber(QStringView text) {
    // "2049-131" passes; "2049-131.info" fails on its second part, and a name with a further
    // hyphen on the number of parts.
    const QList<QStringView> numbers = text.split(u'-');
    const auto isNumber = [](QStringView digits) {
        return !digits.isEmpty() &&
               std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); });
    };
    return numbers.size() == 2 && isNumber(numbers[0]) && isNumber(numbers[1]);
}

// The copies of the file at this path in the folder, whichever file stood there. A record whose
// copy has gone (its save ended, or had not begun to write) goes, and so do the siblings that
// saves cut off while they made a copy left behind.
QStringList copiesIn(const QString& folder, const QString& target) {
    const QString prefix = copyPrefix(target);
    const QString recordEnd = recordPath({});
    QStringList copies;
    const QDir directory(folder);
    // Hidden is asked for because a file whose name starts with a dot gives its copies such a name
    // as well.
    for (const QString& name : directory.entryList({prefix + u'*'}, QDir::Files | QDir::Hidden)) {
        const QStringView rest = QStringView(name).mid(prefix.size());
        // Three kinds of name share the prefix. "2049-131" is a copy and is listed.
        // "2049-131.info" is a record, removed only when its copy is gone and the user owns it;
        // otherwise it stays. Whatever lacks the record's ending is handled as a sibling.
        if (isFileNumber(rest)) {
            copies.append(directory.filePath(name));
        } else if (rest.endsWith(recordEnd) && isFileNumber(rest.chopped(recordEnd.size())) &&
                   !FileAccessCommon::nameTaken(
                       directory.filePath(name).chopped(recordEnd.size())) &&
                   PosixFiles::openOwn(directory.filePath(name), O_RDONLY).isOpen()) {
            ::unlink(nameOf(directory.filePath(name)).constData());
        } else if (!rest.endsWith(recordEnd)) {
            PosixSiblings::removeIfAbandoned(directory.filePath(name));
        }
    }
    return copies;
}

std::optional<QByteArray> readOwn(const QString& path) {
    const FileDescriptor file = PosixFiles::openOwn(path, O_RDONLY);
    QByteArray bytes;
    if (!file.isOpen() || !PosixFiles::readAll(file.get(), bytes, FileAccess::MaxFileBytes)) {
        return std::nullopt;
    }
    return bytes;
}

// A missing record and a damaged one give the same empty result.
std::optional<PosixCopyRecord> readRecord(const QString& copy) {
    const std::optional<QByteArray> bytes = readOwn(recordPath(copy));
    return bytes ? PosixCopyRecord::of(*bytes) : std::nullopt;
}

QString copyFolder(PosixPrivateFolder::Missing missing) {
    QString why;
    return PosixPrivateFolder::ofUser(why, missing);
}

AppError noInPlaceCopy(const QString& target, const QString& reason) {
    return AppError::refused(QStringLiteral("Die Datei %1 wird nicht gespeichert: Ihr Ordner ist "
                                            "schreibgeschützt, daher müsste sie an ihrer Stelle "
                                            "überschrieben werden, und %2")
                                 .arg(QFileInfo(target).fileName(), reason))
        .aboutFile(QFileInfo(target).absoluteFilePath());
}

// Without a known folder there is no path to name, so the first text gives just the reason; the
// second also says where the copy should have gone.
AppError refusedFolder(const QString& target, const QString& why) {
    if (FileAccess::inPlaceCopyFolder().isEmpty()) {
        return noInPlaceCopy(target, QStringLiteral("für die Kopie ihres bisherigen Stands, die "
                                                    "das absichert, ist kein Ordner bekannt (%1)")
                                         .arg(why));
    }
    return noInPlaceCopy(target,
                         QStringLiteral("die Kopie ihres bisherigen Stands, die das "
                                        "absichert, lässt sich in %1 nicht anlegen (%2)")
                             .arg(QDir::toNativeSeparators(FileAccess::inPlaceCopyFolder()), why));
}

// A sibling of `name` holding the bytes, flushed; gives its path, or throws.
QString writeSibling(const QString& name, const QByteArray& bytes) {
    // The bytes are flushed before the caller renames the sibling, so the final name cannot come
    // to stand for contents that a crash would lose.
    PosixSiblings::Sibling sibling = PosixSiblings::create(name, nullptr, 0600);
    if (!sibling.file.isOpen()) {
        FileAccessCommon::failWriting(name);
    }
    if (!PosixFiles::writeAll(sibling.file.get(), bytes.constData(), bytes.size()) ||
        fsync(sibling.file.get()) != 0) {
        // The unlink may overwrite errno, so the error of the failed write or flush is put back
        // before it is reported.
        const int error = errno;
        ::unlink(nameOf(sibling.path).constData());
        errno = error;
        FileAccessCommon::failWriting(name);
    }
    return sibling.path;
}

// The rename replaces an existing file of that name in one step. On failure the sibling is
// removed, so the caller has nothing of it to clear away.
void renameInto(const QString& sibling, const QString& name) {
    if (::rename(nameOf(sibling).constData(), nameOf(name).constData()) != 0) {
        const int error = errno;
        ::unlink(nameOf(sibling).constData());
        errno = error;
        FileAccessCommon::failWriting(name);
    }
}

AppError notPutBack(const QString& target, const QString& copy) {
    return AppError::refused(
               QStringLiteral("Die Datei %1 wurde beim letzten Speichern nicht fertig geschrieben "
                              "und lässt sich nicht wiederherstellen. Ihr Stand davor liegt in %2")
                   .arg(QFileInfo(target).fileName(), QDir::toNativeSeparators(copy)))
        .aboutFile(QFileInfo(target).absoluteFilePath());
}

// The name in the private folder whose backups keep the file at `path`.
QString nameInFolder(const QString& path, const QString& folder) {
    // No device or inode goes into this name, so the backups stay together when the file is
    // replaced. ".bak" follows the key directly, where a copy has a hyphen, so copiesIn does not
    // take these backups for copies.
    const QString target = FileAccess::resolved(path);
    return folder + u'/' + QFileInfo(target).fileName() + u'-' + pathKey(target);
}

// The copy's bytes kept as the backup of the file, beside it where its folder may be written,
// else in the private folder, and the copy gone; the notice says where.
QString keepAsBackup(const QString& path, const QString& copy, const QString& folder) {
    const QString notice = QStringLiteral("Die Datei %1 wurde beim letzten Speichern nicht fertig "
                                          "geschrieben und danach von einem anderen Programm "
                                          "geändert oder ersetzt. Sie bleibt, wie sie ist; ")
                               .arg(QFileInfo(path).fileName());
    for (const QString& name : {path, nameInFolder(path, folder)}) {
        try {
            // The note has to be fetched before keep runs, since keep moves the backups that the
            // note is about.
            const QString shift =
                FileAccessCommon::keptAlready(name, copy, FileAccessCommon::SecondLink::Keeps) < 0
                    ? FileAccessCommon::backupShiftNote(name)
                    : QString();
            const QString kept =
                PosixBackups::keep(copy, nullptr, name, FileAccessCommon::SecondLink::Keeps);
            // Reached only when keep has returned. If it throws, the copy is still in place for
            // the next name, or for a later settle.
            PosixInPlaceCopy::drop(copy);
            return notice +
                   QStringLiteral("ihr Stand vor jenem Speichern wird als %1 aufbewahrt.")
                       .arg(QDir::toNativeSeparators(kept)) +
                   (shift.isEmpty() ? QString() : u' ' + shift);
        } catch (const AppError&) {
            // Tried where it may be kept next.
        }
    }
    return notice + QStringLiteral("ihr Stand vor jenem Speichern liegt weiter in %1.")
                        .arg(QDir::toNativeSeparators(copy));
}

// The copy of the file itself, judged against what the file holds, under the file's lock.
QString settleOwn(const QString& path, const QString& target, const QString& copy,
                  const QString& folder) {
    // Opened for writing because putBack may have to write through this descriptor. The lock is
    // tried without waiting, and the file is read only once it is held.
    FileDescriptor file = PosixFiles::openRegular(target, O_RDWR);
    if (!file.isOpen() || flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
        return {}; // a file the user may not write is not saved either; a save going on is its own
    }
    QByteArray bytes;
    const std::optional<QByteArray> old = readOwn(copy);
    if (!old || !PosixFiles::readAll(file.get(), bytes, FileAccess::MaxFileBytes)) {
        return {};
    }
    // Say 5000 old bytes were being replaced by 9000 and only the first block was written. The
    // file has its reserved 9000 bytes: a new block, then old bytes up to 5000, then zeros. That
    // is CutOff, and putBack writes the 5000 bytes and cuts the file to that length.
    switch (judge(bytes, *old, readRecord(copy))) {
    case Left::CutOff:
        if (!PosixInPlaceCopy::putBack(copy, file.get())) {
            // The copy is not dropped here, so the old bytes remain available and the message can
            // say where they are.
            return notPutBack(target, copy).message();
        }
        // Once put back, the file is a whole version, and its copy has served its purpose as in
        // the next case.
        [[fallthrough]];
    case Left::WholeVersion:
        flock(file.get(), LOCK_UN);
        PosixInPlaceCopy::drop(copy);
        return {};
    case Left::SomethingElse:
        break;
    }
    flock(file.get(), LOCK_UN);
    return keepAsBackup(path, copy, folder);
}

} // namespace

namespace PosixInPlaceCopy {

QString make(const QString& target, int file, const struct stat& status,
             const QByteArray& contents) {
    QString why;
    const QString folder = PosixPrivateFolder::ofUser(why);
    if (folder.isEmpty()) {
        throw refusedFolder(target, why);
    }
    QString copy = QDir(folder).filePath(copyName(target, status));
    try {
        QByteArray old;
        if (!PosixFiles::readAll(file, old, FileAccess::MaxFileBytes)) {
            FileAccessCommon::failWriting(target);
        }
        // The old bytes are written and flushed under a sibling before the record is touched, so a
        // full disk shows up before either final name changes. The record is renamed first, then
        // the copy, so that a new copy does not appear without its record.
        const QString oldSibling = writeSibling(copy, old);
        try {
            renameInto(writeSibling(recordPath(copy), PosixCopyRecord(old, contents).bytes()),
                       recordPath(copy));
            renameInto(oldSibling, copy);
        } catch (...) {
            ::unlink(nameOf(oldSibling).constData());
            throw;
        }
        // Both renames must be on the disk before the caller changes the first byte of the file,
        // or a crash could leave a half-written file and no copy.
        PosixFiles::syncFolder(folder);
    } catch (const AppError& error) {
        drop(copy);
        // Whatever failed above, its message becomes the reason within the refusal, and the file
        // itself has not been changed.
        throw refusedFolder(target, error.message());
    }
    PosixSiblings::removeLeftovers(folder, QFileInfo(copy).fileName());
    PosixSiblings::removeLeftovers(folder, QFileInfo(recordPath(copy)).fileName());
    return copy;
}

// The seek is needed because reading the file has moved its offset. The file is cut only after the
// old bytes are written, and flushed last. A crash on the way leaves a mix that the record still
// recognises as cut off, so the putting back can be repeated from the copy, which is only read.
bool putBack(const QString& copy, int file) {
    const FileDescriptor source = PosixFiles::openOwn(copy, O_RDONLY);
    off_t length = 0;
    return source.isOpen() && lseek(file, 0, SEEK_SET) == 0 &&
           PosixFiles::copyBytes(source.get(), file, length) && ftruncate(file, length) == 0 &&
           fsync(file) == 0;
}

// The copy goes first: a crash between the two unlinks then leaves a lone record, which copiesIn
// clears away. The other order could leave a copy without a record, which would no longer be put
// back.
void drop(const QString& copy) {
    ::unlink(nameOf(copy).constData());
    ::unlink(nameOf(recordPath(copy)).constData());
    try {
        PosixFiles::syncFolder(QFileInfo(copy).absolutePath());
    } catch (const AppError&) {
        // The file is saved whether or not the copy's going is on the disk.
    }
}

// The file's present contents are not looked at, unlike in bytesBefore, so this also answers while
// a save is halfway through.
std::optional<QByteArray> waitingCopy(const QString& target, const struct stat& status) {
    const QString folder = copyFolder(PosixPrivateFolder::Missing::Leave);
    if (folder.isEmpty()) {
        return std::nullopt;
    }
    const QString copy = QDir(folder).filePath(copyName(target, status));
    std::optional<QByteArray> old = readOwn(copy);
    const std::optional<PosixCopyRecord> record = readRecord(copy);
    // As make renames the record before the copy, an older copy can for a moment stand beside a
    // newer record. The length and digest in the record reveal such a pair, and it is not used.
    if (!old || !record || !record->describes(*old)) {
        return std::nullopt;
    }
    return old;
}

std::optional<QByteArray> bytesBefore(const QString& target, const struct stat& status,
                                      const QByteArray& bytes) {
    const QString folder = copyFolder(PosixPrivateFolder::Missing::Leave);
    if (folder.isEmpty()) {
        return std::nullopt;
    }
    const QString copy = QDir(folder).filePath(copyName(target, status));
    std::optional<QByteArray> old = readOwn(copy);
    // `bytes` is what the caller has read; the file is not read again here. An unusable record
    // also ends in no answer.
    if (!old || judge(bytes, *old, readRecord(copy)) != Left::CutOff) {
        return std::nullopt;
    }
    return old;
}

QStringList backupNames(const QString& path, PosixPrivateFolder::Missing missing) {
    // The path itself is listed even when the private folder is not to be had, so the result is
    // never empty.
    QStringList names{path};
    if (const QString folder = copyFolder(missing); !folder.isEmpty()) {
        names.append(nameInFolder(path, folder));
    }
    return names;
}

QString settle(const QString& path) {
    const QString folder = copyFolder(PosixPrivateFolder::Missing::Leave);
    if (folder.isEmpty()) {
        return {};
    }
    const QString target = QFileInfo(FileAccess::resolved(path)).absoluteFilePath();
    struct stat status;
    const bool exists = PosixFiles::statusOf(target, status) && S_ISREG(status.st_mode);
    // With no regular file at the path this stays empty and equals no copy's path, so each copy
    // found below is kept as a backup instead of being judged.
    const QString own = exists ? QDir(folder).filePath(copyName(target, status)) : QString();
    QStringList notices;
    // Several copies can wait for one path, one for each device and inode that stood there when a
    // save was cut off.
    for (const QString& copy : copiesIn(folder, target)) {
        if (!PosixFiles::openOwn(copy, O_RDONLY).isOpen()) {
            continue; // never anyone else's
        }
        notices << (copy == own ? settleOwn(path, target, copy, folder)
                                : keepAsBackup(path, copy, folder));
    }
    // A copy settled without a notice gives an empty string, which would otherwise leave stray
    // blanks in the joined text.
    notices.removeAll(QString());
    return notices.join(u' ');
}

} // namespace PosixInPlaceCopy
