#include "platform/core/AppError.h"
#include "platform/core/FileAccess.h"
#include "platform/core/TextFileReader.h"
#include "platform/core/TextFileWriter.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/Unprivileged.h"
#include "tests/support/WorkingDirectory.h"

#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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

QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

QStringList entriesOf(const WorkingDirectory& directory) {
    return entriesOf(directory.path());
}

QString errorOf(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const AppError& error) {
        return error.path().isEmpty() ? error.message() : error.message() + u'\n' + error.path();
    }
    return {};
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

struct stat statusOf(const QString& path) {
    struct stat status {};
    if (stat(QFile::encodeName(path).constData(), &status) != 0) {
        status.st_mode = 0;
    }
    return status;
}

const QString Name = QStringLiteral("data.obm");
const QString Backup = QStringLiteral("data.obm.bak");

// How a name is set up before a save: a plain file, or a link to a file in another folder.
enum class Setup { File, LinkElsewhere, LinkChainElsewhere, LinkElsewhereOnOtherFileSystem };

} // namespace

Q_DECLARE_METATYPE(Setup)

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
    void refusesFileAboveTheLimit();
    void refusesContentAboveTheLimitBeforeWriting();
    void refusesPipesAndDevicesUntouched();
    void readsWhatIsThereWhateverTheSizeSaid();
    void saveFollowsLinks_data();
    void saveFollowsLinks();
    void saveCreatesTheTargetOfADanglingLink();
    void keepsOwnerGroupAndMode();
    void rewritesInPlaceWhereOnlyTheFolderIsProtected();
    void removesLeftoverSiblingsOnly();
    void keepsTheOldFileAsBackup_data();
    void keepsTheOldFileAsBackup();
    void keepsAPipeByMovingItAside();
    void backupOfAFileRewrittenInPlaceIsACopy();
    void inputOutputMessages_data();
    void inputOutputMessages();
};

void TestTextFile::splitsLines_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<QByteArray>>("lines");

    using Lines = QList<QByteArray>;
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << Lines{"a", "b", "", ""};
    QTest::newRow("CR alone ends a line") << QByteArray("a\rb") << Lines{"a", "b", ""};
    QTest::newRow("LF alone is data") << QByteArray("a\nb\r\nc") << Lines{"a\nb", "c", ""};
    QTest::newRow("CR CR gives an empty line") << QByteArray("a\r\rb") << Lines{"a", "", "b"};
    QTest::newRow("only the first LF belongs to the end")
        << QByteArray("a\r\n\nb") << Lines{"a", "\nb", ""};
    QTest::newRow("0x1A ends the data") << QByteArray("a\r\nb\x1A\r\nc\r\n") << Lines{"a", "b", ""};
    QTest::newRow("0x1A at the start") << QByteArray("\x1A"
                                                     "a")
                                       << Lines{"", ""};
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
        QCOMPARE(reader.readLine(), expected);
    }
    QVERIFY(reader.atEnd());
}

void TestTextFile::readsIntegers_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QByteArray>("nextLine");

    QTest::newRow("two lines") << QByteArray("4\r\n5\r\nx\r\n") << 4 << 5 << QByteArray("x");
    QTest::newRow("blanks and empty lines before")
        << QByteArray("  \r\n\t 4\r\n\r\n 5 \r\nx") << 4 << 5 << QByteArray("x");
    QTest::newRow("negative and hex") << QByteArray("-5\r\n$10\r\n") << -5 << 16 << QByteArray();
    QTest::newRow("data ends before the counts") << QByteArray("  \r\n") << 0 << 0 << QByteArray();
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
    reader.readLine();
    QCOMPARE(reader.readInteger(), second);
    reader.readLine();
    QCOMPARE(reader.readLine(), nextLine);
}

void TestTextFile::rejectsNonNumericCount() {
    TextFileReader reader = TextFileReader::fromBytes("vier\r\n5\r\n");
    QCOMPARE(ioCodeOf([&] { reader.readInteger(); }), 106);
}

