/*
 * Saves and loads ledger tables through SaveGridToFile and LoadGridFromFile and compares the
 * results with fixture files, hand-built bytes and expected cells. A ledger file is a line with
 * the column count, a line with the row count, then one scrambled line per cell, column after
 * column. A test makes a WorkingDirectory first, because the ledger name carries no path. Loads
 * are checked for the cells, the error text and how much of the file was taken in; refused or
 * interrupted saves are checked for leaving a complete earlier file in place.
 */
#include "ledger/CellScrambler.h"
#include "ledger/LedgerFile.h"
#include "platform/core/AppError.h"
#include "platform/core/CellTable.h"
#include "platform/core/Cp1252.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/LedgerRows.h"
#include "tests/support/TestSeed.h"
#include "tests/support/Unprivileged.h"
#include "tests/support/WorkingDirectory.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

#include <functional>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace LedgerFile;

namespace {

using LedgerRows::defaultRows;
using LedgerRows::header;
using LedgerRows::Rows;
using LedgerRows::tableOf;

const QString LedgerName = QStringLiteral("data.obm");

// The cells of the fixture filled.obm.
Rows filledRows() {
    // This purpose and the date 03.02.2004 each stand in rows 2 and 4, so the tests meet equal
    // cells at different places. The last cell in file order, column 3 of row 5, is empty.
    const QString gymnastics = QStringLiteral("Krankengymnastik Übungen");
    return {
        header(),
        {QStringLiteral("1."), QStringLiteral("12.01.2004"),
         QStringLiteral("Praxisgebühr Hausärztin"), QStringLiteral("10,00")},
        {QStringLiteral("2."), QStringLiteral("03.02.2004"), gymnastics, QStringLiteral("15,28")},
        {QStringLiteral("3."), QString(), QStringLiteral("Fußpflege, Öl & Salbe: 5 €"),
         QStringLiteral("5,00")},
        {QStringLiteral("4."), QStringLiteral("03.02.2004"), gymnastics, QString()},
        {QStringLiteral("5."), QString(), QString(), QString()}};
}

// Each row gets that many null strings. A null QString equals an empty one, so they match cells
// the file left empty or never reached.
Rows emptyRows(int columns, int rows) {
    return Rows(rows, QStringList(columns));
}

// Adds null strings at the right end of each row, which is how the grid looks when a load has set
// a larger column count and then failed.
Rows widened(Rows rows, int columns) {
    for (QStringList& row : rows) {
        row.resize(columns);
    }
    return rows;
}

// The counts are compared first, so a table of the wrong size is reported before its cells are
// looked at. A failing check returns from this helper only, and the calling test runs on. Expected
// texts are indexed by row, then column, while cell takes the column first.
void compareCells(const CellGrid& grid, const Rows& expected) {
    QCOMPARE(grid.rowCount(), expected.size());
    QCOMPARE(grid.columnCount(), expected.isEmpty() ? 0 : expected.first().size());
    for (int row = 0; row < expected.size(); ++row) {
        for (int column = 0; column < expected[row].size(); ++column) {
            QVERIFY2(grid.cell(column, row) == expected[row][column],
                     qPrintable(QStringLiteral("cell %1, %2: \"%3\", expected \"%4\"")
                                    .arg(column)
                                    .arg(row)
                                    .arg(grid.cell(column, row), expected[row][column])));
        }
    }
}

const FixtureFolder fixture(QStringLiteral("ledger"));

// A ledger file from its count lines and the texts of its cells in file order.
QByteArray ledgerBytes(const QByteArray& counts, const QStringList& cells) {
    // The counts come with their own line ends and are not checked against the cells, so a test
    // can build a file whose counts and cell lines disagree.
    QByteArray bytes = counts;
    for (const QString& cell : cells) {
        bytes += CryptString(Cp1252::encode(cell), true) + "\r\n";
    }
    return bytes;
}

// Columns form the outer loop: with 5 rows, the cell in column 2, row 0 gets index 2 * 5 + 0 = 10.
// There must be at least one row, because the column count is taken from the first.
QStringList inFileOrder(const Rows& rows) {
    QStringList cells;
    for (qsizetype column = 0; column < rows.first().size(); ++column) {
        for (const QStringList& row : rows) {
            cells.append(row[column]);
        }
    }
    return cells;
}

// The lines of a file that ends with a line end.
QList<QByteArray> linesOf(QByteArray bytes) {
    // Without a final line end the result is a single marker line, so the callers' checks of line
    // count and content fail instead of hiding the cut.
    if (!bytes.endsWith("\r\n")) {
        return {"<no line end at the end>"};
    }
    // Dropping the last line end first avoids an extra empty line at the end, while empty cells
    // keep theirs.
    bytes.chop(2);
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype end; (end = bytes.indexOf("\r\n", start)) >= 0; start = end + 2) {
        lines.append(bytes.sliced(start, end - start));
    }
    lines.append(bytes.sliced(start));
    return lines;
}

