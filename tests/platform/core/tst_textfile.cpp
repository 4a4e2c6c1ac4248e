#include "platform/core/AppError.h"
#include "platform/core/FileAccess.h"
#include "platform/core/TextFileReader.h"
#include "platform/core/TextFileWriter.h"
#include "tests/support/CacheFolder.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestSeed.h"
#include "tests/support/Umask.h"
#include "tests/support/Unprivileged.h"
#include "tests/support/WorkingDirectory.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Gives 0 when the operation throws nothing, the code for an InputOutput error and -1 for an
// AppError of another kind. Exceptions of other types pass through and fail the test.
int ioCodeOf(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const AppError& error) {
        if (error.kind() == AppError::Kind::InputOutput) {
            return error.ioCode();
        }
        return -1;
    }
    return 0;
}

// Hidden and System bring in dot files, pipes and dangling links, so that whatever a save leaves
// behind shows up. Folders are not listed. The names come back sorted, which is why expected lists
// are written in name order.
QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

QStringList entriesOf(const WorkingDirectory& directory) {
    return entriesOf(directory.path());
}

// Joins message and path with a line break, so that a comparison also checks which file the error
// names. An error without a path gives the message alone, and an operation that throws no AppError
// gives an empty string.
QString errorOf(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const AppError& error) {
        return error.path().isEmpty() ? error.message() : error.message() + u'\n' + error.path();
    }
    return {};
}

// For files outside the working directory. A failed check here marks the test as failed but
// returns from this helper alone, so the calling test goes on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The marker keeps a file that cannot be opened apart from an empty one when a comparison fails.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Follows links, so it describes the target. When the call fails the mode is 0, so neither S_ISREG
// nor S_ISFIFO holds and a comparison with an expected mode fails.
struct stat statusOf(const QString& path) {
    struct stat status {};
    if (stat(QFile::encodeName(path).constData(), &status) != 0) {
        status.st_mode = 0;
    }
    return status;
}

// These names are relative: they reach the test's files because WorkingDirectory makes its folder
// the current one.
const QString Name = QStringLiteral("data.obm");
const QString Backup = QStringLiteral("data.obm.bak");
// The text of code 101, as the table of inputOutputMessages has it.
const QString FullDisk = QStringLiteral("Zu wenig Speicherplatz");

// How a name is set up before a save: a plain file, or a link to a file in another folder.
enum class Setup { File, LinkElsewhere, LinkChainElsewhere, LinkElsewhereOnOtherFileSystem };

// What runs out in the middle of an in-place save.
enum class Shortage { RoomForTheNewSize, RoomForTheCopy, FileSizeLimit };

// Lines of text of about that many bytes, each naming the version, so that versions differ in
// every line and a mix of two shows.
QByteArray version(const char* name, qsizetype bytes) {
    // The size is checked before a line is added, so the result ends with a whole line and is at
    // least as long as asked, by less than one line more. For "alt" the text starts "alt Zeile 0",
    // CR LF, "alt Zeile 1".
    QByteArray text;
    for (int line = 0; text.size() < bytes; ++line) {
        text += name + QByteArray(" Zeile ") + QByteArray::number(line) + "\r\n";
    }
    return text;
}

// A file system of its own, that small, mounted for the fixture's lifetime where the test may
// mount one (as root); anyone may write into it.
class SmallDisk {
public:
    // Without root, or without a folder to mount on, the object stays usable but path() is then an
    // ordinary folder with no limit, so a test must ask mounted() before it relies on the size.
    explicit SmallDisk(qint64 bytes) {
        if (geteuid() != 0 || !m_folder.isValid()) {
            return;
        }
        // With 256 * 1024 this gives "size=262144,mode=0777". The mode lets a process that has
        // given up root's rights create files there.
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0777";
        m_mounted = mount("tmpfs", QFile::encodeName(m_folder.path()).constData(), "tmpfs",
                          MS_NOSUID | MS_NODEV, options.constData()) == 0;
    }
    ~SmallDisk() {
        // Runs before m_folder is destroyed, so the temporary folder is an ordinary one again when
        // QTemporaryDir removes it. MNT_DETACH lets the unmount go ahead even if something in it
        // is still in use.
        if (m_mounted) {
            umount2(QFile::encodeName(m_folder.path()).constData(), MNT_DETACH);
        }
    }
    // A copy would unmount the same folder a second time.
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }
    QString path() const { return m_folder.path(); }

    // Takes what room is left.
    void fill() const {
        // Unbuffered, so that write() reports the lack of room itself. With a buffer it could
        // accept a block that never reaches the disk.
        QFile filler(m_folder.filePath(QStringLiteral("filler")));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        // The first short or failed write ends the loop. Anything that must fit on the disk has to
        // be written before fill() is called.
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {
        }
    }

private:
    QTemporaryDir m_folder;
    bool m_mounted = false;
};

// A child process that saves the versions in place in turn until it is killed, with the rights
// of an ordinary user, for whom the folder is write-protected.
pid_t startSavingInPlace(const QString& name, const QList<QByteArray>& versions) {
    // The parent gets the child's id, or -1 if the fork failed, which callers rule out with child
    // > 0. The child does not return from the branch below: it loops until it is killed or a save
    // throws.
    const pid_t child = fork();
    if (child == 0) {
        // Made after the fork, so the child gives up its rights and the test process keeps its
        // own.
        const Unprivileged unprivileged;
        // The list must not be empty, as its size is the divisor. With {second, first}, save 0
        // writes second, save 1 first, save 2 second again.
        for (qsizetype save = 0;; ++save) {
            try {
                FileAccess::replace(name, versions[save % versions.size()]);
            } catch (...) {
                // _exit skips the exit handlers and buffered output inherited from the test
                // process. The normal exit lets killSaving() tell a failed save from a child that
                // was still working.
                _exit(1);
            }
        }
    }
    return child;
}

// Waits until the file begins with `start`: its rewriting has begun. False after 5 s without.
bool waitForRewriting(const QString& name, const QByteArray& start) {
    // The caller must pass a start that differs from the file's current one, or the wait ends at
    // once.
    QElapsedTimer waited;
    waited.start();
    QFile file(name);
    // Opens the file afresh each time, so reading starts at the first byte. A file that is still
    // shorter than the start gives fewer bytes and does not match. The loop does not sleep, so the
    // caller can act soon after the first bytes appear.
    while (!file.open(QIODevice::ReadOnly) || file.read(start.size()) != start) {
        file.close();
        if (waited.elapsed() > 5000) {
            return false;
        }
    }
    return true;
}

// True when the child was still saving, as a kill should find it.
bool killSaving(pid_t child) {
    // A child that has already ended waits to be collected, so the kill does nothing to it.
    // waitpid() then reports its normal exit, WIFSIGNALED is false, and the caller learns that a
    // save had failed.
    kill(child, SIGKILL);
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFSIGNALED(status);
}

// Leaves what a save in place killed in the middle of writing leaves: the file cut off between
// its bytes and `newer`, and the copy of its bytes waiting. False where every kill came too late.
bool interruptSavingInPlace(const QString& name, const QByteArray& newer,
                            const CacheFolder& cache) {
    const QByteArray before = readFile(name);
    for (int attempt = 0; attempt < 20; ++attempt) {
        const pid_t child = startSavingInPlace(name, {newer});
        if (child <= 0 || !waitForRewriting(name, newer.left(64))) {
            return false;
        }
        killSaving(child);
        const QByteArray left = readFile(name);
        if (left != before && left != newer && !cache.copyNames().isEmpty()) {
            return true;
        }
        for (const QString& copy : cache.copyNames()) {
            QFile::remove(cache.copies() + u'/' + copy);
        }
        writeFile(name, before);
    }
    return false;
}

} // namespace

// What another program does to a file whose save in place was cut off, before the program reads it
// again.
enum class Meddling { Nothing, WritesIntoIt, MakesItAnew, WritesThroughAnotherName, RenamesOverIt };

// What the user's cache folder of the copies is before an in-place save.
enum class CacheKind { LinkToAnotherFolder, AnotherUsersFolder, OwnButOpenToAll, SharedSticky };

// What stands where the copy of an interrupted save waits.
enum class Planted { LinkToASecret, AnotherUsersCopy };

Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(Shortage)
Q_DECLARE_METATYPE(Meddling)
Q_DECLARE_METATYPE(CacheKind)
Q_DECLARE_METATYPE(Planted)

class TestTextFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void splitsLines_data();
    void splitsLines();
    void readsIntegers_data();
    void readsIntegers();
    void rejectsNonNumericCount();
    void writesCrLfInCodePage1252();
    void replacesWholeFileKeepingItsPermissions();
    void reportsOperatingSystemErrors();
    void refusesWriteProtectedFileAndDirectory();
    void failedWriteKeepsOldFile();
    void namesAFolderInTheWay_data();
    void namesAFolderInTheWay();
    void refusesFileAboveTheLimit();
    void refusesContentAboveTheLimitBeforeWriting();
    void refusesPipesAndDevicesUntouched();
    void readsWhatIsThereWhateverTheSizeSaid();
    void saveFollowsLinks_data();
    void saveFollowsLinks();
    void saveCreatesTheTargetOfADanglingLink();
    void keepsOwnerGroupAndMode();
    void createsPrivateFilesWhateverTheUmask_data();
    void createsPrivateFilesWhateverTheUmask();
    void rewritesInPlaceWhereOnlyTheFolderIsProtected();
    void inPlaceSaveOnAFullDiskChangesNothing_data();
    void inPlaceSaveOnAFullDiskChangesNothing();
    void inPlaceSaveWithoutRoomForItsCopyIsRefused_data();
    void inPlaceSaveWithoutRoomForItsCopyIsRefused();
    void killedInPlaceSaveLeavesACompleteVersion();
    void copyGoesBackOnlyOverWhatItsSaveLeft_data();
    void copyGoesBackOnlyOverWhatItsSaveLeft();
    void readingWhileAnotherSavesInPlaceDoesNotWait();
    void inPlaceCopiesOnlyInAFolderOfTheUsersOwn_data();
    void inPlaceCopiesOnlyInAFolderOfTheUsersOwn();
    void plantedCopiesAreNeverPutBack_data();
    void plantedCopiesAreNeverPutBack();
    void inPlaceSaveWaitsForAnotherOnlySoLong();
    void removesLeftoverSiblingsOnly();
    void keepsTheOldFileAsBackup_data();
    void keepsTheOldFileAsBackup();
    void keepsTheLastThreeBackups_data();
    void keepsTheLastThreeBackups();
    void failedSavesLeaveTheBackupsAsTheyWere_data();
    void failedSavesLeaveTheBackupsAsTheyWere();
    void bytesAlreadyKeptAreNotKeptAgain_data();
    void bytesAlreadyKeptAreNotKeptAgain();
    void keepsAPipeByMovingItAside();
    void backupOfAFileRewrittenInPlaceIsACopy_data();
    void backupOfAFileRewrittenInPlaceIsACopy();
    void inputOutputMessages_data();
    void inputOutputMessages();
};

// The rows also fix what happens past the end: readLine() gives an empty line there and does not
// throw. That is why "CR LF", with two lines of data, expects two further empty ones.
void TestTextFile::splitsLines_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<QByteArray>>("lines");

    using Lines = QList<QByteArray>;
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << Lines{"a", "b", "", ""};
    // The CR ends "a"; "b" is ended by the end of the data, and the next read finds nothing.
    QTest::newRow("CR alone ends a line") << QByteArray("a\rb") << Lines{"a", "b", ""};
    QTest::newRow("LF alone is data") << QByteArray("a\nb\r\nc") << Lines{"a\nb", "c", ""};
    QTest::newRow("CR CR gives an empty line") << QByteArray("a\r\rb") << Lines{"a", "", "b"};
    QTest::newRow("only the first LF belongs to the end")
        << QByteArray("a\r\n\nb") << Lines{"a", "\nb", ""};
    // Nothing after the 0x1A is read, so "c" does not appear although it is in the file.
    QTest::newRow("0x1A ends the data") << QByteArray("a\r\nb\x1A\r\nc\r\n") << Lines{"a", "b", ""};
    // The literal is in two parts because a hex escape takes in every hex digit that follows:
    // written as one, the "a" would become part of the escape.
    QTest::newRow("0x1A at the start") << QByteArray("\x1A"
                                                     "a")
                                       << Lines{"", ""};
    // The lengths are given because a QByteArray built from a bare literal stops at the first NUL.
    // The five bytes are a, NUL, b, CR and LF.
    QTest::newRow("NUL is data") << QByteArray("a\0b\r\n", 5) << Lines{QByteArray("a\0b", 3), ""};
    QTest::newRow("empty file") << QByteArray() << Lines{"", ""};
    QTest::newRow("long line") << QByteArray(100000, 'x') + "\r\n"
                               << Lines{QByteArray(100000, 'x'), ""};
}

void TestTextFile::splitsLines() {
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QByteArray>, lines);

    const WorkingDirectory directory;
    directory.write(QStringLiteral("lines.txt"), bytes);
    TextFileReader reader(QStringLiteral("lines.txt"));
    for (const QByteArray& expected : lines) {
        QCOMPARE(reader.readLineView().toByteArray(), expected);
    }
    QVERIFY(reader.atEnd());
}

void TestTextFile::readsIntegers_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QByteArray>("nextLine");

    QTest::newRow("two lines") << QByteArray("4\r\n5\r\nx\r\n") << 4 << 5 << QByteArray("x");
    // The first number is found past a blank line and a tab, the second past an empty line. The
    // blank after the 5 belongs to the rest of its line, which the test drops before it reads "x".
    QTest::newRow("blanks and empty lines before")
        << QByteArray("  \r\n\t 4\r\n\r\n 5 \r\nx") << 4 << 5 << QByteArray("x");
    // The $ marks a hexadecimal number, so $10 is 16.
    QTest::newRow("negative and hex") << QByteArray("-5\r\n$10\r\n") << -5 << 16 << QByteArray();
    // Running out of data before a number is found gives 0 and not an error, unlike text that is
    // not a number.
    QTest::newRow("data ends before the counts") << QByteArray("  \r\n") << 0 << 0 << QByteArray();
    // The 9 lies behind the 0x1A and is not read, so the second number is 0. The literal is split
    // so that the 9 does not become part of the escape.
    QTest::newRow("data ends at 0x1A") << QByteArray("7\r\n\x1A"
                                                     "9\r\n")
                                       << 7 << 0 << QByteArray();
}

void TestTextFile::readsIntegers() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QByteArray, nextLine);

    TextFileReader reader = TextFileReader::fromBytes(bytes);
    QCOMPARE(reader.readInteger(), first);
    reader.readLineView();
    QCOMPARE(reader.readInteger(), second);
    reader.readLineView();
    QCOMPARE(reader.readLineView().toByteArray(), nextLine);
}

// Text where a number should be is reported as code 106 and not read as 0.
void TestTextFile::rejectsNonNumericCount() {
    TextFileReader reader = TextFileReader::fromBytes("vier\r\n5\r\n");
    QCOMPARE(ioCodeOf([&] { reader.readInteger(); }), 106);
}

// In code page 1252 ü is the byte 0xFC and the euro sign 0x80. A null string still writes its line
// end. The escape \xFC stops before the h, which is no hex digit.
void TestTextFile::writesCrLfInCodePage1252() {
    const WorkingDirectory directory;
    TextFileWriter writer(QStringLiteral("out.txt"));
    writer.writeLine(QStringLiteral("Gebühr"));
    writer.writeLine(QString());
    writer.writeLine(QStringLiteral("12,50 €"));
    writer.commit();
    QCOMPARE(directory.read(QStringLiteral("out.txt")),
             QByteArray("Geb\xFChr\r\n\r\n12,50 \x80\r\n"));

    // Reading the file back shows that readTextLine() decodes with the same code page.
    TextFileReader reader(QStringLiteral("out.txt"));
    QCOMPARE(reader.readTextLine(), QStringLiteral("Gebühr"));
    QCOMPARE(reader.readTextLine(), QString());
    QCOMPARE(reader.readTextLine(), QStringLiteral("12,50 €"));
}

// The old content is 5000 bytes and the new one 5, so any rest of the old file would show in the
// comparison.
void TestTextFile::replacesWholeFileKeepingItsPermissions() {
    const WorkingDirectory directory;
    directory.write(QStringLiteral("state.txt"), QByteArray(5000, 'o'));
    const QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QFile::setPermissions(directory.filePath(QStringLiteral("state.txt")), permissions);

    TextFileWriter writer(QStringLiteral("state.txt"));
    writer.writeLine(QStringLiteral("neu"));
    writer.commit();

    QCOMPARE(directory.read(QStringLiteral("state.txt")), QByteArray("neu\r\n"));
    // Qt keeps four groups of permission bits: owner 0x7000, current user 0x0700, group 0x0070 and
    // others 0x0007. The mask leaves out the current user's, which Qt reports on reading but the
    // test did not set; what remains here is 0x6040.
    const QFile::Permissions ownerGroupOther(0x7077);
    QCOMPARE(QFile::permissions(directory.filePath(QStringLiteral("state.txt"))) & ownerGroupOther,
             permissions);
    // A save that left a temporary file beside the target would add a name to this list.
    QCOMPARE(entriesOf(directory), QStringList{QStringLiteral("state.txt")});
}

void TestTextFile::reportsOperatingSystemErrors() {
    const WorkingDirectory directory;
    QCOMPARE(ioCodeOf([] { TextFileReader(QStringLiteral("missing.txt")); }), 2);
    QCOMPARE(ioCodeOf([] { TextFileReader(QStringLiteral("missing/x.txt")); }), 2);
    // The writer is made and committed inside the lambda, so the error counts whether it comes
    // from opening or from the commit.
    QCOMPARE(ioCodeOf([] { TextFileWriter(QStringLiteral("missing/x.txt")).commit(); }), 2);
    // A name of 300 characters is longer than the 255 bytes Linux file systems commonly allow, and
    // is reported as an invalid file name.
    QCOMPARE(ioCodeOf([] { TextFileWriter(QString(300, u'n')).commit(); }), 3);
}

