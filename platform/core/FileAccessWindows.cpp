/*
 * Reads, saves and backs up files by name on Windows. New bytes go to a sibling file and take the
 * target's name by a rename, so the old content keeps its name until the new one is complete.
 * replace() does all of this in one call. openSibling() instead hands out a descriptor to write
 * to, which putInPlace() or dropSibling() then ends. The C runtime reports failure in errno and
 * std::filesystem in an error_code, so the code carries both.
 */
#include "platform/core/AppError.h"
#include "platform/core/FileAccess.h"
#include "platform/core/FileAccessCommon.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <io.h>
#include <sys/stat.h>
#include <system_error>
#include <utility>

// FileAccess on Windows, on the C runtime and std::filesystem; FileAccess.cpp holds what every
// system shares.
using namespace FileAccessCommon;

namespace {

// The UTF-16 text goes into the path as it is; a narrow string would pass through a code page and
// could lose characters of the name.
std::filesystem::path nativePath(const QString& path) {
    return std::filesystem::path(path.toStdU16String());
}

std::FILE* openFile(const QString& path, const wchar_t* mode) {
    // wchar_t has 16 bits on Windows, which is what lets the cast stand. A null result leaves the
    // reason in errno.
    return _wfopen(reinterpret_cast<const wchar_t*>(path.utf16()), mode);
}

bool mayWrite(const QString& path) {
    const auto permissions = std::filesystem::status(nativePath(path)).permissions();
    // On Windows the read-only attribute shows up as missing write permission. errno is set by
    // hand because no C runtime call has failed here and writableKind() goes on to failWriting().
    if ((permissions & std::filesystem::perms::owner_write) == std::filesystem::perms::none) {
        errno = EACCES;
        return false;
    }
    return true;
}

// Makes room for a new backup of the name: the backups there move one on as far as they must,
// the oldest is dropped.
void shiftBackups(const QString& path, std::error_code& error) {
    // Runs from the oldest down, so that each rename lands on a name already moved on. With 2 to
    // shift, backup 1 becomes 2, then backup 0 becomes 1, and name 0 is free. The first error ends
    // the loop, with the younger backups still in place.
    for (int age = backupsToShift(path); age > 0 && !error; --age) {
        std::filesystem::rename(nativePath(FileAccess::backupPath(path, age - 1)),
                                nativePath(FileAccess::backupPath(path, age)), error);
    }
}

// Keeps the file as it is under its backup's name, the older backups moved on; the copy is whole
// before a backup moves. Bytes that a backup holds already are not kept again.
void keepAsBackup(const QString& path, std::error_code& error) {
    // The result is the age of a backup with the same bytes, from 0 for the newest, or negative
    // when there is none.
    if (keptAlready(path, path, SecondLink::Keeps) >= 0) {
        return;
    }
    const QString kept = siblingName(FileAccess::backupPath(path));
    std::filesystem::copy_file(nativePath(path), nativePath(kept), error);
    if (!error) {
        shiftBackups(path, error);
    }
    if (!error) {
        std::filesystem::rename(nativePath(kept), nativePath(FileAccess::backupPath(path)), error);
    }
    if (error) {
        // The removal has an error_code of its own, so that it cannot overwrite the failure the
        // caller is about to test.
        std::error_code ignored;
        std::filesystem::remove(nativePath(kept), ignored);
    }
}

// Compares from the current positions to the end, in blocks. Two files of 100000 bytes take two
// rounds: 65536 bytes, then 34464, whose short count ends the loop. At an exact multiple of the
// block a last round reads 0 bytes and ends it likewise. ferror() is asked because a failed read
// also gives a short count, which would pass for the end of the file.
bool sameContent(std::FILE* one, std::FILE* other) {
    char oneBlock[65536];
    char otherBlock[sizeof oneBlock];
    for (;;) {
        const std::size_t count = std::fread(oneBlock, 1, sizeof oneBlock, one);
        if (std::fread(otherBlock, 1, sizeof otherBlock, other) != count ||
            std::memcmp(oneBlock, otherBlock, count) != 0 || std::ferror(one)) {
            return false;
        }
        if (count < sizeof oneBlock) {
            return true;
        }
    }
}

// What has the name, once it is known that a new version may take its place: nothing, or a
// regular file the user may write.
FileAccess::Kind writableKind(const QString& path) {
    const FileAccess::Kind kind = FileAccess::kindOf(path);
    if (kind == FileAccess::Kind::Directory) {
        throw folderInTheWay(path);
    }
    if (kind == FileAccess::Kind::Other) {
        throw notRegular(path, QStringLiteral("überschrieben"));
    }
    // A name that is still free has no permissions to ask for, so only an existing file is
    // checked.
    if (kind == FileAccess::Kind::Regular && !mayWrite(path)) {
        failWriting(path);
    }
    return kind;
}

} // namespace

