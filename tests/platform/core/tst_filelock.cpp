/*
 * Checks how FileLock guards a data file against being opened twice. Each test sets up a folder of
 * its own, puts something in the lock's place, takes the lock and compares the message of the
 * AppError, if one is thrown, and the state of the files afterwards. What decides is whether a
 * lock file is held through flock; its text only shapes the message. In a write-protected folder
 * the lock moves to the user's cache folder and must still keep a second one out.
 */
#include "platform/core/AppError.h"
#include "platform/core/FileLock.h"
#include "tests/support/CacheFolder.h"
#include "tests/support/LockInTheWay.h"
#include "tests/support/Umask.h"
#include "tests/support/Unprivileged.h"
#include "tests/support/WorkingDirectory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The names are relative, so FileLock looks in the current directory, which has to be the test's
// own WorkingDirectory when the lock is taken.
const QString Name = QStringLiteral("data.obm");
const QString LockName = QStringLiteral("data.obm.lock");
// The beginning of a German sentence that take() completes when the file is open elsewhere; the
// messages about things that are no lock file do without it.
const QString Opened = QStringLiteral("Die Zuzahlungen (data.obm) sind");

// What stands where the lock belongs before the program opens the file.
enum class Leftover {
    Nothing,
    EmptyFile,
    EndedProgram,
    AnotherHost,
    Garbage,
    AnotherUsersUnreadable
};

// The error that taking the lock throws; empty when it takes it.
QString refusalOf(FileLock& lock) {
    // Only AppError is turned into a text; any other exception goes on and fails the test.
    try {
        lock.take(Opened);
    } catch (const AppError& error) {
        return error.message();
    }
    return {};
}

// The bytes a lock of the program that ended at once holds, as the program's own lock file writes
// them: its process number, name and host.
QByteArray lockOfAnEndedProgram() {
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    ended.waitForFinished();
    return QByteArray::number(ended.processId()) + '\n' +
           QCoreApplication::applicationName().toUtf8() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n';
}

// A failed QVERIFY in here leaves only this function; the calling test runs on, though it is
// marked as failed.
void place(Leftover leftover, const WorkingDirectory& directory) {
    switch (leftover) {
    case Leftover::Nothing:
        return;
    case Leftover::EmptyFile:
        directory.write(LockName, {});
        return;
    case Leftover::EndedProgram:
        directory.write(LockName, lockOfAnEndedProgram());
        return;
    case Leftover::AnotherHost:
        directory.write(LockName, "4242\nobolmeter\nanderer-rechner\n");
        return;
    case Leftover::Garbage:
        directory.write(LockName, QByteArray("\x01\xff\n\n\nxyz", 8));
        return;
    case Leftover::AnotherUsersUnreadable:
        directory.write(LockName, "1\nobolmeter\nrechner\n");
        // Without any permission bit even the owner cannot open the file, but a process with
        // root's rights still can.
        QVERIFY(QFile::setPermissions(directory.filePath(LockName), {}));
        return;
    }
}

// Holds the lock file as a program that has the file open holds it.
class HeldElsewhere {
public:
    explicit HeldElsewhere(const QString& path)
        : m_descriptor(open(QFile::encodeName(path).constData(), O_RDONLY)) {
        QVERIFY(m_descriptor >= 0);
        // flock belongs to the open file description, not to the process. A lock taken here
        // therefore conflicts with one taken through another open() in the same test, and no
        // second program is needed. LOCK_NB makes a conflict fail at once instead of waiting.
        QCOMPARE(flock(m_descriptor, LOCK_EX | LOCK_NB), 0);
    }
    // Closing the only descriptor releases the lock. A copy of the object would close the same
    // number twice, so copying is forbidden.
    ~HeldElsewhere() { close(m_descriptor); }
    HeldElsewhere(const HeldElsewhere&) = delete;
    HeldElsewhere& operator=(const HeldElsewhere&) = delete;

private:
    int m_descriptor;
};

QStringList entriesOf(const QString& folder) {
    // Hidden and System add dot files, pipes and dangling links, so that nothing left behind goes
    // unseen.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

} // namespace

Q_DECLARE_METATYPE(Leftover)

class TestFileLock : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void takesOverWhatNoProgramHolds_data();
    void takesOverWhatNoProgramHolds();
    void refusesWhileAnotherHoldsIt_data();
    void refusesWhileAnotherHoldsIt();
    void namesWhatIsNoLock_data();
    void namesWhatIsNoLock();
    void locksInAWriteProtectedFolder_data();
    void locksInAWriteProtectedFolder();
};