// A file the user may not write is refused, although its folder would allow putting a new file in
// its place. Reading it still works, hence the 0.
void TestTextFile::refusesWriteProtectedFileAndDirectory() {
    const WorkingDirectory directory;
    directory.write(QStringLiteral("protected.txt"), "alt\r\n");
    directory.writeProtect(QStringLiteral("protected.txt"));
    QDir(directory.path()).mkdir(QStringLiteral("locked"));
    directory.writeProtect(QStringLiteral("locked"));

    // Root passes permission checks, so as root the refusals below would not occur. The setup
    // above comes first because it needs the full rights.
    const Unprivileged unprivileged;
    QCOMPARE(ioCodeOf([] { TextFileReader(QStringLiteral("protected.txt")); }), 0);
    QCOMPARE(ioCodeOf([] { TextFileWriter(QStringLiteral("protected.txt")).commit(); }), 5);
    QCOMPARE(ioCodeOf([] { TextFileWriter(QStringLiteral("locked/new.txt")).commit(); }), 5);
    QCOMPARE(directory.read(QStringLiteral("protected.txt")), QByteArray("alt\r\n"));
    QCOMPARE(entriesOf(directory), QStringList{QStringLiteral("protected.txt")});
}

// The writer holds far more than 100 bytes when the commit runs into the limit, so the failure
// comes while the new content is being written. The old file has to survive that, with nothing
// left beside it.
void TestTextFile::failedWriteKeepsOldFile() {
#ifdef Q_OS_UNIX
    const WorkingDirectory directory;
    directory.write(QStringLiteral("ledger.txt"), "alter Stand\r\n");
    TextFileWriter writer(QStringLiteral("ledger.txt"));
    for (int line = 0; line < 1000; ++line) {
        writer.writeLine(QStringLiteral("Zeile %1").arg(line));
    }
    int code = 0;
    {
        // The limit applies to the whole process, so it is lifted at the end of this block, before
        // the checks and their output.
        const FileSizeLimit limit(100);
        code = ioCodeOf([&] { writer.commit(); });
    }
    QCOMPARE(code, 101);
    QCOMPARE(directory.read(QStringLiteral("ledger.txt")), QByteArray("alter Stand\r\n"));
    QCOMPARE(entriesOf(directory), QStringList{QStringLiteral("ledger.txt")});
#else
    QSKIP("needs a per-process file size limit");
#endif
}

// The files exist beforehand, and the folder takes the name the save needs next. In the last row
// data.obm.bak is there already and would have to move to data.obm.bak.1, where the folder stands.
void TestTextFile::namesAFolderInTheWay_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("folder");

    QTest::newRow("the file's name") << QStringList() << Name;
    QTest::newRow("the backup's name") << QStringList{Name} << Backup;
    QTest::newRow("an older backup's name")
        << QStringList{Name, Backup} << QStringLiteral("data.obm.bak.1");
}

// What stands in the way is named, and nothing is written or moved.
void TestTextFile::namesAFolderInTheWay() {
    QFETCH(QStringList, files);
    QFETCH(QString, folder);

    const WorkingDirectory directory;
    for (const QString& file : files) {
        // Each file holds its own name as content, so a file moved to another name would be
        // noticed.
        directory.write(file, file.toUtf8());
    }
    QVERIFY(QDir(directory.path()).mkdir(folder));
    QCOMPARE(
        errorOf([] { FileAccess::replace(Name, "neu\r\n", FileAccess::OldFile::KeepAsBackup); }),
        QStringLiteral("An der Stelle der Datei %1 steht ein Ordner gleichen Namens. "
                       "Benennen Sie den Ordner um oder verschieben Sie ihn, damit die Datei "
                       "gespeichert werden kann\n")
                .arg(folder) +
            directory.filePath(folder));
    for (const QString& file : files) {
        QCOMPARE(directory.read(file), file.toUtf8());
    }
    // entriesOf() leaves folders out, so the list is that of the files alone; the next check
    // covers the folder.
    QCOMPARE(entriesOf(directory), files);
    QVERIFY(QFileInfo(directory.filePath(folder)).isDir());
}

// Goes without ioCodeOf(), as that would give -1 for any error that is not an InputOutput one.
// Here the kind has to be Limit.
void TestTextFile::refusesFileAboveTheLimit() {
    const WorkingDirectory directory;
    QFile huge(directory.filePath(QStringLiteral("data.obm")));
    QVERIFY(huge.open(QIODevice::WriteOnly));
    QVERIFY(huge.resize(FileAccess::MaxFileBytes + 1)); // sparse: no disk space is used
    huge.close();
    try {
        TextFileReader reader(QStringLiteral("data.obm"));
        QFAIL("the file was read");
    } catch (const AppError& error) {
        QCOMPARE(error.kind(), AppError::Kind::Limit);
        QVERIFY2(error.message().contains(QStringLiteral("zu groß")), qPrintable(error.message()));
    }
}

void TestTextFile::refusesContentAboveTheLimitBeforeWriting() {
    const WorkingDirectory directory;
    directory.write(Name, "alt\r\n");
    // One byte above the limit of 256 * 1024 * 1024 = 268435456. The content is left uninitialised
    // because the save is refused for its size alone.
    const QByteArray tooMuch(FileAccess::MaxFileBytes + 1, Qt::Uninitialized);
    QCOMPARE(errorOf([&] { FileAccess::replace(Name, tooMuch); }),
             QStringLiteral("Die Datei wäre mit 268435457 Bytes zu groß, möglich sind höchstens "
                            "268435456 Bytes; sie wird nicht gespeichert"));
    QCOMPARE(directory.read(Name), QByteArray("alt\r\n"));
    QCOMPARE(entriesOf(directory), QStringList{Name});
}

// A pipe would keep the open waiting for a writer and a device never ends: both are refused
// before they are opened, and a save neither writes into them nor replaces them unasked.
void TestTextFile::refusesPipesAndDevicesUntouched() {
    // The link to the device is followed: kindOf() gives Other for it just as for the pipe itself.
    const WorkingDirectory directory;
    QCOMPARE(mkfifo("pipe.obm", 0600), 0);
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), QStringLiteral("zero.obm")));
    for (const QString& name : {QStringLiteral("pipe.obm"), QStringLiteral("zero.obm")}) {
        QCOMPARE(FileAccess::kindOf(name), FileAccess::Kind::Other);
        QCOMPARE(errorOf([&] { TextFileReader reader(name); }),
                 name + QStringLiteral(" ist keine gewöhnliche Datei und wird nicht gelesen"));
        // This error carries the path as well, so errorOf() adds a second line. The refusal to
        // read above has none.
        QCOMPARE(errorOf([&] { FileAccess::replace(name, "neu\r\n"); }),
                 name +
                     QStringLiteral(" ist keine gewöhnliche Datei und wird nicht "
                                    "überschrieben\n") +
                     directory.filePath(name));
    }
    // Both are still what they were: the pipe was not replaced by a file, nor the link by a copy
    // of the new bytes.
    QVERIFY(S_ISFIFO(statusOf(QStringLiteral("pipe.obm")).st_mode));
    QCOMPARE(QFile::symLinkTarget(QStringLiteral("zero.obm")), QStringLiteral("/dev/zero"));
    QCOMPARE(entriesOf(directory),
             (QStringList{QStringLiteral("pipe.obm"), QStringLiteral("zero.obm")}));
}

// The system gives the size of such a file as 0.
void TestTextFile::readsWhatIsThereWhateverTheSizeSaid() {
    const WorkingDirectory directory;
    // Reading has to go on until the data ends. A reader that took the reported size as the number
    // of bytes would return nothing here.
    QVERIFY(QFile::link(QStringLiteral("/proc/self/status"), Name));
    QCOMPARE(QFileInfo(Name).size(), 0);
    QVERIFY(FileAccess::readAll(Name).startsWith("Name:"));
}

// The third row matters because a rename cannot cross file systems: a temporary file made beside
// the link could not be moved over the target.
void TestTextFile::saveFollowsLinks_data() {
    QTest::addColumn<Setup>("setup");
    QTest::newRow("link to a file in another folder") << Setup::LinkElsewhere;
    QTest::newRow("link to a link to a file in another folder") << Setup::LinkChainElsewhere;
    QTest::newRow("link to a file on another file system") << Setup::LinkElsewhereOnOtherFileSystem;
}

// The target is replaced in its own folder and keeps its mode; the links stay as they were.
void TestTextFile::saveFollowsLinks() {
    QFETCH(Setup, setup);
    const WorkingDirectory directory;
    // /dev/shm is normally a memory file system on Linux and so another one than the folder of the
    // link.
    QTemporaryDir elsewhere(setup == Setup::LinkElsewhereOnOtherFileSystem
                                ? QStringLiteral("/dev/shm/obolmeter-XXXXXX")
                                : QDir::tempPath() + QStringLiteral("/obolmeter-XXXXXX"));
    QVERIFY(elsewhere.isValid());
    const QString target = elsewhere.filePath(QStringLiteral("ledger.obm"));
    writeFile(target, "alt\r\n");
    QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner));
    // In the chain row the name points to second.obm and that one to ledger.obm. In the other rows
    // the name points to the target directly.
    QString linkTo = target;
    if (setup == Setup::LinkChainElsewhere) {
        // Relative to the folder of the link, not to the current one.
        linkTo = elsewhere.filePath(QStringLiteral("second.obm"));
        QCOMPARE(symlink("ledger.obm", QFile::encodeName(linkTo).constData()), 0);
    }
    QVERIFY(QFile::link(linkTo, Name));

    FileAccess::replace(Name, "neu\r\n");
    QCOMPARE(readFile(target), QByteArray("neu\r\n"));
    // symLinkTarget() gives the first step of a chain, so it is compared with linkTo and not with
    // the target.
    QCOMPARE(QFile::symLinkTarget(Name), linkTo);
    QCOMPARE(statusOf(target).st_mode & 07777, mode_t(0600));
    QStringList expected{QStringLiteral("ledger.obm")};
    if (setup == Setup::LinkChainElsewhere) {
        expected.append(QStringLiteral("second.obm"));
    }
    // Both folders are listed, because a temporary file could be left beside the target as well as
    // beside the link.
    QCOMPARE(entriesOf(elsewhere.path()), expected);
    QCOMPARE(entriesOf(directory), QStringList{Name});
}