// An empty result means that no AppError came, or one without a message. Exceptions of other types
// pass through to the test.
QString errorOf(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const AppError& error) {
        return error.message();
    }
    return {};
}

// Hidden and system entries are listed too, so a leftover temporary file would show up. Folders
// are left out, which is why the test with a folder named like the ledger expects an empty list.
QStringList entriesOf(const WorkingDirectory& directory) {
    return QDir(directory.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

const QString InvalidNumber = QStringLiteral("Ungültige numerische Eingabe");
const QString AccessDenied = QStringLiteral("Dateizugriff verweigert");

QString tooLarge(int columns, int rows) {
    return QStringLiteral("Die Datei verlangt eine zu große Tabelle: %1 Spalten und %2 Zeilen, "
                          "möglich sind höchstens 2000000 Zellen")
        .arg(columns)
        .arg(rows);
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// one named without it. The names of such a pair have to keep matching, or the test runs without
// its data.
class TestLedgerFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void savesDefaultLedgerAsFixture();
    void loadsFixtureAndSavesItBack();
    void roundTrips_data();
    void roundTrips();
    void storesEveryCellAsOneLineOfItsLength();
    void readsUnusualFiles_data();
    void readsUnusualFiles();
    void boundsTheTable();
    void keepsBytesOfLoadedLines_data();
    void keepsBytesOfLoadedLines();
    void handEditedLineLoadsAsOtherText();
    void missingFileLeavesGrid_data();
    void missingFileLeavesGrid();
    void unreadableFileLeavesGrid();
    void refusedSaveKeepsOldFile_data();
    void refusedSaveKeepsOldFile();
    void saveFailingHalfWayKeepsOldFile();
    void refusesCellThatWouldSplitTheFile_data();
    void refusesCellThatWouldSplitTheFile();
    void refusesLedgerAboveTheSizeBound();
    void killedSaveLeavesACompleteVersion();
};

void TestLedgerFile::savesDefaultLedgerAsFixture() {
    const WorkingDirectory directory;
    SaveGridToFile(tableOf(defaultRows()), LedgerName);

    const QByteArray bytes = directory.read(LedgerName);
    const QList<QByteArray> lines = linesOf(bytes);
    // 4 columns times 5 rows make 20 cell lines, and the two count lines bring the total to 22.
    QCOMPARE(lines.size(), 22);
    QCOMPARE(lines[0], QByteArray("4"));
    QCOMPARE(lines[1], QByteArray("5"));
    QCOMPARE(bytes, fixture(QStringLiteral("default.obm")));
    QCOMPARE(entriesOf(directory), QStringList{LedgerName});
}

void TestLedgerFile::loadsFixtureAndSavesItBack() {
    const WorkingDirectory directory;
    directory.write(LedgerName, fixture(QStringLiteral("filled.obm")));

    // Starting from the default cells shows whether the load leaves old texts behind. The fixture
    // has 6 rows against 5 here, so the table also has to grow.
    CellTable grid = tableOf(defaultRows());
    LoadGridFromFile(grid, LedgerName);
    compareCells(grid, filledRows());

    // The copy is compared with the fixture, which ties both directions to the stored format and
    // not just to each other.
    SaveGridToFile(grid, QStringLiteral("copy.obm"));
    QCOMPARE(directory.read(QStringLiteral("copy.obm")), fixture(QStringLiteral("filled.obm")));
}

void TestLedgerFile::roundTrips_data() {
    QTest::addColumn<Rows>("rows");

    QByteArray printable;
    // The counter is an int, since an 8-bit type could not get past 0xFF to end the loop. Control
    // characters below 0x20 are left out because some of them scramble to a line end, which a save
    // refuses.
    for (int byte = 0x20; byte <= 0xFF; ++byte) {
        printable.append(char(byte));
    }
    QTest::newRow("umlauts and euro")
        << Rows{header(),
                {QStringLiteral("1."), QStringLiteral("€"), QStringLiteral("äöüß"),
                 QStringLiteral("ÄÖÜ 12,50 €")}};
    QTest::newRow("filled ledger") << filledRows();
    // Six columns and two rows against the default four and five: the load has to widen and
    // shorten the table at once.
    QTest::newRow("more columns than the ledger") << Rows{
        {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
         QStringLiteral("e"), QStringLiteral("f")},
        {QStringLiteral("g"), QString(), QString(), QString(), QString(), QStringLiteral("h")}};
    QTest::newRow("every printable byte, blanks, long text")
        << Rows{{Cp1252::decode(printable), QStringLiteral("   ")},
                {QString(100000, u'ß'), QStringLiteral(" Zahnarzt ")}};
}

void TestLedgerFile::roundTrips() {
    QFETCH(Rows, rows);

    const WorkingDirectory directory;
    SaveGridToFile(tableOf(rows), LedgerName);
    CellTable grid = tableOf(defaultRows());
    LoadGridFromFile(grid, LedgerName);
    compareCells(grid, rows);
}

void TestLedgerFile::storesEveryCellAsOneLineOfItsLength() {
    const WorkingDirectory directory;
    const Rows rows = filledRows();
    SaveGridToFile(tableOf(rows), LedgerName);
    const QList<QByteArray> lines = linesOf(directory.read(LedgerName));
    const QStringList cells = inFileOrder(rows);
    QCOMPARE(lines.size(), 2 + cells.size());

    for (int i = 0; i < cells.size(); ++i) {
        const QByteArray& line = lines[2 + i];
        // Cp1252 gives one byte per character and scrambling keeps the length, so the characters
        // of a cell count the bytes of its line, 0 for an empty cell.
        QCOMPARE(line.size(), cells[i].size());
        for (int j = 0; j < cells.size(); ++j) {
            // Two lines are equal exactly when their cells are. The same text therefore gives the
            // same line wherever it stands, and different texts give different lines.
            QVERIFY2((line == lines[2 + j]) == (cells[i] == cells[j]),
                     qPrintable(QStringLiteral("\"%1\" and \"%2\"").arg(cells[i], cells[j])));
        }
    }
}

void TestLedgerFile::readsUnusualFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Rows>("expected");
    QTest::addColumn<QString>("error");
    // How much of the file the load took in, when it does not fail.
    QTest::addColumn<FileRead>("read");

    const QStringList letters{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                              QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("f")};
    const QStringList defaultCells = inFileOrder(defaultRows());
    const QByteArray defaultFile = ledgerBytes("4\r\n5\r\n", defaultCells);
    // The first 10 cells in file order are columns 0 and 1 with 5 rows each, so whatever is
    // appended here starts at the header cell of column 2.
    const QByteArray twoColumns = ledgerBytes("4\r\n5\r\n", defaultCells.mid(0, 10));
    const QByteArray purpose = CryptString(Cp1252::encode(QStringLiteral("Zuzahlung für")), true);
    // The first six scrambled bytes of the purpose read back as its first six characters,
    // "Zuzahl", and the cells after the cut come out empty.
    Rows cutPurpose = defaultRows();
    cutPurpose[0][2] = QStringLiteral("Zuzahl");
    cutPurpose[0][3] = QString();
    Rows twoColumnsOnly = defaultRows();
    twoColumnsOnly[0][2] = twoColumnsOnly[0][3] = QString();

    const FileRead whole = FileRead::Whole;
    const FileRead partial = FileRead::Partial;
    const FileRead failed = FileRead::Absent; // not looked at: the load throws
    QTest::newRow("only the counts 4 and 3")
        << QByteArray("4\r\n3\r\n") << emptyRows(4, 3) << QString() << partial;
    // 24 zero bytes are 12 pairs, each turned into a line end: 12 empty lines for 4 * 3 cells.
    // With them the same table counts as read whole.
    QTest::newRow("the counts 4 and 3 with their empty cells")
        << QByteArray("4\r\n3\r\n") + QByteArray(24, '\0').replace(QByteArray(2, '\0'), "\r\n")
        << emptyRows(4, 3) << QString() << whole;
    // mid(6) drops the two count lines of 3 bytes each, so the cells follow the new counts.
    QTest::newRow("letters in the first line") << QByteArray("vier\r\n5\r\n") + defaultFile.mid(6)
                                               << defaultRows() << InvalidNumber << failed;
    // The column count takes effect before the row count is read, so the failure leaves the table
    // 6 columns wide with its old rows and texts.
    QTest::newRow("letters in the second line sets the column count")
        << QByteArray("6\r\nf\xFCnf\r\n") << widened(defaultRows(), 6) << InvalidNumber << failed;
    // 4294967296 is 2 to the power of 32. It is refused as a number; cut to 32 bits it would be 0,
    // which keeps the layout without an error, as the next row shows.
    QTest::newRow("count beyond 32 bits")
        << QByteArray("4294967296\r\n5\r\n") << defaultRows() << InvalidNumber << failed;
    QTest::newRow("counts 0 keep the layout")
        << QByteArray("0\r\n0\r\n") << defaultRows() << QString() << partial;
    // One column and one row are asked for, but the table ends up 2 by 2: "a" fills the first cell
    // and the other three stay empty. The five letters left over make the read partial.
    QTest::newRow("counts 1 read one cell")
        << ledgerBytes("1\r\n1\r\n", letters)
        << Rows{{letters[0], QString()}, {QString(), QString()}} << QString() << partial;
    QTest::newRow("row count 1 reads the header row, the data row stays empty")
        << ledgerBytes("4\r\n1\r\n", header()) << Rows{header(), QStringList(4)} << QString()
        << partial;
    QTest::newRow("negative column count keeps the layout")
        << ledgerBytes("-5\r\n3\r\n", letters) << defaultRows() << QString() << partial;
    // The dollar sign marks a hexadecimal number. FFFFFFFB as a signed 32-bit value is -5, and the
    // outcome is that of a negative decimal count.
    QTest::newRow("hex-negative row count keeps the layout")
        << ledgerBytes("4\r\n$FFFFFFFB\r\n", letters) << defaultRows() << QString() << partial;
    QTest::newRow("huge row count sets the column count")
        << QByteArray("6\r\n2147483647\r\n") << widened(defaultRows(), 6) << tooLarge(6, 2147483647)
        << failed;
    QTest::newRow("huge column count sets nothing")
        << QByteArray("2147483647\r\n5\r\n") << defaultRows() << tooLarge(2147483647, 5) << failed;
    QTest::newRow("empty file keeps the layout")
        << QByteArray() << defaultRows() << QString() << partial;
    QTest::newRow("line ends of LF alone keep the layout")
        << QByteArray(defaultFile).replace("\r\n", "\n") << defaultRows() << QString() << partial;
    // The digit before the end of the file still counts as a row count of 1, and the table gets 2
    // rows as with a complete count line.
    QTest::newRow("ends in the middle of a count")
        << QByteArray("4\r\n1") << emptyRows(4, 2) << QString() << partial;
    QTest::newRow("ends in the middle of a cell")
        << twoColumns + purpose.left(6) << cutPurpose << QString() << partial;
    // In file order a and b fill column 0, c and d column 1, so the first row is a, c. All the
    // text is there; the missing line end alone makes the read partial.
    QTest::newRow("the last cell line without its line end")
        << ledgerBytes("2\r\n2\r\n", letters.mid(0, 4)).chopped(2)
        << Rows{{letters[0], letters[2]}, {letters[1], letters[3]}} << QString() << partial;
    // The last cell is empty, so dropping two bytes removes its whole line. The cells come out the
    // same, and just the result tells the difference.
    QTest::newRow("one cell line short of the counts")
        << defaultFile.chopped(2) << defaultRows() << QString() << partial;
    // 0x1A ends the text like the end of the file: nothing behind it is read, and columns 2 and 3
    // come out empty.
    QTest::newRow("0x1A between cells") << twoColumns + "\x1A" + defaultFile.mid(twoColumns.size())
                                        << twoColumnsOnly << QString() << partial;
    QTest::newRow("0x1A inside a cell")
        << twoColumns + purpose.left(6) + "\x1A" + purpose.mid(6) + "\r\n"
        << cutPurpose << QString() << partial;
    QTest::newRow("0x1A as the last byte")
        << defaultFile + "\x1A" << defaultRows() << QString() << whole;
    QTest::newRow("lines after the last cell")
        << defaultFile + "4\r\n\r\nRest ohne Zeilenende" << defaultRows() << QString() << partial;
    QTest::newRow("an empty line after the last cell") << defaultFile + "\r\n"
                                                       << defaultRows() << QString() << partial;
    // Blanks and line ends before a count are skipped, and the rest of its line is passed over.
    // Words there make the read partial, while blanks in their place, as in the next row, do not.
    QTest::newRow("words after the counts, blank lines between")
        << QByteArray("4 Spalten\r\n\r\n \t5 Zeilen\r\n") + defaultFile.mid(6) << defaultRows()
        << QString() << partial;
    QTest::newRow("blanks after the counts, blank lines between")
        << QByteArray("4 \r\n\r\n \t5\t\r\n") + defaultFile.mid(6) << defaultRows() << QString()
        << whole;
    // CR ends a line even without a LF after it. LF alone does not, as the row with LF line ends
    // shows.
    QTest::newRow("lines end with CR alone")
        << QByteArray(defaultFile).replace("\r\n", "\r") << defaultRows() << QString() << whole;
}

void TestLedgerFile::readsUnusualFiles() {
    QFETCH(QByteArray, bytes);
    QFETCH(Rows, expected);
    QFETCH(QString, error);
    QFETCH(FileRead, read);

    const WorkingDirectory directory;
    directory.write(LedgerName, bytes);
    CellTable grid = tableOf(defaultRows());
    // Stays Absent when the load throws before the assignment, which is why the rows with an error
    // expect that value.
    FileRead result = FileRead::Absent;
    QCOMPARE(errorOf([&] { result = LoadGridFromFile(grid, LedgerName); }), error);
    QCOMPARE(result, read);
    compareCells(grid, expected);
}

void TestLedgerFile::boundsTheTable() {
    const WorkingDirectory directory;
    // 1000 * 2000 is exactly the bound of 2000000 cells. One cell line is enough, as cells beyond
    // the end of the file are empty.
    directory.write(LedgerName, ledgerBytes("1000\r\n2000\r\n", {QStringLiteral("oben")}));
    CellTable grid = tableOf(defaultRows());
    QCOMPARE(errorOf([&] { LoadGridFromFile(grid, LedgerName); }), QString());
    QCOMPARE(grid.columnCount(), 1000);
    QCOMPARE(grid.rowCount(), 2000);
    QCOMPARE(grid.cell(0, 0), QStringLiteral("oben"));
    QCOMPARE(grid.cell(0, 1), QString());

    // One more row makes 2001000 cells. The columns are already set when this is refused, so the
    // old texts remain in a table 1000 columns wide.
    directory.write(LedgerName, "1000\r\n2001\r\n");
    grid = tableOf(defaultRows());
    QCOMPARE(errorOf([&] { LoadGridFromFile(grid, LedgerName); }), tooLarge(1000, 2001));
    compareCells(grid, widened(defaultRows(), 1000));
}

void TestLedgerFile::keepsBytesOfLoadedLines_data() {
    QTest::addColumn<QByteArray>("line");

    QByteArray allButLineEnds;
    for (int byte = 0; byte < 256; ++byte) {
        // CR would end the line and 0x1A the text. LF stays in, so 254 byte values stand in one
        // line.
        if (byte != '\r' && byte != 0x1A) {
            allButLineEnds.append(char(byte));
        }
    }
    QTest::newRow("LF inside") << QByteArray("Zahn\narzt");
    QTest::newRow("LF at both ends") << QByteArray("\nx\n");
    // The literal is split so that the digits after the NUL are not taken into the octal escape.
    // The length 5 is given because the array would otherwise stop at the NUL.
    QTest::newRow("NUL inside") << QByteArray("10\0"
                                              "00",
                                              5);
    QTest::newRow("every byte but CR and 0x1A") << allButLineEnds;
}

// Whatever a line holds comes back byte for byte: the cell gets one character per byte and the
// next save writes the same line again.
void TestLedgerFile::keepsBytesOfLoadedLines() {
    QFETCH(QByteArray, line);

    const WorkingDirectory directory;
    // Column 0 holds the line and "b", column 1 the line again and an empty cell. The same bytes
    // thus stand in both columns of row 0 and have to give the same text.
    const QByteArray bytes = "2\r\n2\r\n" + line + "\r\nb\r\n" + line + "\r\n\r\n";
    directory.write(LedgerName, bytes);
    CellTable grid;
    LoadGridFromFile(grid, LedgerName);
    QCOMPARE(grid.cell(0, 0).size(), line.size());
    QCOMPARE(grid.cell(1, 0), grid.cell(0, 0));

    SaveGridToFile(grid, LedgerName);
    QCOMPARE(directory.read(LedgerName), bytes);
}

void TestLedgerFile::handEditedLineLoadsAsOtherText() {
    const WorkingDirectory directory;
    QByteArray bytes = fixture(QStringLiteral("default.obm"));
    // Scrambling the header text gives the bytes to look for. The check that follows matters,
    // because a result of -1 would put the edit at the start of the file, into the column count.
    const qsizetype datum = bytes.indexOf(CryptString("Datum", true));
    QVERIFY(datum > 0);
    bytes[datum + 1] = 'X';
    directory.write(LedgerName, bytes);

    CellTable grid = tableOf(defaultRows());
    QCOMPARE(errorOf([&] { LoadGridFromFile(grid, LedgerName); }), QString());
    QCOMPARE(grid.cell(1, 0).size(), 5);
    QVERIFY(grid.cell(1, 0) != QStringLiteral("Datum"));
    // The text as loaded goes into the expectation, so the comparison shows that the edit reached
    // no other cell.
    Rows expected = defaultRows();
    expected[0][1] = grid.cell(1, 0);
    compareCells(grid, expected);
}

void TestLedgerFile::missingFileLeavesGrid_data() {
    QTest::addColumn<bool>("directoryOfThatName");
    QTest::newRow("no file") << false;
    QTest::newRow("a directory of that name") << true;
}

void TestLedgerFile::missingFileLeavesGrid() {
    QFETCH(bool, directoryOfThatName);

    const WorkingDirectory directory;
    if (directoryOfThatName) {
        QDir(directory.path()).mkdir(LedgerName);
    }
    CellTable grid = tableOf(defaultRows());
    QCOMPARE(errorOf([&] { LoadGridFromFile(grid, LedgerName); }), QString());
    compareCells(grid, defaultRows());
    QCOMPARE(entriesOf(directory), QStringList());
}

void TestLedgerFile::unreadableFileLeavesGrid() {
    const WorkingDirectory directory;
    directory.write(LedgerName, fixture(QStringLiteral("filled.obm")));
    QFile::setPermissions(directory.filePath(LedgerName), QFile::WriteOwner);

    // Permission bits do not stop root, so the load is made under this guard, which is set up
    // after the file has been prepared.
    const Unprivileged unprivileged;
    CellTable grid = tableOf(defaultRows());
    QCOMPARE(errorOf([&] { LoadGridFromFile(grid, LedgerName); }), AccessDenied);
    compareCells(grid, defaultRows());
}

void TestLedgerFile::refusedSaveKeepsOldFile_data() {
    QTest::addColumn<bool>("protectDirectory");
    QTest::newRow("write-protected file") << false;
    QTest::newRow("write-protected file in a write-protected folder") << true;
}

void TestLedgerFile::refusedSaveKeepsOldFile() {
    QFETCH(bool, protectDirectory);

    const WorkingDirectory directory;
    const QByteArray old = fixture(QStringLiteral("filled.obm"));
    directory.write(LedgerName, old);
    directory.writeProtect(LedgerName);
    if (protectDirectory) {
        directory.writeProtect(QString());
    }

    const Unprivileged unprivileged;
    CellTable grid = tableOf(defaultRows());
    LoadGridFromFile(grid, LedgerName);
    compareCells(grid, filledRows());
    // This cell is empty in the fixture. The edit makes the table differ from the file, so a save
    // that went through after all would be seen.
    grid.setCell(2, 5, QStringLiteral("Zahnersatz"));
    QCOMPARE(errorOf([&] { SaveGridToFile(grid, LedgerName); }), AccessDenied);
    QCOMPARE(directory.read(LedgerName), old);
    QCOMPARE(entriesOf(directory), QStringList{LedgerName});
    QCOMPARE(grid.cell(2, 5), QStringLiteral("Zahnersatz"));
}

void TestLedgerFile::saveFailingHalfWayKeepsOldFile() {
#ifdef Q_OS_UNIX
    const WorkingDirectory directory;
    const QByteArray old = fixture(QStringLiteral("filled.obm"));
    directory.write(LedgerName, old);
    Rows rows = filledRows();
    rows.resize(1000, filledRows()[1]);

    QString error;
    {
        // The limit is the size of the old file and the new ledger has 1000 rows, so writing
        // breaks off partway. The block ends the limit before the checks.
        const FileSizeLimit limit(old.size());
        error = errorOf([&] { SaveGridToFile(tableOf(rows), LedgerName); });
    }
    QCOMPARE(error, QStringLiteral("Zu wenig Speicherplatz"));
    QCOMPARE(directory.read(LedgerName), old);
    QCOMPARE(entriesOf(directory), QStringList{LedgerName});
#else
    QSKIP("needs a per-process file size limit");
#endif
}

void TestLedgerFile::refusesCellThatWouldSplitTheFile_data() {
    QTest::addColumn<char>("scrambledByte");
    QTest::newRow("CR") << '\r';
    QTest::newRow("0x1A") << '\x1A';
}

// Only a control character can do it; the first key byte tells which one.
void TestLedgerFile::refusesCellThatWouldSplitTheFile() {
    QFETCH(char, scrambledByte);

    const WorkingDirectory directory;
    const QByteArray old = fixture(QStringLiteral("default.obm"));
    directory.write(LedgerName, old);
    // A scrambled byte is the exclusive or of text and key, so a zero byte comes out as the key
    // byte itself.
    const char firstKeyByte = CryptString(QByteArray(1, '\0'), true)[0];
    CellTable grid = tableOf(defaultRows());
    // Applying the key twice cancels it, so this first character is scrambled to CR or 0x1A. A
    // load would take that for the end of the line or of the text in the middle of the cell.
    grid.setCell(2, 4, QChar(char16_t(scrambledByte ^ firstKeyByte)) + QStringLiteral("Rezept"));

    // The message counts columns from 1, so index 2 is Spalte 3. The row is the index 4 itself,
    // since the header is row 0.
    QCOMPARE(errorOf([&] { SaveGridToFile(grid, LedgerName); }),
             QStringLiteral("Die Zelle in Spalte 3, Zeile 4 enthält ein Steuerzeichen und kann "
                            "nicht gespeichert werden"));
    QCOMPARE(directory.read(LedgerName), old);
}

// Cells sharing one long text take little memory, but the file would hold each of them.
void TestLedgerFile::refusesLedgerAboveTheSizeBound() {
    const WorkingDirectory directory;
    const QByteArray old = fixture(QStringLiteral("filled.obm"));
    directory.write(LedgerName, old);
    const QString longText(1'000'000, u'x');
    // 70 rows of 4 cells are 280 cells of 1000000 characters, 280000000 bytes before counts and
    // line ends. The check of the message therefore compares just the leading digits.
    CellTable grid(4, 70);
    for (int row = 0; row < grid.rowCount(); ++row) {
        grid.setRowTexts(row, QStringList(4, longText));
    }

    const QString error = errorOf([&] { SaveGridToFile(grid, LedgerName); });
    QVERIFY2(error.startsWith(QStringLiteral("Die Datei wäre mit 280000")) &&
                 error.contains(QStringLiteral("zu groß")),
             qPrintable(error));
    QCOMPARE(directory.read(LedgerName), old);
    QCOMPARE(entriesOf(directory), QStringList{LedgerName});
}

// A save killed at any moment leaves the file as one of the versions saved whole, never a mix or
// a part of one; the sibling it was writing was private to the user all along, and the next save
// removes it.
void TestLedgerFile::killedSaveLeavesACompleteVersion() {
#ifdef Q_OS_UNIX
    const WorkingDirectory directory;
    Rows first{header()};
    Rows second{header()};
    // So many rows make a save last long enough for a kill to fall inside it. The tables differ in
    // each data row, so a mixture can be told from both.
    for (int row = 1; row <= 20000; ++row) {
        const QString number = QStringLiteral("%1.").arg(row);
        first.append({number, QStringLiteral("12.01.2004"), QStringLiteral("Praxisgebühr"),
                      QStringLiteral("10,00")});
        second.append({number, QStringLiteral("03.02.2004"), QStringLiteral("Zahnärztin"),
                       QStringLiteral("%1,00").arg(row)});
    }
    const CellTable firstTable = tableOf(first);
    const CellTable secondTable = tableOf(second);
    SaveGridToFile(secondTable, LedgerName);
    const QByteArray secondBytes = directory.read(LedgerName);
    SaveGridToFile(firstTable, LedgerName);
    const QByteArray firstBytes = directory.read(LedgerName);
    const QString file = directory.filePath(LedgerName);
    const QFile::Permissions privateMode = QFile::ReadOwner | QFile::WriteOwner;
    QVERIFY(QFile::setPermissions(file, privateMode));
    // QFile::permissions also reports the rights of the current user, in the bits 0x0700. This
    // mask leaves them out and keeps owner, group and other.
    const QFile::Permissions ownerGroupOther(0x7077);

    // Every other kill falls at a random moment from before the first write to after the second
    // save, the others just after a sibling appeared, in the middle of writing it.
    QElapsedTimer clock;
    clock.start();
    SaveGridToFile(firstTable, LedgerName);
    // At least 1000 microseconds, so that the random range below is never empty: it then runs from
    // 250 to 1999.
    const int saveMicroseconds = int(qMax<qint64>(clock.nsecsElapsed() / 1000, 1000));
    QRandomGenerator random(TestSeed::take());
    int interrupted = 0;
    int rounds = 0;
    clock.restart();
    while (rounds < 10 || clock.elapsed() < 1000) {
        ++rounds;
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            for (int save = 0;; ++save) {
                try {
                    SaveGridToFile(save % 2 ? firstTable : secondTable, LedgerName);
                } catch (...) {
                    // _exit skips destructors and exit handlers, which in the forked copy would
                    // act on things the parent still uses, such as the working directory. Ending
                    // this way fails the WIFSIGNALED check.
                    _exit(1);
                }
            }
        }
        if (rounds % 2) {
            QThread::usleep(random.bounded(saveMicroseconds / 4, saveMicroseconds * 2));
        } else {
            QElapsedTimer waited;
            waited.start();
            // A second entry in the folder is the sibling of a save under way. After 5 seconds the
            // wait gives up, so a save without a sibling cannot hang the test.
            while (entriesOf(directory).size() < 2 && waited.elapsed() < 5000) {
            }
            QThread::usleep(random.bounded(500));
        }
        kill(child, SIGKILL);
        int status = 0;
        // Once the child is reaped it can write no more, so the file read below no longer changes.
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY2(WIFSIGNALED(status), "the saving child ended by itself");

        const QByteArray left = directory.read(LedgerName);
        QVERIFY2(left == firstBytes || left == secondBytes,
                 qPrintable(QStringLiteral("round %1: %2 bytes of neither version")
                                .arg(rounds)
                                .arg(left.size())));
        QCOMPARE(QFile::permissions(file) & ownerGroupOther, privateMode);
        for (const QString& entry : entriesOf(directory)) {
            if (entry != LedgerName) {
                ++interrupted;
                QCOMPARE(QFile::permissions(directory.filePath(entry)) & ownerGroupOther,
                         privateMode);
            }
        }
        // Puts the first version back, so the next child, which begins with the second, again has
        // something to change.
        SaveGridToFile(firstTable, LedgerName);
        QCOMPARE(entriesOf(directory), QStringList{LedgerName});
        QCOMPARE(directory.read(LedgerName), firstBytes);
    }
    qInfo("%d kills, %d of them in the middle of writing a sibling", rounds, interrupted);
    // Without such a hit the rounds would have shown nothing about interrupted saves, so the test
    // fails instead of passing idly.
    QVERIFY2(interrupted > 0, "no kill fell in the middle of a save");
#else
    QSKIP("needs fork and kill");
#endif
}

QTEST_GUILESS_MAIN(TestLedgerFile)
#include "tst_ledgerfile.moc"