void TestFileLock::takesOverWhatNoProgramHolds_data() {
    QTest::addColumn<Leftover>("leftover");
    QTest::newRow("no lock") << Leftover::Nothing;
    QTest::newRow("an empty lock, as a power cut leaves it") << Leftover::EmptyFile;
    QTest::newRow("the lock of a program that ended") << Leftover::EndedProgram;
    QTest::newRow("the lock of another host that nothing holds") << Leftover::AnotherHost;
    QTest::newRow("bytes that are no lock") << Leftover::Garbage;
    QTest::newRow("another user's lock that may not be read") << Leftover::AnotherUsersUnreadable;
}

// A lock that no running program holds is taken over, whatever it holds; the lock is the user's
// alone and goes when the file is closed.
void TestFileLock::takesOverWhatNoProgramHolds() {
    QFETCH(Leftover, leftover);
    const WorkingDirectory directory;
    directory.write(Name, "4\r\n5\r\n");
    place(leftover, directory);
    const Unprivileged unprivileged;
    {
        // With no bits masked out, the 0600 checked below can only come from the mode the lock
        // sets itself.
        const Umask umask(0);
        FileLock lock(Name);
        QCOMPARE(refusalOf(lock), QString());
        QVERIFY(!lock.refused());
        QFile file(directory.filePath(LockName));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The line break belongs to the comparison: without it, process 123 would also match a
        // lock of process 1234.
        const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid()).append('\n');
        QVERIFY(file.readAll().startsWith(pid));
        QCOMPARE(Umask::modeOf(directory.filePath(LockName)), mode_t(0600));
        // A second lock is refused even within the same process, so a window of the same program
        // is kept out like another program.
        FileLock second(Name);
        QVERIFY(!refusalOf(second).isEmpty());
        QVERIFY(second.refused());
    }
    // Leaving the block has destroyed both locks, the refused one first; the lock file must be
    // gone and the data file still there.
    QCOMPARE(entriesOf(directory.path()), QStringList{Name});
}

void TestFileLock::refusesWhileAnotherHoldsIt_data() {
    QTest::addColumn<QByteArray>("holder");
    QTest::addColumn<QString>("refusal");
    const QString elsewhere = QStringLiteral("Die Zuzahlungen (data.obm) sind schon in einem "
                                             "anderen Fenster geöffnet. Schließen Sie sie dort, "
                                             "bevor Sie sie hier öffnen");
    QTest::newRow("a program of this host")
        << QByteArray::number(QCoreApplication::applicationPid()) + "\nobolmeter\n" +
               QSysInfo::machineHostName().toUtf8() + '\n'
        << elsewhere;
    // A program may hold the lock before it has written its lines. The empty file is refused here
    // because it is held, while the same empty file is taken over when nothing holds it.
    QTest::newRow("a program that has written nothing yet") << QByteArray() << elsewhere;
    // The same bytes are taken over in the test above. Once the file is held, the host in the
    // third line changes only the message.
    QTest::newRow("a program of another host")
        << QByteArray("4242\nobolmeter\nanderer-rechner\n")
        << QStringLiteral("Die Zuzahlungen (data.obm) sind schon auf dem Rechner "
                          "„anderer-rechner“ geöffnet. Schließen Sie sie dort, bevor Sie sie "
                          "hier öffnen");
}

// While a running program holds the lock, the file is not opened, and the lock stays as it is.
void TestFileLock::refusesWhileAnotherHoldsIt() {
    QFETCH(QByteArray, holder);
    QFETCH(QString, refusal);
    const WorkingDirectory directory;
    directory.write(LockName, holder);
    // Declared after the file is written, since the file must exist to be opened, and kept until
    // the test ends, so the lock stays held during take().
    const HeldElsewhere held(directory.filePath(LockName));
    FileLock lock(Name);
    QCOMPARE(refusalOf(lock), refusal);
    QVERIFY(lock.refused());
    QCOMPARE(directory.read(LockName), holder);
}