// A dangling link counts as no file, yet resolved() still gives the place it points to, and the
// save creates the file there and keeps the link.
void TestTextFile::saveCreatesTheTargetOfADanglingLink() {
    const WorkingDirectory directory;
    const QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("ledger.obm"));
    QVERIFY(QFile::link(target, Name));
    QCOMPARE(FileAccess::kindOf(Name), FileAccess::Kind::None);
    QCOMPARE(FileAccess::resolved(Name), target);

    FileAccess::replace(Name, "neu\r\n");
    QCOMPARE(readFile(target), QByteArray("neu\r\n"));
    QCOMPARE(QFile::symLinkTarget(Name), target);

    // In the second half the target's folder is missing too. No folder is made for it, and the
    // error names the resolved path, not the link the caller gave.
    QVERIFY(QFile::remove(Name));
    QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("missing/ledger.obm")), Name));
    QCOMPARE(errorOf([&] { FileAccess::replace(Name, "neu\r\n"); }),
             QStringLiteral("Datei nicht gefunden\n") +
                 elsewhere.filePath(QStringLiteral("missing/ledger.obm")));
}

// Where the process may, as root may: the file stays the other user's.
void TestTextFile::keepsOwnerGroupAndMode() {
    if (geteuid() != 0) {
        QSKIP("only root may give a file to another user");
    }
    const WorkingDirectory directory;
    directory.write(Name, "alt\r\n");
    const QByteArray name = QFile::encodeName(Name);
    QCOMPARE(chown(name.constData(), 65534, 65534), 0);
    QCOMPARE(chmod(name.constData(), 0640), 0);

    // A new file made by root belongs to root, so a save that puts one in place has to hand over
    // owner, group and mode for these checks to hold.
    FileAccess::replace(Name, "neu\r\n");
    const struct stat status = statusOf(Name);
    QCOMPARE(status.st_uid, uid_t(65534));
    QCOMPARE(status.st_gid, gid_t(65534));
    QCOMPARE(status.st_mode & 07777, mode_t(0640));
    QCOMPARE(directory.read(Name), QByteArray("neu\r\n"));
}

// The mask is taken out of the mode a file is created with. Under 022 a file made with 0666 would
// end as 0644; under 0277 even 0600 would end as 0400. The test expects 0600 in every row.
void TestTextFile::createsPrivateFilesWhateverTheUmask_data() {
    QTest::addColumn<int>("mask");
    QTest::newRow("022, as from a terminal") << 022;
    QTest::newRow("000") << 0;
    QTest::newRow("277, which would take the owner's writing") << 0277;
}

// A new file and a backup copied from one on another file system are the user's alone; the file
// that was there keeps its mode.
void TestTextFile::createsPrivateFilesWhateverTheUmask() {
    QFETCH(int, mask);
    const WorkingDirectory directory;
    // A hard link cannot cross file systems, so the backup beside the link in the working
    // directory has to be a new file, whose mode the save chooses.
    QTemporaryDir elsewhere(QStringLiteral("/dev/shm/obolmeter-XXXXXX"));
    const QString shared = elsewhere.filePath(QStringLiteral("ledger.obm"));
    writeFile(shared, "alt\r\n");
    // Gives the old file a right that 0600 lacks, so that a backup that took over its mode would
    // be noticed.
    QVERIFY(QFile::setPermissions(shared, QFile::permissions(shared) | QFile::ReadOther));
    const mode_t sharedMode = Umask::modeOf(shared);
    QVERIFY(QFile::link(shared, Name));
    {
        // Covers the two saves and nothing else; the files above are made under the mask the test
        // was started with.
        const Umask umask(mask);
        FileAccess::replace(QStringLiteral("new.obm"), "neu\r\n");
        FileAccess::replace(Name, "neu\r\n", FileAccess::OldFile::KeepAsBackup);
    }
    QCOMPARE(Umask::modeOf(QStringLiteral("new.obm")), mode_t(0600));
    QCOMPARE(Umask::modeOf(Backup), mode_t(0600));
    QCOMPARE(directory.read(Backup), QByteArray("alt\r\n"));
    QCOMPARE(Umask::modeOf(shared), sharedMode);
    QCOMPARE(readFile(shared), QByteArray("neu\r\n"));
}

// Where only the folder is protected, the file itself is written, nothing beside it; the copy of
// its old bytes waited in a private folder of the user's cache and is gone.
void TestTextFile::rewritesInPlaceWhereOnlyTheFolderIsProtected() {
    const WorkingDirectory directory;
    const CacheFolder cache;
    directory.write(Name, QByteArray(5000, 'o'));
    const ino_t inode = statusOf(Name).st_ino;
    directory.writeProtect(QString());

    const Unprivileged unprivileged;
    FileAccess::replace(Name, "neu\r\n");
    QCOMPARE(directory.read(Name), QByteArray("neu\r\n"));
    QCOMPARE(statusOf(Name).st_ino, inode);
    QCOMPARE(entriesOf(directory), QStringList{Name});
    QCOMPARE(Umask::modeOf(cache.copies()), mode_t(0700));
    QCOMPARE(cache.copyNames(), QStringList());
}

// The three rows fail at different points: while the file is to grow, while its old bytes are
// copied, and at a limit on the size of a file, which needs no mounted disk and so also runs
// without root.
void TestTextFile::inPlaceSaveOnAFullDiskChangesNothing_data() {
    QTest::addColumn<Shortage>("shortage");
    QTest::newRow("a full disk without room for the new size") << Shortage::RoomForTheNewSize;
    QTest::newRow("a full disk without room for the copy") << Shortage::RoomForTheCopy;
    QTest::newRow("a file size limit below the new size") << Shortage::FileSizeLimit;
}