bool FileAccessCommon::nameTaken(const QString& path) {
    std::error_code ignored;
    // symlink_status() looks at the link itself, so a link that leads nowhere still counts as
    // taking the name.
    return std::filesystem::exists(std::filesystem::symlink_status(nativePath(path), ignored));
}

bool FileAccessCommon::sameBytes(const QString& file, const QString& backup, SecondLink link) {
    std::error_code error;
    // The file may be reached through a link, but the backup must be a regular file itself: a link
    // under a backup's name holds no bytes of its own.
    if (!std::filesystem::is_regular_file(std::filesystem::status(nativePath(file), error)) ||
        !std::filesystem::is_regular_file(
            std::filesystem::symlink_status(nativePath(backup), error))) {
        return false;
    }
    // Two names of one file match trivially, so the caller's `link` decides whether the second
    // name counts as a backup.
    if (std::filesystem::equivalent(nativePath(file), nativePath(backup), error)) {
        return link == SecondLink::Keeps;
    }
    // Different sizes settle the matter without reading either file.
    if (std::filesystem::file_size(nativePath(file), error) !=
        std::filesystem::file_size(nativePath(backup), error)) {
        return false;
    }
    std::FILE* one = openFile(file, L"rb");
    std::FILE* other = openFile(backup, L"rb");
    const bool same = one && other && sameContent(one, other);
    // Either open may have failed, and fclose() must not be given a null pointer.
    for (std::FILE* opened : {one, other}) {
        if (opened) {
            std::fclose(opened);
        }
    }
    return same;
}

// No file is rewritten in place here.
FileAccessCommon::BackupPlaces FileAccessCommon::backupPlacesOf(const QString& path) {
    // A second link counts as a backup because a rename gives the name to a new file and leaves
    // the old bytes under the other link.
    return {{path}, path, SecondLink::Keeps};
}

namespace FileAccess {

Kind kindOf(const QString& path) {
    std::error_code error;
    const auto status = std::filesystem::status(nativePath(path), error);
    // Asked before `error` is looked at, since a missing file may set an error as well and must
    // still come out as None.
    if (status.type() == std::filesystem::file_type::not_found) {
        return Kind::None;
    }
    if (status.type() == std::filesystem::file_type::directory) {
        return Kind::Directory;
    }
    // A status that cannot be had counts as Regular, so that readAll() goes on to open the file
    // and reports the reason the system gives there.
    return error || status.type() == std::filesystem::file_type::regular ? Kind::Regular
                                                                         : Kind::Other;
}

QString resolved(const QString& path) {
    return path;
}

QByteArray readAll(const QString& path) {
    // Only Other is refused here; a missing file or a folder goes on to the open below, which
    // fails for it.
    if (kindOf(path) == Kind::Other) {
        throw notRegular(path, QStringLiteral("gelesen"));
    }
    std::FILE* file = openFile(path, L"rb");
    if (!file) {
        fail(Direction::Reading);
    }
    QByteArray contents;
    char buffer[65536];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        // The limit is checked against the bytes actually read and before they are appended, so
        // `contents` never grows beyond MaxFileBytes; a file of exactly that size is still read.
        if (contents.size() + qint64(count) > MaxFileBytes) {
            std::fclose(file);
            throw tooLargeToRead(path);
        }
        contents.append(buffer, qsizetype(count));
    }
    // fread() returns 0 at the end and on an error alike. ferror() tells them apart and has to be
    // asked before fclose() ends the stream.
    const bool failed = std::ferror(file);
    if (std::fclose(file) != 0 || failed) {
        fail(Direction::Reading);
    }
    return contents;
}