void TestTextFile::writesCrLfInCodePage1252() {
    const WorkingDirectory directory;
    TextFileWriter writer(QStringLiteral("out.txt"));
    writer.writeLine(QStringLiteral("Gebühr"));
    writer.writeLine(QString());
    writer.writeLine(QStringLiteral("12,50 €"));
    writer.commit();
    QCOMPARE(directory.read(QStringLiteral("out.txt")),
             QByteArray("Geb\xFChr\r\n\r\n12,50 \x80\r\n"));

    TextFileReader reader(QStringLiteral("out.txt"));
    QCOMPARE(reader.readTextLine(), QStringLiteral("Gebühr"));
    QCOMPARE(reader.readTextLine(), QString());
    QCOMPARE(reader.readTextLine(), QStringLiteral("12,50 €"));
}

void TestTextFile::replacesWholeFileKeepingItsPermissions() {
    const WorkingDirectory directory;
    directory.write(QStringLiteral("state.txt"), QByteArray(5000, 'o'));
    const QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QFile::setPermissions(directory.filePath(QStringLiteral("state.txt")), permissions);

    TextFileWriter writer(QStringLiteral("state.txt"));
    writer.writeLine(QStringLiteral("neu"));
    writer.commit();

    QCOMPARE(directory.read(QStringLiteral("state.txt")), QByteArray("neu\r\n"));
    const QFile::Permissions ownerGroupOther(0x7077);
    QCOMPARE(QFile::permissions(directory.filePath(QStringLiteral("state.txt"))) & ownerGroupOther,
             permissions);
    QCOMPARE(entriesOf(directory), QStringList{QStringLiteral("state.txt")});
}

void TestTextFile::reportsOperatingSystemErrors() {
    const WorkingDirectory directory;
    QDir(directory.path()).mkdir(QStringLiteral("folder"));

    QCOMPARE(ioCodeOf([] { TextFileReader(QStringLiteral("missing.txt")); }), 2);
    QCOMPARE(ioCodeOf([] { TextFileReader(QStringLiteral("missing/x.txt")); }), 2);
    QCOMPARE(ioCodeOf([] { TextFileWriter(QStringLiteral("missing/x.txt")).commit(); }), 2);
    QCOMPARE(ioCodeOf([] { TextFileWriter(QStringLiteral("folder")).commit(); }), 5);
    QCOMPARE(ioCodeOf([] { TextFileWriter(QString(300, u'n')).commit(); }), 3);
}

void TestTextFile::refusesWriteProtectedFileAndDirectory() {
    const WorkingDirectory directory;
    directory.write(QStringLiteral("protected.txt"), "alt\r\n");
    directory.writeProtect(QStringLiteral("protected.txt"));
    QDir(directory.path()).mkdir(QStringLiteral("locked"));
    directory.writeProtect(QStringLiteral("locked"));

    const Unprivileged unprivileged;
    QCOMPARE(ioCodeOf([] { TextFileReader(QStringLiteral("protected.txt")); }), 0);
    QCOMPARE(ioCodeOf([] { TextFileWriter(QStringLiteral("protected.txt")).commit(); }), 5);
    QCOMPARE(ioCodeOf([] { TextFileWriter(QStringLiteral("locked/new.txt")).commit(); }), 5);
    QCOMPARE(directory.read(QStringLiteral("protected.txt")), QByteArray("alt\r\n"));
    QCOMPARE(entriesOf(directory), QStringList{QStringLiteral("protected.txt")});
}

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
    const WorkingDirectory directory;
    QCOMPARE(mkfifo("pipe.obm", 0600), 0);
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), QStringLiteral("zero.obm")));
    for (const QString& name : {QStringLiteral("pipe.obm"), QStringLiteral("zero.obm")}) {
        QCOMPARE(FileAccess::kindOf(name), FileAccess::Kind::Other);
        QCOMPARE(errorOf([&] { TextFileReader reader(name); }),
                 name + QStringLiteral(" ist keine gewöhnliche Datei und wird nicht gelesen"));
        QCOMPARE(errorOf([&] { FileAccess::replace(name, "neu\r\n"); }),
                 name +
                     QStringLiteral(" ist keine gewöhnliche Datei und wird nicht "
                                    "überschrieben\n") +
                     directory.filePath(name));
    }
    QVERIFY(S_ISFIFO(statusOf(QStringLiteral("pipe.obm")).st_mode));
    QCOMPARE(QFile::symLinkTarget(QStringLiteral("zero.obm")), QStringLiteral("/dev/zero"));
    QCOMPARE(entriesOf(directory),
             (QStringList{QStringLiteral("pipe.obm"), QStringLiteral("zero.obm")}));
}

