#include "platform/core/AppError.h"
#include "platform/core/FileAccess.h"
#include "platform/core/TextFileReader.h"
#include "platform/core/TextFileWriter.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/Unprivileged.h"
#include "tests/support/WorkingDirectory.h"

#include <QDir>
#include <QTest>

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

QStringList entriesOf(const WorkingDirectory& directory) {
    return QDir(directory.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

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