// Windows saves every file by a rename: there is no save in place to settle.
QString settleInterruptedSave(const QString&) {
    return {};
}

void replace(const QString& path, const QByteArray& contents, OldFile old) {
    if (contents.size() > MaxFileBytes) {
        throw tooLargeToSave(contents.size());
    }
    const Kind kind = writableKind(path);
    const QString sibling = siblingName(path);
    // "x" makes the open fail if the name exists, so no other file is truncated; "b" keeps line
    // ends as they are.
    std::FILE* file = openFile(sibling, L"wbx");
    if (!file) {
        failWriting(path);
    }
    // fflush() hands the runtime's buffer to the system and _commit() sends it to the disk. Both
    // come before the rename, or a power cut could leave the file's name on incomplete content.
    const bool written = std::fwrite(contents.constData(), 1, contents.size(), file) ==
                             std::size_t(contents.size()) &&
                         std::fflush(file) == 0 && _commit(_fileno(file)) == 0;
    // fclose() stands first so that it runs even when writing failed; the file has to be closed
    // before it can be removed or renamed.
    if (std::fclose(file) != 0 || !written) {
        std::error_code ignored;
        std::filesystem::remove(nativePath(sibling), ignored);
        failWriting(path);
    }
    std::error_code error;
    // A failed backup leaves `error` set, which skips the rename below: the old file is not
    // replaced without the backup that was asked for.
    if (kind == Kind::Regular && old == OldFile::KeepAsBackup) {
        keepAsBackup(path, error);
    }
    if (!error) {
        std::filesystem::rename(nativePath(sibling), nativePath(path), error);
    }
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(nativePath(sibling), ignored);
        throw ioError(error.value(), Direction::Writing)
            .aboutFile(QFileInfo(path).absoluteFilePath());
    }
}

Sibling openSibling(const QString& path) {
    std::error_code ignored;
    // Renaming over a link would replace the link and leave the file it leads to unchanged.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(nativePath(path), ignored))) {
        throw linkInTheWay(path);
    }
    writableKind(path);
    const QString sibling = siblingName(path);
    const int descriptor = _wopen(reinterpret_cast<const wchar_t*>(sibling.utf16()),
                                  _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (descriptor < 0) {
        failWriting(path);
    }
    // The caller owns the descriptor from here on, until putInPlace() or dropSibling() takes it
    // back.
    return {descriptor, sibling};
}

void putInPlace(Sibling& sibling, const QString& path) {
    // The sibling gives up its descriptor at once, so that it no longer holds a number that is
    // closed below.
    const int descriptor = std::exchange(sibling.descriptor, -1);
    const bool written = _commit(descriptor) == 0;
    std::error_code error;
    // _close() comes first in the condition so that it runs even after a failed _commit().
    if (_close(descriptor) == 0 && written) {
        std::filesystem::rename(nativePath(sibling.path), nativePath(path), error);
    } else {
        error = std::error_code(errno, std::generic_category());
    }
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(nativePath(sibling.path), ignored);
        throw ioError(error.value(), Direction::Writing)
            .aboutFile(QFileInfo(path).absoluteFilePath());
    }
}

void dropSibling(Sibling& sibling) {
    // Closed before the removal, as Windows does not delete a file that the C runtime holds open.
    _close(std::exchange(sibling.descriptor, -1));
    std::error_code ignored;
    std::filesystem::remove(nativePath(sibling.path), ignored);
}

} // namespace FileAccess