// The system gives the size of such a file as 0.
void TestTextFile::readsWhatIsThereWhateverTheSizeSaid() {
    const WorkingDirectory directory;
    QVERIFY(QFile::link(QStringLiteral("/proc/self/status"), Name));
    QCOMPARE(QFileInfo(Name).size(), 0);
    QVERIFY(FileAccess::readAll(Name).startsWith("Name:"));
}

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
    QTemporaryDir elsewhere(setup == Setup::LinkElsewhereOnOtherFileSystem
                                ? QStringLiteral("/dev/shm/obolmeter-XXXXXX")
                                : QDir::tempPath() + QStringLiteral("/obolmeter-XXXXXX"));
    QVERIFY(elsewhere.isValid());
    const QString target = elsewhere.filePath(QStringLiteral("ledger.obm"));
    writeFile(target, "alt\r\n");
    QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner));
    QString linkTo = target;
    if (setup == Setup::LinkChainElsewhere) {
        // Relative to the folder of the link, not to the current one.
        linkTo = elsewhere.filePath(QStringLiteral("second.obm"));
        QCOMPARE(symlink("ledger.obm", QFile::encodeName(linkTo).constData()), 0);
    }
    QVERIFY(QFile::link(linkTo, Name));

    FileAccess::replace(Name, "neu\r\n");
    QCOMPARE(readFile(target), QByteArray("neu\r\n"));
    QCOMPARE(QFile::symLinkTarget(Name), linkTo);
    QCOMPARE(statusOf(target).st_mode & 07777, mode_t(0600));
    QStringList expected{QStringLiteral("ledger.obm")};
    if (setup == Setup::LinkChainElsewhere) {
        expected.append(QStringLiteral("second.obm"));
    }
    QCOMPARE(entriesOf(elsewhere.path()), expected);
    QCOMPARE(entriesOf(directory), QStringList{Name});
}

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

    FileAccess::replace(Name, "neu\r\n");
    const struct stat status = statusOf(Name);
    QCOMPARE(status.st_uid, uid_t(65534));
    QCOMPARE(status.st_gid, gid_t(65534));
    QCOMPARE(status.st_mode & 07777, mode_t(0640));
    QCOMPARE(directory.read(Name), QByteArray("neu\r\n"));
}

// As the Part's "create, or empty it" would: the file itself is written, nothing beside it.
void TestTextFile::rewritesInPlaceWhereOnlyTheFolderIsProtected() {
    const WorkingDirectory directory;
    directory.write(Name, QByteArray(5000, 'o'));
    const ino_t inode = statusOf(Name).st_ino;
    directory.writeProtect(QString());

    const Unprivileged unprivileged;
    FileAccess::replace(Name, "neu\r\n");
    QCOMPARE(directory.read(Name), QByteArray("neu\r\n"));
    QCOMPARE(statusOf(Name).st_ino, inode);
    QCOMPARE(entriesOf(directory), QStringList{Name});

    // Where the old file must be kept first and cannot be, nothing is written.
    QCOMPARE(errorOf([&] {
                 FileAccess::replace(Name, "anders\r\n", FileAccess::OldFile::KeepAsBackup);
             }),
             QStringLiteral("Dateizugriff verweigert\n") + directory.filePath(Backup));
    QCOMPARE(directory.read(Name), QByteArray("neu\r\n"));
    QCOMPARE(entriesOf(directory), QStringList{Name});
}