// The room is taken before a byte of the file changes: it keeps every byte, and no copy is left.
void TestTextFile::inPlaceSaveOnAFullDiskChangesNothing() {
    QFETCH(Shortage, shortage);
    // 262144 bytes hold the old version of about 100,000. Once fill() has taken the rest, the new
    // version of about 140,000 lacks some 40,000.
    const SmallDisk disk(256 * 1024);
    if (shortage != Shortage::FileSizeLimit && !disk.mounted()) {
        QSKIP("only root may mount a small disk");
    }
    const CacheFolder cache;
    const QTemporaryDir elsewhere;
    // QTemporaryDir makes a folder for its owner alone. Others must be able to pass through it
    // once the rights are dropped.
    QVERIFY(QFile::setPermissions(elsewhere.path(), QFile::Permissions(0x7777)));
    const QString base = shortage == Shortage::FileSizeLimit ? elsewhere.path() : disk.path();
    QString copies = cache.copies();
    // Points the cache to the same full disk, so the copy is what fails. In the other rows the
    // copy goes elsewhere and has room.
    if (shortage == Shortage::RoomForTheCopy) {
        qputenv("XDG_CACHE_HOME", QFile::encodeName(disk.path()));
        copies = disk.path() + QStringLiteral("/obolmeter");
    }
    const QString folder = base + QStringLiteral("/ledger");
    QVERIFY(QDir().mkdir(folder));
    const QString file = folder + u'/' + Name;
    const QByteArray old = version("alt", 100'000);
    writeFile(file, old);
    // Everyone may write the file but nobody but root may change its folder, which leaves
    // rewriting in place as the way to save. The file has to be in the folder before that is
    // closed.
    QVERIFY(QFile::setPermissions(file, QFile::Permissions(0x6666)));
    QVERIFY(QFile::setPermissions(folder, QFile::Permissions(0x5555)));
    if (shortage != Shortage::FileSizeLimit) {
        // Comes after the old version is written, which would no longer fit otherwise.
        disk.fill();
    }

    QString error;
    {
        const Unprivileged unprivileged;
        std::optional<FileSizeLimit> limit;
        if (shortage == Shortage::FileSizeLimit) {
            // With about 101,000 bytes allowed, the copy of the old version still fits and the new
            // version of 140,000 does not.
            limit.emplace(old.size() + 1000);
        }
        error = errorOf([&] { FileAccess::replace(file, version("neu", 140'000)); });
    }
    // Where the copy is what fails, the message explains why one was needed and names its folder.
    // In the other two rows it is the plain message for a full disk, with the file's path.
    QCOMPARE(error, shortage == Shortage::RoomForTheCopy
                        ? QStringLiteral("Die Datei data.obm wird nicht gespeichert: Ihr Ordner "
                                         "ist schreibgeschützt, daher müsste sie an ihrer Stelle "
                                         "überschrieben werden, und die Kopie ihres bisherigen "
                                         "Stands, die das absichert, lässt sich in %1 nicht "
                                         "anlegen (Zu wenig Speicherplatz)\n%2")
                              .arg(copies, file)
                        : FullDisk + u'\n' + file);
    QCOMPARE(readFile(file), old);
    QCOMPARE(entriesOf(folder), QStringList{Name});
    QCOMPARE(entriesOf(copies), QStringList());
    // Makes the folder writable again, so that the temporary folder around it can be removed.
    QVERIFY(QFile::setPermissions(folder, QFile::Permissions(0x7777)));
}

void TestTextFile::inPlaceSaveWithoutRoomForItsCopyIsRefused_data() {
    QTest::addColumn<bool>("cacheKnown");
    QTest::newRow("neither XDG_CACHE_HOME nor HOME set") << false;
    QTest::newRow("a cache folder that cannot be made") << true;
}

// Without a copy of the old bytes the file is not rewritten where it is.
void TestTextFile::inPlaceSaveWithoutRoomForItsCopyIsRefused() {
    QFETCH(bool, cacheKnown);
    const WorkingDirectory directory;
    const CacheFolder cache;
    // Taken before HOME is unset below; the guard puts it back however the test ends, so that
    // later tests find it.
    const QByteArray home = qgetenv("HOME");
    const auto restoreHome = qScopeGuard([&] { qputenv("HOME", home); });
    // HOME is removed in both rows, so that it cannot serve as another place for the copy.
    qunsetenv("HOME");
    if (cacheKnown) {
        // The folder can be read and entered but not written, so the subfolder for the copies
        // cannot be made in it once the rights are dropped.
        QVERIFY(QFile::setPermissions(cache.path(), QFile::ReadOwner | QFile::ExeOwner |
                                                        QFile::ReadOther | QFile::ExeOther));
    } else {
        qunsetenv("XDG_CACHE_HOME");
    }
    directory.write(Name, "alt\r\n");
    directory.writeProtect(QString());

    QString error;
    {
        const Unprivileged unprivileged;
        error = errorOf([] { FileAccess::replace(Name, "neu\r\n"); });
    }
    const QString refused = QStringLiteral("Die Datei data.obm wird nicht gespeichert: Ihr Ordner "
                                           "ist schreibgeschützt, daher müsste sie an ihrer Stelle "
                                           "überschrieben werden, und ");
    // Both messages share their first part and differ in the reason: a folder that could not be
    // made, with the system's error, or no known folder at all.
    QCOMPARE(error, refused +
                        (cacheKnown ? QStringLiteral("die Kopie ihres bisherigen Stands, die das "
                                                     "absichert, lässt sich in %1 nicht anlegen "
                                                     "(Dateizugriff verweigert)")
                                          .arg(cache.path() + QStringLiteral("/obolmeter"))
                                    : QStringLiteral("für die Kopie ihres bisherigen Stands, die "
                                                     "das absichert, ist kein Ordner bekannt "
                                                     "(weder XDG_CACHE_HOME noch HOME ist "
                                                     "gesetzt)")) +
                        u'\n' + directory.filePath(Name));
    QCOMPARE(directory.read(Name), QByteArray("alt\r\n"));
    QCOMPARE(entriesOf(directory), QStringList{Name});
}

// An in-place save killed at any moment leaves the file, once it is next read, as one of the
// versions saved whole; the copy of the old bytes was the user's alone while it waited. Every
// other kill falls at a random moment of a save, the others while a copy waits, in the middle of
// writing the file.
void TestTextFile::killedInPlaceSaveLeavesACompleteVersion() {
    const WorkingDirectory directory;
    const CacheFolder cache;
    const Umask umask(022);
    const QByteArray first = version("erste Fassung", 2'000'000);
    const QByteArray second = version("zweite, längere Fassung", 3'000'000);
    directory.write(Name, first);
    directory.writeProtect(QString());
    QElapsedTimer clock;
    {
        const Unprivileged unprivileged;
        clock.start();
        FileAccess::replace(Name, first);
    }
    const int saveMicroseconds = int(qMax<qint64>(clock.nsecsElapsed() / 1000, 1000));
    QRandomGenerator random(TestSeed::take());

    int rounds = 0;
    int cutOff = 0;
    clock.restart();
    while (rounds < 10 || clock.elapsed() < 1000) {
        ++rounds;
        const pid_t child = startSavingInPlace(Name, {second, first});
        QVERIFY(child > 0);
        if (rounds % 2) {
            QThread::usleep(random.bounded(saveMicroseconds / 4, saveMicroseconds * 2));
        } else {
            QVERIFY2(waitForRewriting(Name, second.left(64)), "no save began to write the file");
            QThread::usleep(random.bounded(200));
        }
        QVERIFY2(killSaving(child), "the saving child ended by itself");

        const QByteArray left = directory.read(Name);
        cutOff += left != first && left != second;
        for (const QString& copy : cache.copyNames()) {
            QCOMPARE(Umask::modeOf(cache.copies() + u'/' + copy), mode_t(0600));
        }
        {
            const Unprivileged unprivileged;
            const QByteArray read = FileAccess::readAll(Name);
            QVERIFY2(read == first || read == second,
                     qPrintable(QStringLiteral("round %1: %2 bytes of neither version")
                                    .arg(rounds)
                                    .arg(read.size())));
            // Reading alone changes nothing; the file's own dialog puts the copy back.
            QCOMPARE(directory.read(Name), left);
            QCOMPARE(FileAccess::settleInterruptedSave(Name), QString());
            QCOMPARE(directory.read(Name), read);
        }
        QCOMPARE(cache.copyNames(), QStringList());
        QCOMPARE(entriesOf(directory), QStringList{Name});
        // The next child's first save changes the file from its first line on.
        FileAccess::replace(Name, first);
    }
    qInfo("%d kills, %d of them left the file cut off", rounds, cutOff);
    QVERIFY2(cutOff > 0, "no kill fell in the middle of writing the file");
}

void TestTextFile::copyGoesBackOnlyOverWhatItsSaveLeft_data() {
    QTest::addColumn<Meddling>("meddling");
    // Whether the file's folder may be written again when the file's dialog opens.
    QTest::addColumn<bool>("folderWritable");
    // Whether a save of the file comes first, rather than its dialog's settling.
    QTest::addColumn<bool>("bySave");
    QTest::newRow("nothing") << Meddling::Nothing << false << false;
    QTest::newRow("another program writes into the file")
        << Meddling::WritesIntoIt << false << false;
    QTest::newRow("another program writes into it, the folder writable again")
        << Meddling::WritesIntoIt << true << false;
    QTest::newRow("the file deleted and made anew") << Meddling::MakesItAnew << false << false;
    QTest::newRow("a save through another name of the file")
        << Meddling::WritesThroughAnotherName << false << false;
    QTest::newRow("another file renamed over it") << Meddling::RenamesOverIt << false << false;
    QTest::newRow("another program writes into it, then a save")
        << Meddling::WritesIntoIt << false << true;
}

// The copy of a save cut off goes back only over what that save can have left in the file. What
// another program wrote since is read as it is and never overwritten; the copy is kept as the
// file's backup, beside it where its folder may be written, else in the private cache folder, and
// the file's dialog says so; a save that comes first is refused with that notice, and the next
// goes ahead. Reading the file changes nothing.
void TestTextFile::copyGoesBackOnlyOverWhatItsSaveLeft() {
    QFETCH(Meddling, meddling);
    QFETCH(bool, folderWritable);
    QFETCH(bool, bySave);
    const WorkingDirectory directory;
    const CacheFolder cache;
    const QByteArray old = version("alt", 2'000'000);
    const QByteArray newer = version("neu", 4'000'000);
    const QByteArray theirs = version("von einem anderen Programm", 5'000);
    const QString otherName = QStringLiteral("zweiter.obm");
    directory.write(Name, old);
    if (meddling == Meddling::WritesThroughAnotherName) {
        QCOMPARE(link("data.obm", QFile::encodeName(otherName).constData()), 0);
    }
    directory.writeProtect(QString());
    QVERIFY2(interruptSavingInPlace(Name, newer, cache), "no kill cut the save off");
    const QByteArray cutOff = directory.read(Name);
    switch (meddling) {
    case Meddling::Nothing:
        break;
    case Meddling::WritesIntoIt:
        writeFile(Name, theirs);
        break;
    case Meddling::MakesItAnew:
        QVERIFY(QFile::remove(Name));
        writeFile(Name, theirs);
        QVERIFY(QFile::setPermissions(Name, QFile::Permissions(0x6666)));
        break;
    case Meddling::WritesThroughAnotherName:
        writeFile(otherName, theirs);
        break;
    case Meddling::RenamesOverIt:
        writeFile(QStringLiteral("anders.obm"), theirs);
        QCOMPARE(rename("anders.obm", "data.obm"), 0);
        QVERIFY(QFile::setPermissions(Name, QFile::Permissions(0x6666)));
        break;
    }
    if (folderWritable) {
        QVERIFY(QFile::setPermissions(directory.path(), QFile::Permissions(0x7777)));
    }
    const QStringList copies = cache.copyNames();
    const Unprivileged unprivileged;

    const QByteArray expected = meddling == Meddling::Nothing ? old : theirs;
    QCOMPARE(FileAccess::readAll(Name), expected);
    QCOMPARE(directory.read(Name), meddling == Meddling::Nothing ? cutOff : theirs);
    QCOMPARE(cache.copyNames(), copies);

    const QString notice = bySave ? errorOf([] { FileAccess::replace(Name, "neu\r\n"); })
                                  : FileAccess::settleInterruptedSave(Name);
    QCOMPARE(directory.read(Name), expected);
    QStringList kept = cache.copyNames();
    if (meddling == Meddling::Nothing) {
        QCOMPARE(notice, QString());
        QCOMPARE(kept, QStringList());
        QVERIFY(!directory.exists(Backup));
        return;
    }
    QString backup = Backup;
    if (!folderWritable) {
        QCOMPARE(kept.size(), 1);
        QVERIFY2(kept.first().startsWith(QStringLiteral("data.obm-")) &&
                     kept.first().endsWith(QStringLiteral(".bak")),
                 qPrintable(kept.first()));
        backup = cache.copies() + u'/' + kept.first();
    }
    QCOMPARE(notice, QStringLiteral("Die Datei data.obm wurde beim letzten Speichern nicht fertig "
                                    "geschrieben und danach von einem anderen Programm geändert "
                                    "oder ersetzt. Sie bleibt, wie sie ist; ihr Stand vor jenem "
                                    "Speichern wird als %1 aufbewahrt.")
                         .arg(backup));
    QCOMPARE(readFile(folderWritable ? directory.filePath(Backup) : backup), old);
    QCOMPARE(Umask::modeOf(folderWritable ? directory.filePath(Backup) : backup), mode_t(0600));
    QCOMPARE(FileAccess::settleInterruptedSave(Name), QString());
    QCOMPARE(FileAccess::readAll(Name), theirs);
    if (bySave) {
        FileAccess::replace(Name, "neu\r\n");
        QCOMPARE(directory.read(Name), QByteArray("neu\r\n"));
    }
}

// Reading a file whose save in place another program has begun neither waits for it nor takes
// its half-written bytes: it gets what the file held before that save.
void TestTextFile::readingWhileAnotherSavesInPlaceDoesNotWait() {
    const WorkingDirectory directory;
    const CacheFolder cache;
    const QByteArray old = version("alt", 2'000'000);
    directory.write(Name, old);
    directory.writeProtect(QString());
    QVERIFY2(interruptSavingInPlace(Name, version("neu", 4'000'000), cache),
             "no kill cut the save off");
    const int held = open(QFile::encodeName(Name).constData(), O_RDONLY);
    QVERIFY(held >= 0);
    QCOMPARE(flock(held, LOCK_EX), 0);
    const auto release = qScopeGuard([&] { close(held); });

    const Unprivileged unprivileged;
    QElapsedTimer waited;
    waited.start();
    QCOMPARE(FileAccess::readAll(Name), old);
    QVERIFY2(waited.elapsed() < 1000, qPrintable(QString::number(waited.elapsed())));
    // The save going on is its own to finish: nothing is put back meanwhile.
    QCOMPARE(FileAccess::settleInterruptedSave(Name), QString());
    QVERIFY(directory.read(Name) != old);
}

void TestTextFile::inPlaceCopiesOnlyInAFolderOfTheUsersOwn_data() {
    QTest::addColumn<CacheKind>("kind");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("a link to another folder")
        << CacheKind::LinkToAnotherFolder << QStringLiteral("er ist eine symbolische Verknüpfung");
    QTest::newRow("another user's folder")
        << CacheKind::AnotherUsersFolder << QStringLiteral("er gehört einem anderen Benutzer");
    QTest::newRow("the user's own, open to all") << CacheKind::OwnButOpenToAll << QString();
    QTest::newRow("a folder all share, with another's file in the copy's place")
        << CacheKind::SharedSticky << QString();
}

// The copy of a file's bytes goes only into a folder that nobody but the user can enter: a link
// or another user's folder refuses the save, a folder of the user's own is closed to others
// first, and in a folder that all share a folder of the user's own takes the copies.
void TestTextFile::inPlaceCopiesOnlyInAFolderOfTheUsersOwn() {
    QFETCH(CacheKind, kind);
    QFETCH(QString, refusal);
    const WorkingDirectory directory;
    const CacheFolder cache;
    const QTemporaryDir elsewhere;
    QVERIFY(QFile::setPermissions(elsewhere.path(), QFile::Permissions(0x7777)));
    const QByteArray folder = QFile::encodeName(cache.copies());
    directory.write(Name, "alt\r\n");
    directory.writeProtect(QString());
    switch (kind) {
    case CacheKind::LinkToAnotherFolder:
        QCOMPARE(symlink(QFile::encodeName(elsewhere.path()).constData(), folder.constData()), 0);
        break;
    case CacheKind::AnotherUsersFolder:
        QCOMPARE(mkdir(folder.constData(), 0777), 0);
        QCOMPARE(chmod(folder.constData(), 0777), 0);
        break;
    case CacheKind::OwnButOpenToAll:
        QCOMPARE(mkdir(folder.constData(), 0777), 0);
        QCOMPARE(chmod(folder.constData(), 0777), 0);
        QCOMPARE(chown(folder.constData(), 65534, 65534), 0);
        break;
    case CacheKind::SharedSticky: {
        QCOMPARE(mkdir(folder.constData(), 01777), 0);
        QCOMPARE(chmod(folder.constData(), 01777), 0);
        // Another user may take any name there beforehand, the copy's as well: the file's name,
        // a key of its path, its device and number.
        const struct stat status = statusOf(Name);
        const QByteArray key = QCryptographicHash::hash(QFile::encodeName(directory.filePath(Name)),
                                                        QCryptographicHash::Sha256)
                                   .toHex()
                                   .left(16);
        const QString planted = cache.copies() + QStringLiteral("/data.obm-%1-%2-%3")
                                                     .arg(QString::fromLatin1(key))
                                                     .arg(quint64(status.st_dev))
                                                     .arg(quint64(status.st_ino));
        writeFile(planted, "fremd");
        break;
    }
    }
    QString error;
    {
        const Unprivileged unprivileged;
        error = errorOf([] { FileAccess::replace(Name, "neu\r\n"); });
    }
    if (!refusal.isEmpty()) {
        QCOMPARE(error, QStringLiteral("Die Datei data.obm wird nicht gespeichert: Ihr Ordner ist "
                                       "schreibgeschützt, daher müsste sie an ihrer Stelle "
                                       "überschrieben werden, und die Kopie ihres bisherigen "
                                       "Stands, die das absichert, lässt sich in %1 nicht "
                                       "anlegen (%2)\n%3")
                            .arg(cache.copies(), refusal, directory.filePath(Name)));
        QCOMPARE(directory.read(Name), QByteArray("alt\r\n"));
        QCOMPARE(entriesOf(elsewhere.path()), QStringList());
        return;
    }
    QCOMPARE(error, QString());
    QCOMPARE(directory.read(Name), QByteArray("neu\r\n"));
    if (kind == CacheKind::SharedSticky) {
        const QString own = cache.copies() + QStringLiteral("/65534");
        QCOMPARE(Umask::modeOf(own), mode_t(0700));
        QCOMPARE(statusOf(own).st_uid, uid_t(65534));
        QCOMPARE(entriesOf(own), QStringList());
        QCOMPARE(entriesOf(cache.copies()).size(), 1);
        QCOMPARE(readFile(cache.copies() + u'/' + entriesOf(cache.copies()).first()),
                 QByteArray("fremd"));
    } else {
        QCOMPARE(Umask::modeOf(cache.copies()), mode_t(0700));
        QCOMPARE(cache.copyNames(), QStringList());
    }
}

void TestTextFile::plantedCopiesAreNeverPutBack_data() {
    QTest::addColumn<Planted>("planted");
    QTest::newRow("a link to the user's secret") << Planted::LinkToASecret;
    QTest::newRow("a copy of another user's") << Planted::AnotherUsersCopy;
}

// What stands in the place of a copy is taken only where it is a file of the user's own, never
// through a link: the file keeps its bytes, and a secret stays where it is.
void TestTextFile::plantedCopiesAreNeverPutBack() {
    QFETCH(Planted, planted);
    const WorkingDirectory directory;
    const CacheFolder cache;
    const QTemporaryDir elsewhere;
    QVERIFY(QFile::setPermissions(elsewhere.path(), QFile::Permissions(0x7777)));
    const QString secret = elsewhere.filePath(QStringLiteral("id_ed25519"));
    writeFile(secret, "-----BEGIN OPENSSH PRIVATE KEY-----\n");
    QCOMPARE(chown(QFile::encodeName(secret).constData(), 65534, 65534), 0);
    QVERIFY(QFile::setPermissions(secret, QFile::ReadOwner | QFile::WriteOwner));
    directory.write(Name, version("alt", 2'000'000));
    directory.writeProtect(QString());
    QVERIFY2(interruptSavingInPlace(Name, version("neu", 4'000'000), cache),
             "no kill cut the save off");
    const QByteArray cutOff = directory.read(Name);
    for (const QString& copy : cache.copyNames()) {
        const QByteArray path = QFile::encodeName(cache.copies() + u'/' + copy);
        if (planted == Planted::AnotherUsersCopy) {
            QCOMPARE(chown(path.constData(), 0, 0), 0);
        } else {
            QCOMPARE(unlink(path.constData()), 0);
            QCOMPARE(symlink(QFile::encodeName(secret).constData(), path.constData()), 0);
        }
    }
    const QStringList copies = cache.copyNames();
    const Unprivileged unprivileged;
    QCOMPARE(FileAccess::readAll(Name), cutOff);
    QCOMPARE(FileAccess::settleInterruptedSave(Name), QString());
    QCOMPARE(directory.read(Name), cutOff);
    QCOMPARE(cache.copyNames(), copies);
    QCOMPARE(entriesOf(directory), QStringList{Name});
}

// A program stopped in the middle of rewriting the file holds it locked: after a little while the
// save gives up, and nothing is touched.
void TestTextFile::inPlaceSaveWaitsForAnotherOnlySoLong() {
    const WorkingDirectory directory;
    const CacheFolder cache;
    directory.write(Name, "alt\r\n");
    directory.writeProtect(QString());
    // A lock made with flock() belongs to this opening of the file, so it also holds off the save,
    // which opens the file again in the same process. Opening for reading is enough for an
    // exclusive lock.
    const int held = open(QFile::encodeName(Name).constData(), O_RDONLY);
    QVERIFY(held >= 0);
    QCOMPARE(flock(held, LOCK_EX), 0);
    // Closing the descriptor gives up the lock, also when a check ends the test early.
    const auto release = qScopeGuard([&] { close(held); });

    const Unprivileged unprivileged;
    QCOMPARE(errorOf([] { FileAccess::replace(Name, "neu\r\n"); }),
             QStringLiteral("Die Datei data.obm wird gerade von einem anderen Programm "
                            "gespeichert. Versuchen Sie es gleich noch einmal\n") +
                 directory.filePath(Name));
    QCOMPARE(directory.read(Name), QByteArray("alt\r\n"));
    QCOMPARE(cache.copyNames(), QStringList());
}

// Only names of the sibling pattern, and only those no save is writing at the moment.
void TestTextFile::removesLeftoverSiblingsOnly() {
    const WorkingDirectory directory;
    directory.write(Name, "alt\r\n");
    // The pattern is the file's name, a dot and eight lowercase hex digits. The others miss it by
    // one trait: capital letters, seven or nine digits, no hex at all, an x, or another file's
    // name.
    const QStringList leftovers{QStringLiteral("data.obm.0badc0de"),
                                QStringLiteral("data.obm.12345678")};
    const QStringList others{
        QStringLiteral("data.obm.0BADC0DE"),  QStringLiteral("data.obm.1234567"),
        QStringLiteral("data.obm.123456789"), QStringLiteral("data.obm.bak"),
        QStringLiteral("data.obm.0badc0dx"),  QStringLiteral("berech.obm.0badc0de")};
    for (const QString& name : leftovers + others) {
        directory.write(name, "Rest");
    }
    // This name fits the pattern and differs from the leftovers just in being locked, as by a save
    // under way.
    const QString writing = QStringLiteral("data.obm.abcdef01");
    directory.write(writing, "halb");
    const int held = open(QFile::encodeName(writing).constData(), O_RDONLY);
    QVERIFY(held >= 0);
    QCOMPARE(flock(held, LOCK_EX), 0);

    // Clearing up is part of an ordinary save. The lock must be held until it has returned.
    FileAccess::replace(Name, "neu\r\n");
    close(held);
    QStringList expected = others + QStringList{Name, writing};
    // entriesOf() gives sorted names, while the list was put together in another order.
    expected.sort();
    QCOMPARE(entriesOf(directory), expected);
}

void TestTextFile::keepsTheOldFileAsBackup_data() {
    QTest::addColumn<Setup>("setup");
    QTest::newRow("file") << Setup::File;
    QTest::newRow("link to a file in another folder") << Setup::LinkElsewhere;
    QTest::newRow("link to a file on another file system") << Setup::LinkElsewhereOnOtherFileSystem;
}

// The backup beside the name holds the old bytes, whether the system could link it or it was
// copied, and the older backup moves on; a later save without keeping leaves both alone.
void TestTextFile::keepsTheOldFileAsBackup() {
    QFETCH(Setup, setup);
    const WorkingDirectory directory;
    QTemporaryDir elsewhere(setup == Setup::LinkElsewhereOnOtherFileSystem
                                ? QStringLiteral("/dev/shm/obolmeter-XXXXXX")
                                : QDir::tempPath() + QStringLiteral("/obolmeter-XXXXXX"));
    // In the first row the file is the name itself; in the others it lies in the second folder
    // under a name of its own, and the backup is still expected beside data.obm.
    const QString file =
        setup == Setup::File ? directory.filePath(Name) : elsewhere.filePath(QStringLiteral("x"));
    writeFile(file, "alt\r\n");
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
    if (setup != Setup::File) {
        QVERIFY(QFile::link(file, Name));
    }
    // The place of the newest backup is taken, so the save has to move this one to data.obm.bak.1
    // before it can keep "alt".
    directory.write(Backup, "ältere Sicherung");

    FileAccess::replace(Name, "neu\r\n", FileAccess::OldFile::KeepAsBackup);
    QCOMPARE(readFile(file), QByteArray("neu\r\n"));
    QCOMPARE(directory.read(Backup), QByteArray("alt\r\n"));
    // The old file was set to 0600 above, and the backup has that mode whether it is a link or a
    // copy.
    QCOMPARE(statusOf(directory.filePath(Backup)).st_mode & 07777, mode_t(0600));
    const QString older = QStringLiteral("data.obm.bak.1");
    QCOMPARE(directory.read(older), QByteArray("ältere Sicherung"));
    // Saves without KeepAsBackup. If the backup shares the old file's inode, this also shows that
    // a save does not write into it.
    FileAccess::replace(Name, "neuer\r\n");
    QCOMPARE(directory.read(Backup), QByteArray("alt\r\n"));
    QCOMPARE(readFile(file), QByteArray("neuer\r\n"));
    QCOMPARE(entriesOf(directory), (QStringList{Name, Backup, older}));
}

void TestTextFile::keepsTheLastThreeBackups_data() {
    // The contents of data.obm.bak, .bak.1 and .bak.2; empty where there is none.
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");

    // The order is newest, older, oldest, matching the names .bak, .bak.1 and .bak.2.
    const auto texts = [](const char* newest, const char* older, const char* oldest) {
        return QStringList{QString::fromLatin1(newest), QString::fromLatin1(older),
                           QString::fromLatin1(oldest)};
    };
    QTest::newRow("none yet") << texts("", "", "") << texts("alt", "", "");
    QTest::newRow("one") << texts("b0", "", "") << texts("alt", "b0", "");
    QTest::newRow("two") << texts("b0", "b1", "") << texts("alt", "b0", "b1");
    QTest::newRow("three: the oldest goes") << texts("b0", "b1", "b2") << texts("alt", "b0", "b1");
    // Backups move on just as far as the first free place: b0 goes to .bak.1, which was free, and
    // b2 stays. Without a gap, as in the row before, the one in .bak.2 is lost.
    QTest::newRow("a gap is filled, nothing dropped")
        << texts("b0", "", "b2") << texts("alt", "b0", "b2");
    QTest::newRow("older ones stay where the newest place is free")
        << texts("", "b1", "b2") << texts("alt", "b1", "b2");
}

void TestTextFile::keepsTheLastThreeBackups() {
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);

    const WorkingDirectory directory;
    const QStringList names{Backup, QStringLiteral("data.obm.bak.1"),
                            QStringLiteral("data.obm.bak.2")};
    directory.write(Name, "alt");
    for (int age = 0; age < 3; ++age) {
        // An empty text means that the file is not made at all, not that it is empty.
        if (!before[age].isEmpty()) {
            directory.write(names[age], before[age].toUtf8());
        }
    }
    FileAccess::replace(Name, "neu\r\n", FileAccess::OldFile::KeepAsBackup);
    QCOMPARE(directory.read(Name), QByteArray("neu\r\n"));
    QStringList kept;
    for (const QString& name : names) {
        kept.append(QString::fromUtf8(directory.read(name)));
    }
    QCOMPARE(kept, after);
    // One for the file itself plus the backups that exist: count(QString()) finds the empty texts.
    // For "none yet" that is 1 + 3 - 2 = 2.
    QCOMPARE(entriesOf(directory).size(), 1 + after.size() - after.count(QString()));
}

void TestTextFile::failedSavesLeaveTheBackupsAsTheyWere_data() {
    QTest::addColumn<Shortage>("shortage");
    QTest::newRow("a file size limit below the new size") << Shortage::FileSizeLimit;
    QTest::newRow("a full disk") << Shortage::RoomForTheNewSize;
}

// However often a save that keeps the old file fails, the backups stay as they were and nothing
// is left beside them; the one that succeeds moves them on once.
void TestTextFile::failedSavesLeaveTheBackupsAsTheyWere() {
    QFETCH(Shortage, shortage);
    const SmallDisk disk(256 * 1024);
    if (shortage != Shortage::FileSizeLimit && !disk.mounted()) {
        QSKIP("only root may mount a small disk");
    }
    const QTemporaryDir elsewhere;
    const QDir folder(shortage == Shortage::FileSizeLimit ? elsewhere.path() : disk.path());
    const QStringList names{Name, Backup, QStringLiteral("data.obm.bak.1"),
                            QStringLiteral("data.obm.bak.2")};
    const QList<QByteArray> before{"beschädigt\n", "b0\r\n", "b1\r\n", "b2\r\n"};
    for (int age = 0; age < names.size(); ++age) {
        writeFile(folder.filePath(names[age]), before[age]);
    }
    const QString file = folder.filePath(Name);
    const QByteArray newer = version("neu", 100'000);
    if (shortage != Shortage::FileSizeLimit) {
        disk.fill();
    }
    for (int attempt = 0; attempt < 4; ++attempt) {
        std::optional<FileSizeLimit> limit;
        if (shortage == Shortage::FileSizeLimit) {
            limit.emplace(50'000);
        }
        const QString error =
            errorOf([&] { FileAccess::replace(file, newer, FileAccess::OldFile::KeepAsBackup); });
        limit.reset();
        QCOMPARE(error, FullDisk + u'\n' + file);
        for (int age = 0; age < names.size(); ++age) {
            QCOMPARE(readFile(folder.filePath(names[age])), before[age]);
        }
        QStringList entries = entriesOf(folder.path());
        entries.removeAll(QStringLiteral("filler"));
        QCOMPARE(entries, names);
    }
    QVERIFY(QFile::remove(folder.filePath(QStringLiteral("filler"))) ||
            shortage == Shortage::FileSizeLimit);

    FileAccess::replace(file, newer, FileAccess::OldFile::KeepAsBackup);
    const QList<QByteArray> after{newer, before[0], before[1], before[2]};
    for (int age = 0; age < names.size(); ++age) {
        QCOMPARE(readFile(folder.filePath(names[age])), after[age]);
    }
    QCOMPARE(entriesOf(folder.path()), names);
}

void TestTextFile::bytesAlreadyKeptAreNotKeptAgain_data() {
    QTest::addColumn<int>("age");
    QTest::addColumn<bool>("hardLink");
    QTest::newRow("the same bytes as the newest backup") << 0 << false;
    QTest::newRow("the same bytes as the oldest backup") << 2 << false;
    QTest::newRow("a second link to a backup") << 1 << true;
}

// A file that a backup already holds, as a save that failed after keeping it leaves it, is not
// kept a second time: the backups stay as they are.
void TestTextFile::bytesAlreadyKeptAreNotKeptAgain() {
    QFETCH(int, age);
    QFETCH(bool, hardLink);
    const WorkingDirectory directory;
    const QStringList backups{Backup, QStringLiteral("data.obm.bak.1"),
                              QStringLiteral("data.obm.bak.2")};
    for (int backup = 0; backup < backups.size(); ++backup) {
        directory.write(backups[backup], "b" + QByteArray::number(backup) + "\r\n");
    }
    const QByteArray kept = directory.read(backups[age]);
    if (hardLink) {
        QCOMPARE(link(QFile::encodeName(backups[age]).constData(), "data.obm"), 0);
    } else {
        directory.write(Name, kept);
    }
    const QString note = FileAccess::backupPlan(Name).alreadyIn;
    FileAccess::replace(Name, "neu\r\n", FileAccess::OldFile::KeepAsBackup);
    QCOMPARE(note, backups[age]);
    QCOMPARE(directory.read(Name), QByteArray("neu\r\n"));
    for (int backup = 0; backup < backups.size(); ++backup) {
        QCOMPARE(directory.read(backups[backup]), "b" + QByteArray::number(backup) + "\r\n");
    }
    QCOMPARE(entriesOf(directory), QStringList{Name} + backups);
}

// A plain save refuses a pipe; with KeepAsBackup nothing is lost, so it is allowed. The pipe
// itself becomes data.obm.bak, and a regular file takes the name.
void TestTextFile::keepsAPipeByMovingItAside() {
    const WorkingDirectory directory;
    QCOMPARE(mkfifo("data.obm", 0600), 0);
    FileAccess::replace(Name, "neu\r\n", FileAccess::OldFile::KeepAsBackup);
    QVERIFY(S_ISFIFO(statusOf(Backup).st_mode));
    QVERIFY(S_ISREG(statusOf(Name).st_mode));
    QCOMPARE(directory.read(Name), QByteArray("neu\r\n"));
}

void TestTextFile::backupOfAFileRewrittenInPlaceIsACopy_data() {
    QTest::addColumn<bool>("nameElsewhere");
    QTest::addColumn<QString>("besideIt");
    QTest::addColumn<bool>("keptBeside");
    QTest::newRow("the name in a folder that may be written") << true << QString() << true;
    QTest::newRow("the name in the same protected folder") << false << QString() << false;
    QTest::newRow("a second link of the file as its backup")
        << false << QStringLiteral("link") << false;
    QTest::newRow("a copy of the same bytes as its backup")
        << false << QStringLiteral("copy") << true;
}

// A second link to a file that is then rewritten in place would change with it: the backup is a
// copy, beside the name where its folder may be written, else in the private folder, and the plan
// that the notices tell names that place before the save.
void TestTextFile::backupOfAFileRewrittenInPlaceIsACopy() {
    QFETCH(bool, nameElsewhere);
    QFETCH(QString, besideIt);
    QFETCH(bool, keptBeside);
    const WorkingDirectory directory;
    const CacheFolder cache;
    const QTemporaryDir locked;
    const QString file =
        nameElsewhere ? locked.filePath(QStringLiteral("ledger.obm")) : directory.filePath(Name);
    writeFile(file, "alt\r\n");
    QFile::setPermissions(file, QFile::permissions(file) | QFile::WriteOther);
    const QString protectedFolder = QFileInfo(file).absolutePath();
    if (nameElsewhere) {
        QVERIFY(QFile::link(file, Name));
    } else if (besideIt == QStringLiteral("link")) {
        QCOMPARE(link(QFile::encodeName(Name).constData(), QFile::encodeName(Backup).constData()),
                 0);
    } else if (besideIt == QStringLiteral("copy")) {
        directory.write(Backup, "alt\r\n");
    }
    QFile::setPermissions(protectedFolder,
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    const auto unlock = qScopeGuard([&] {
        QFile::setPermissions(protectedFolder, QFile::ReadOwner | QFile::WriteOwner |
                                                   QFile::ExeOwner | QFile::ReadOther |
                                                   QFile::WriteOther | QFile::ExeOther);
    });
    FileAccess::BackupPlan plan;
    QString error;
    {
        const Unprivileged unprivileged;
        plan = FileAccess::backupPlan(Name);
        error = errorOf(
            [] { FileAccess::replace(Name, "neu\r\n", FileAccess::OldFile::KeepAsBackup); });
    }
    QCOMPARE(error, QString());
    QCOMPARE(readFile(file), QByteArray("neu\r\n"));
    const QStringList inCache = cache.copyNames();
    if (keptBeside) {
        QCOMPARE(plan.keptIn, Backup);
        QCOMPARE(inCache, QStringList());
    } else {
        QCOMPARE(inCache.size(), 1);
        QCOMPARE(plan.keptIn, cache.copies() + u'/' + inCache.first());
        QVERIFY(plan.keptIn.endsWith(QStringLiteral(".bak")));
        QCOMPARE(Umask::modeOf(plan.keptIn), mode_t(0600));
    }
    QCOMPARE(plan.alreadyIn.isEmpty(), besideIt != QStringLiteral("copy"));
    QCOMPARE(readFile(plan.keptIn), QByteArray("alt\r\n"));
    QVERIFY(statusOf(file).st_ino != statusOf(plan.keptIn).st_ino);
}

// These are the texts that other tests compare with through errorOf(). The last row stands for
// codes without a text of their own, where the number itself is shown.
void TestTextFile::inputOutputMessages_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");

    QTest::newRow("2") << 2 << QStringLiteral("Datei nicht gefunden");
    QTest::newRow("3") << 3 << QStringLiteral("Ungültiger Dateiname");
    QTest::newRow("4") << 4 << QStringLiteral("Zu viele geöffnete Dateien");
    QTest::newRow("5") << 5 << QStringLiteral("Dateizugriff verweigert");
    QTest::newRow("100") << 100 << QStringLiteral("Versuch hinter dem Dateiende zu lesen");
    QTest::newRow("101") << 101 << QStringLiteral("Zu wenig Speicherplatz");
    QTest::newRow("106") << 106 << QStringLiteral("Ungültige numerische Eingabe");
    QTest::newRow("other") << 29 << QStringLiteral("E/A-Fehler 29");
}

void TestTextFile::inputOutputMessages() {
    QFETCH(int, code);
    QFETCH(QString, message);
    QCOMPARE(AppError::inputOutput(code).message(), message);
}

// Runs the tests with a core application, so no display is needed. The include below brings in the
// generated code for the Q_OBJECT class, which is declared in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_textfile.moc"