void TestFileLock::namesWhatIsNoLock_data() {
    QTest::addColumn<LockInTheWay>("inTheWay");
    QTest::addColumn<QString>("refusal");
    // %1 stands for the lock's full path, which is known only once the test has its folder.
    const QString link = QStringLiteral(
        "%1 ist eine symbolische Verknüpfung und keine Sperrdatei des Programms. Ist die Datei "
        "data.obm in keinem anderen Fenster geöffnet, löschen Sie die Verknüpfung; danach lässt "
        "sie sich öffnen");
    QTest::newRow("a link to a file") << LockInTheWay::LinkToFile << link;
    QTest::newRow("a dangling link") << LockInTheWay::DanglingLink << link;
    QTest::newRow("a folder")
        << LockInTheWay::Folder
        << QStringLiteral("An der Stelle der Sperrdatei %1 steht ein Ordner. Benennen Sie ihn um "
                          "oder verschieben Sie ihn, damit sich die Datei data.obm öffnen lässt");
    QTest::newRow("a pipe") << LockInTheWay::Pipe
                            << QStringLiteral(
                                   "An der Stelle der Sperrdatei %1 steht keine "
                                   "gewöhnliche Datei. Entfernen Sie sie, damit sich die "
                                   "Datei data.obm öffnen lässt");
}

// Something that is no lock file of the program is named for what it is, never taken for a
// program that holds the file, and left alone.
void TestFileLock::namesWhatIsNoLock() {
    QFETCH(LockInTheWay, inTheWay);
    QFETCH(QString, refusal);
    const WorkingDirectory directory;
    const PlacedLockInTheWay placed(inTheWay, directory.filePath(LockName));
    QVERIFY(placed.placed());
    const QString notes = placed.linkedFile();
    const QByteArray lock = QFile::encodeName(directory.filePath(LockName));
    // lstat describes a link itself, where stat would follow it and fail on a dangling one.
    const struct stat before = [&] {
        struct stat status {};
        lstat(lock.constData(), &status);
        return status;
    }();

    FileLock fileLock(Name);
    // Opening a pipe for reading normally waits for a writer, so a lock that simply opened what it
    // finds could hang here.
    QCOMPARE(refusalOf(fileLock), refusal.arg(directory.filePath(LockName)));
    QVERIFY(fileLock.refused());
    struct stat after {};
    QCOMPARE(lstat(lock.constData(), &after), 0);
    // The same inode and mode show that the thing was neither replaced nor given other
    // permissions.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
    // Nothing may have been written through the link. The size is also 0 for a file that does not
    // exist, so the check suits the dangling link too.
    QCOMPARE(QFileInfo(notes).size(), 0);
}

void TestFileLock::locksInAWriteProtectedFolder_data() {
    QTest::addColumn<Leftover>("leftover");
    QTest::newRow("no lock") << Leftover::Nothing;
    QTest::newRow("a lock that nothing holds and that may be neither opened nor removed")
        << Leftover::AnotherUsersUnreadable;
}

// Where no lock can be made or taken over beside the file, it is made in the user's cache folder,
// named for the file itself: a second copy of the program is refused there as anywhere.
void TestFileLock::locksInAWriteProtectedFolder() {
    QFETCH(Leftover, leftover);
    const WorkingDirectory directory;
    const CacheFolder cache;
    directory.write(Name, "4\r\n5\r\n");
    place(leftover, directory);
    // Listed before anything is locked, so the last check can show that the folder gained and lost
    // nothing.
    const QStringList beside = entriesOf(directory.path());
    directory.writeProtect(QString());
    const Unprivileged unprivileged;
    // The optional lets the test release this lock halfway through with reset(); in_place builds
    // it there without a copy or move.
    std::optional<FileLock> first(std::in_place, Name);
    QCOMPARE(refusalOf(*first), QString());
    QCOMPARE(cache.copyNames().size(), 1);
    QCOMPARE(Umask::modeOf(cache.copies() + u'/' + cache.copyNames().first()), mode_t(0600));
    // Being refused shows that both locks arrive at the same name in the cache folder.
    FileLock second(Name);
    QCOMPARE(refusalOf(second),
             QStringLiteral("Die Zuzahlungen (data.obm) sind schon in einem anderen Fenster "
                            "geöffnet. Schließen Sie sie dort, bevor Sie sie hier öffnen"));
    first.reset();
    // The third gets the lock while the refused second still exists, so a refused lock holds
    // nothing.
    FileLock third(Name);
    QCOMPARE(refusalOf(third), QString());
    QCOMPARE(entriesOf(directory.path()), beside);
}

QTEST_GUILESS_MAIN(TestFileLock)
#include "tst_filelock.moc"