// Only names of the sibling pattern, and only those no save is writing at the moment.
void TestTextFile::removesLeftoverSiblingsOnly() {
    const WorkingDirectory directory;
    directory.write(Name, "alt\r\n");
    const QStringList leftovers{QStringLiteral("data.obm.0badc0de"),
                                QStringLiteral("data.obm.12345678")};
    const QStringList others{
        QStringLiteral("data.obm.0BADC0DE"),  QStringLiteral("data.obm.1234567"),
        QStringLiteral("data.obm.123456789"), QStringLiteral("data.obm.bak"),
        QStringLiteral("data.obm.0badc0dx"),  QStringLiteral("berech.obm.0badc0de")};
    for (const QString& name : leftovers + others) {
        directory.write(name, "Rest");
    }
    const QString writing = QStringLiteral("data.obm.abcdef01");
    directory.write(writing, "halb");
    const int held = open(QFile::encodeName(writing).constData(), O_RDONLY);
    QVERIFY(held >= 0);
    QCOMPARE(flock(held, LOCK_EX), 0);

    FileAccess::replace(Name, "neu\r\n");
    close(held);
    QStringList expected = others + QStringList{Name, writing};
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
// copied, and replaces an older backup; a later save without keeping leaves it alone.
void TestTextFile::keepsTheOldFileAsBackup() {
    QFETCH(Setup, setup);
    const WorkingDirectory directory;
    QTemporaryDir elsewhere(setup == Setup::LinkElsewhereOnOtherFileSystem
                                ? QStringLiteral("/dev/shm/obolmeter-XXXXXX")
                                : QDir::tempPath() + QStringLiteral("/obolmeter-XXXXXX"));
    const QString file =
        setup == Setup::File ? directory.filePath(Name) : elsewhere.filePath(QStringLiteral("x"));
    writeFile(file, "alt\r\n");
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
    if (setup != Setup::File) {
        QVERIFY(QFile::link(file, Name));
    }
    directory.write(Backup, "ältere Sicherung");

    FileAccess::replace(Name, "neu\r\n", FileAccess::OldFile::KeepAsBackup);
    QCOMPARE(readFile(file), QByteArray("neu\r\n"));
    QCOMPARE(directory.read(Backup), QByteArray("alt\r\n"));
    QCOMPARE(statusOf(directory.filePath(Backup)).st_mode & 07777, mode_t(0600));
    FileAccess::replace(Name, "neuer\r\n");
    QCOMPARE(directory.read(Backup), QByteArray("alt\r\n"));
    QCOMPARE(readFile(file), QByteArray("neuer\r\n"));
    QCOMPARE(entriesOf(directory), (QStringList{Name, Backup}));
}

void TestTextFile::keepsAPipeByMovingItAside() {
    const WorkingDirectory directory;
    QCOMPARE(mkfifo("data.obm", 0600), 0);
    FileAccess::replace(Name, "neu\r\n", FileAccess::OldFile::KeepAsBackup);
    QVERIFY(S_ISFIFO(statusOf(Backup).st_mode));
    QVERIFY(S_ISREG(statusOf(Name).st_mode));
    QCOMPARE(directory.read(Name), QByteArray("neu\r\n"));
}

// A second link to a file that is then rewritten in place would change with it.
void TestTextFile::backupOfAFileRewrittenInPlaceIsACopy() {
    const WorkingDirectory directory;
    const QTemporaryDir locked;
    const QString file = locked.filePath(QStringLiteral("ledger.obm"));
    writeFile(file, "alt\r\n");
    QFile::setPermissions(file, QFile::permissions(file) | QFile::WriteOther);
    QFile::setPermissions(locked.path(),
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    const auto unlock = qScopeGuard([&] {
        QFile::setPermissions(locked.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    QVERIFY(QFile::link(file, Name));
    {
        const Unprivileged unprivileged;
        FileAccess::replace(Name, "neu\r\n", FileAccess::OldFile::KeepAsBackup);
    }
    QCOMPARE(readFile(file), QByteArray("neu\r\n"));
    QCOMPARE(directory.read(Backup), QByteArray("alt\r\n"));
    QVERIFY(statusOf(file).st_ino != statusOf(directory.filePath(Backup)).st_ino);
}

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

QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_textfile.moc"
