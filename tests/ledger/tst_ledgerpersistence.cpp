/*
 * Tests the ledger dialog from the user's side: a case puts bytes, folders, links or locks where
 * data.obm belongs, opens the dialog there, types or presses buttons, closes it, and then compares
 * the disk and the recorded messages with what is expected. Opening takes the lock and reads the
 * file, and closing saves and gives the lock up, so most cases are a chain of opening, changing,
 * closing and opening again. The current directory is the link between test and dialog and has to
 * be set up first. Expected contents come from fixtures or from LedgerFile itself through small
 * helpers. Guards for privileges, umask and file size span just the steps they are meant for, and
 * their scopes are part of each test.
 */
#include "app/Start.h"
#include "calculator/CalculatorStateFile.h"
#include "controls/StringGrid.h"
#include "ledger/LedgerFile.h"
#include "ledger/liste.h"
#include "platform/core/CellTable.h"
#include "platform/core/TextFileWriter.h"
#include "tests/support/CacheFolder.h"
#include "tests/support/CalculatorView.h"
#include "tests/support/FileDescription.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/GuiTest.h"
#include "tests/support/HostileFile.h"
#include "tests/support/InterruptedSave.h"
#include "tests/support/LedgerRows.h"
#include "tests/support/LockInTheWay.h"
#include "tests/support/RecordingMessageDialogs.h"
#include "tests/support/Umask.h"
#include "tests/support/Unprivileged.h"
#include "tests/support/WorkingDirectory.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Called with a file name, it gives that file's bytes, used both as a ledger to start from and as
// the exact result of a save.
const FixtureFolder fixture(QStringLiteral("ledger"));

// The ledger dialog as the start dialog opens it, in the current directory.
class OpenLedger {
public:
    // The children are looked up by object name and belong to the dialog, so both pointers end
    // with it. A refused ledger is constructed in the same way; a test has to ask
    // dialog.ledgerRefused() to tell the difference.
    OpenLedger() {
        dialog.show();
        grid = dialog.findChild<StringGrid*>(QStringLiteral("DataGrid"));
        total = dialog.findChild<QLabel*>(QStringLiteral("lblAllPrices"));
    }

    // The column comes before the row here, while Rows is indexed by row first: typeInto(2, 1,
    // ...) ends up in rows[1][2]. Selecting everything makes the typed text replace the old
    // content. The current cell is not left afterwards, so a test that closes right after typing
    // also checks that the last entry reaches the file.
    void typeInto(int column, int row, const QString& text) {
        grid->setCurrentCell(column, row);
        grid->cellEditor()->selectAll();
        GuiTest::typeText(grid->cellEditor(), text);
    }

    // It is given no path and works on data.obm in the current directory. A test therefore
    // declares its WorkingDirectory before the OpenLedger, which also means that the dialog is
    // destroyed while the directory still exists.
    TListDlg dialog;
    StringGrid* grid = nullptr;
    // Shows the sum of the fee column, column 3: fees of 10 and 2,5 give "12,50 €".
    QLabel* total = nullptr;
};

using LedgerRows::defaultRows;
using LedgerRows::header;
using LedgerRows::Rows;
using LedgerRows::rowsOf;

// A bare name: it serves the WorkingDirectory calls, and LedgerFile::LoadGridFromFile can take it
// as it is because the test's directory is the current one.
const QString LedgerName = QStringLiteral("data.obm");
const QString BackupName = QStringLiteral("data.obm.bak");

// What the ledger reads from those bytes.
Rows rowsOfFile(const QByteArray& bytes) {
    // Uses the ledger's own reading code, so an error made alike in reading and writing would not
    // show here. The comparisons with fixture bytes are what pins the format itself.
    CellTable table;
    TextFileReader reader = TextFileReader::fromBytes(bytes);
    LedgerFile::loadGridFromReader(table, reader);
    return rowsOf(table);
}

// What the ledger writes for those cells.
QByteArray ledgerBytes(const Rows& rows) {
    // The name only satisfies the constructor; the result is taken from contents() and no file is
    // looked at.
    TextFileWriter writer(QStringLiteral("unused"));
    LedgerFile::writeGridLines(LedgerRows::tableOf(rows), writer);
    return writer.contents();
}

// With the sentence that tells where the backups there move, if any.
QString notReadWhole(const QString& backupsMove = {},
                     const QString& keptIn = QStringLiteral("data.obm.bak")) {
    // keptIn fills %1. It is data.obm.bak beside the ledger, or the full path of the copy where
    // the folder may not be written.
    const QString notice = QStringLiteral("Die Datei data.obm konnte nicht vollständig gelesen "
                                          "werden. Solange Sie nichts ändern, bleibt sie, wie sie "
                                          "ist; sonst wird sie beim Schließen als %1 aufbewahrt, "
                                          "bevor die Zuzahlungen gespeichert werden.")
                               .arg(keptIn);
    // Messages are compared as a whole, so without a second sentence there must be no trailing
    // blank.
    return backupsMove.isEmpty() ? notice : notice + u' ' + backupsMove;
}

QString openElsewhere() {
    return QStringLiteral("Die Zuzahlungen (data.obm) sind schon in einem anderen Fenster "
                          "geöffnet. Schließen Sie sie dort, bevor Sie sie hier öffnen.");
}

// First line of the message for a refused save; a line feed and the full path of the file follow
// it.
const QString AccessDenied = QStringLiteral("Dateizugriff verweigert.");
const QString GiveUpChanges = QStringLiteral("Die Änderungen gehen verloren. Trotzdem schließen?");

// Row 0, the header, is included, so the list has rowCount() entries.
QStringList columnTexts(const StringGrid& grid, int column) {
    QStringList texts;
    for (int row = 0; row < grid.rowCount(); ++row) {
        texts.append(grid.cell(column, row));
    }
    return texts;
}

} // namespace

// Each test starts with a WorkingDirectory of its own and so does not depend on the files of
// another. A slot whose name ends in _data supplies the rows for the slot named before that
// ending, which then runs once for each row.
class TestLedgerPersistence : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void firstClosingWritesTheDefaultLedger();
    void reopenedLedgerShowsEveryCell();
    void loadReachesTheGridInOneReset();
    void refusedSaveKeepsDialogOpenUntilSaved_data();
    void refusedSaveKeepsDialogOpenUntilSaved();
    void secondFailedSaveMayCloseWithoutSaving();
    void failedLoadStillOpensTheDialog_data();
    void failedLoadStillOpensTheDialog();
    void hostileFilesKeepTheUsersBytes_data();
    void hostileFilesKeepTheUsersBytes();
    void keepsTheLastThreeBackups();
    void unchangedClosingLeavesAFileNotReadWhole_data();
    void unchangedClosingLeavesAFileNotReadWhole();
    void failedClosingsLeaveTheBackupsAsTheyWere();
    void fileNotReadWholeInAWriteProtectedFolderIsKeptPrivately();
    void folderOfTheLedgersNameIsNamed();
    void addingStopsAtTheCellBound();
    void secondWindowOnTheSameLedgerStaysClosed();
    void secondWindowInAWriteProtectedFolderStaysClosed();
    void copiesOfSavesCutOffNeverGoBackOverAnotherProgramsFile();
    void lockOfAnEndedProgramIsTakenOver();
    void refusedLockLeavesTheLedgerAsItIs_data();
    void refusedLockLeavesTheLedgerAsItIs();
    void ledgerWithoutFeeColumnOpens();
    void rowOperationsAreStored();
};

// Runs after each test and each data row, also after a failed one, when the test's local dialogs
// are already destroyed. A window still visible then would get in the way of the tests that
// follow, so it is reported by name at once.
void TestLedgerPersistence::cleanup() {
    QVERIFY2(GuiTest::visibleWindows().isEmpty(), qPrintable(GuiTest::visibleWindows().join(u',')));
}

void TestLedgerPersistence::firstClosingWritesTheDefaultLedger() {
    const WorkingDirectory directory;
    RecordingMessageDialogs boxes;
    {
        OpenLedger ledger;
        QCOMPARE(ledger.grid->columnCount(), 4);
        QCOMPARE(ledger.grid->rowCount(), 5);
        // Opening alone must not create the file; the closing below does, although nothing was
        // typed. A ledger that was there but not read whole is treated the other way round:
        // closing it unchanged writes nothing.
        QVERIFY(!directory.exists(QStringLiteral("data.obm")));
        ledger.dialog.close();
    }
    QCOMPARE(directory.read(QStringLiteral("data.obm")), fixture(QStringLiteral("default.obm")));
    QVERIFY(boxes.errors.isEmpty());
}

void TestLedgerPersistence::reopenedLedgerShowsEveryCell() {
    const WorkingDirectory directory;
    RecordingMessageDialogs boxes;
    {
        // The inner scope ends the first dialog before the second is made, so that the lock is
        // free and the cells below can only come from the file.
        OpenLedger ledger;
        ledger.typeInto(1, 1, QStringLiteral("05.01.04"));
        ledger.typeInto(2, 1, QStringLiteral("Ärztin, Überweisung für Öl & Maß: 10 €"));
        ledger.typeInto(3, 1, QStringLiteral("10"));
        ledger.typeInto(2, 2, QStringLiteral("Zahnärztin"));
        ledger.typeInto(3, 2, QStringLiteral("2,5"));
        // Only what a scrambled line can hold comes in: the tab as a blank, no "ł".
        ledger.grid->setCurrentCell(1, 2);
        // Pasting reaches the editor without the single key presses of typeInto. "03.02.", tab,
        // "2004 ł" becomes "03.02. 2004 ": the tab turns into a blank, the letter is dropped and
        // the blank before it stays.
        QApplication::clipboard()->setText(QStringLiteral("03.02.\t2004 \u0142"));
        ledger.grid->cellEditor()->paste();
        ledger.grid->setCurrentCell(1, 3);
        // 10 and 2,5 add up to 12,50. The same sum has to come out again below, when it is worked
        // out from the stored cells.
        QCOMPARE(ledger.total->text(), QStringLiteral("12,50 €"));
        ledger.dialog.close();
    }
    OpenLedger reopened;
    QCOMPARE(reopened.grid->rowTexts(1),
             (QStringList{QStringLiteral("1."), QStringLiteral("05.01.04"),
                          QStringLiteral("Ärztin, Überweisung für Öl & Maß: 10 €"),
                          QStringLiteral("10,00")}));
    // "2,5" was typed and "2,50" comes back: fees are brought to two decimals. The trailing blank
    // of the pasted date survives the file.
    QCOMPARE(reopened.grid->rowTexts(2),
             (QStringList{QStringLiteral("2."), QStringLiteral("03.02. 2004 "),
                          QStringLiteral("Zahnärztin"), QStringLiteral("2,50")}));
    QCOMPARE(reopened.total->text(), QStringLiteral("12,50 €"));
    reopened.dialog.close();
    QVERIFY(boxes.errors.isEmpty());
}

// However long the ledger, its views hear of the load once, not once a row or a cell.
void TestLedgerPersistence::loadReachesTheGridInOneReset() {
    const WorkingDirectory directory;
    // The header and 300 rows of four cells make 1204 cells. A load that filled the grid piece by
    // piece would show up as hundreds of signals.
    Rows rows{header()};
    for (int row = 1; row <= 300; ++row) {
        rows.append({QStringLiteral("%1.").arg(row), QStringLiteral("12.01.2004"),
                     QStringLiteral("Praxisgebühr Hausärztin"), QStringLiteral("%1,50").arg(row)});
    }
    directory.write(LedgerName, ledgerBytes(rows));
    StringGrid grid;
    const QAbstractItemModel* model = grid.model();
    // The spies have to be connected before the load, as they count only what is emitted from then
    // on.
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    // The signals that a load by row, column or cell would send. Each has to stay at zero, because
    // one reset besides many small changes would still make the views work for each piece.
    QList<QSignalSpy*> pieces{new QSignalSpy(model, &QAbstractItemModel::dataChanged),
                              new QSignalSpy(model, &QAbstractItemModel::headerDataChanged),
                              new QSignalSpy(model, &QAbstractItemModel::rowsInserted),
                              new QSignalSpy(model, &QAbstractItemModel::columnsInserted)};

    QCOMPARE(LedgerFile::LoadGridFromFile(grid, LedgerName), FileRead::Whole);
    QCOMPARE(resets.count(), 1);
    for (const QSignalSpy* piece : std::as_const(pieces)) {
        QCOMPARE(piece->count(), 0);
    }
    qDeleteAll(pieces);
    // The counts alone would also be met by a reset that brought the wrong cells, so the contents
    // are compared too.
    QCOMPARE(rowsOf(grid), rows);
}

void TestLedgerPersistence::refusedSaveKeepsDialogOpenUntilSaved_data() {
    // True protects an existing file. False protects the folder and leaves the file missing, so
    // that the save fails when it tries to create it.
    QTest::addColumn<bool>("fileExists");
    QTest::newRow("write-protected file") << true;
    QTest::newRow("unwritable directory") << false;
}

// The first failure cancels the closing; from the second on the user is asked, and "Nein" keeps
// the dialog open as well.
void TestLedgerPersistence::refusedSaveKeepsDialogOpenUntilSaved() {
    QFETCH(bool, fileExists);
    const WorkingDirectory directory;
    RecordingMessageDialogs boxes;
    if (fileExists) {
        directory.write(LedgerName, fixture(QStringLiteral("filled.obm")));
        directory.writeProtect(LedgerName);
    } else {
        directory.writeProtect(QString());
    }
    // Where no file exists, this is whatever read() gives for a missing one; the same result after
    // the failed closings shows that none was created.
    const QByteArray before = directory.read(LedgerName);

    OpenLedger ledger;
    // Taken before the failed saves, to show that they leave the cells next to the edited one
    // alone.
    const QStringList purposes = columnTexts(*ledger.grid, 2);
    {
        // Write protection does not hold root back, so the closings that must fail run under this
        // guard. Its scope ends before the permissions are changed again below.
        const Unprivileged unprivileged;
        ledger.typeInto(1, 1, QStringLiteral("neu"));
        ledger.dialog.close();
        QVERIFY(ledger.dialog.isVisible());
        QVERIFY(boxes.questions.isEmpty());
        // The answer has to be in place before the closing that asks. The first closing asked
        // nothing, so this one is for the second.
        boxes.setNextAnswer(MessageDialogs::Answer::No);
        ledger.dialog.close(); // closing again tries again
        QVERIFY(ledger.dialog.isVisible());
    }
    const QString failure = AccessDenied + u'\n' + directory.filePath(LedgerName);
    // Two closings give the same error twice but only one question, since only the second closing
    // asks.
    QCOMPARE(boxes.errorTexts(), QStringList(2, failure));
    QCOMPARE(boxes.questions.size(), 1);
    QCOMPARE(boxes.questions.first().text, GiveUpChanges);
    QCOMPARE(ledger.grid->cell(1, 1), QStringLiteral("neu"));
    QCOMPARE(columnTexts(*ledger.grid, 2), purposes);
    QCOMPARE(directory.read(LedgerName), before);

    // Lifts the protection from whichever of the two was protected. The execute bits matter for
    // the folder: without them the files in it cannot be reached.
    QFile::setPermissions(fileExists ? directory.filePath(LedgerName) : directory.path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                              QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
    ledger.dialog.close();
    QVERIFY(!ledger.dialog.isVisible());
    // The typed text outlived two failed saves and is written now. A save that succeeds asks
    // nothing, so the count below is still one.
    QVERIFY(directory.read(LedgerName) != before);
    QCOMPARE(boxes.questions.size(), 1);
}

// The counterpart to the answer "Nein": "Ja" at the second failure closes the dialog and gives the
// change up. The file must keep its bytes, and a save that never happened must not leave a backup.
void TestLedgerPersistence::secondFailedSaveMayCloseWithoutSaving() {
    const WorkingDirectory directory;
    RecordingMessageDialogs boxes;
    const QByteArray before = fixture(QStringLiteral("filled.obm"));
    directory.write(LedgerName, before);
    directory.writeProtect(LedgerName);
    const Unprivileged unprivileged;

    OpenLedger ledger;
    ledger.typeInto(1, 1, QStringLiteral("neu"));
    ledger.dialog.close();
    QVERIFY(ledger.dialog.isVisible());
    boxes.setNextAnswer(MessageDialogs::Answer::Yes);
    ledger.dialog.close();
    QVERIFY(!ledger.dialog.isVisible());
    QCOMPARE(boxes.errors.size(), 2);
    QCOMPARE(boxes.questions.size(), 1);
    QCOMPARE(directory.read(LedgerName), before);
    QVERIFY(!directory.exists(BackupName));
}

void TestLedgerPersistence::failedLoadStillOpensTheDialog_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    // Columns of the grid after the failed load. "vier" fails before any count is known, so the
    // default 4 stay. In the other row the 6 has been read and applied when "fünf" fails, so the
    // grid has 6 columns but still the default 5 rows.
    QTest::addColumn<int>("columns");

    QTest::newRow("letters for the column count")
        << QByteArray("vier\r\n5\r\n") << QStringLiteral("Ungültige numerische Eingabe.") << 4;
    QTest::newRow("letters for the row count")
        << QByteArray("6\r\nfünf\r\n") << QStringLiteral("Ungültige numerische Eingabe.") << 6;
}

void TestLedgerPersistence::failedLoadStillOpensTheDialog() {
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    QFETCH(int, columns);
    const WorkingDirectory directory;
    directory.write(LedgerName, file);
    RecordingMessageDialogs boxes;

    OpenLedger ledger;
    // The order counts: first the reason the load failed, then the notice on what becomes of the
    // file.
    QCOMPARE(boxes.errorTexts(), (QStringList{message, notReadWhole()}));
    QVERIFY(ledger.dialog.isVisible());
    QCOMPARE(ledger.grid->columnCount(), columns);
    QCOMPARE(ledger.grid->rowCount(), 5);
    // With 6 columns the header row has six texts, and only the first four have a default to
    // compare with.
    QCOMPARE(ledger.grid->rowTexts(0).mid(0, 4), header());
    QCOMPARE(ledger.total->text(), QStringLiteral("0,00 €"));
    ledger.dialog.close();
    QVERIFY(!ledger.dialog.isVisible());
    // Nothing was typed, so closing leaves even this unreadable file byte for byte and makes no
    // backup.
    QCOMPARE(directory.read(LedgerName), file);
    QVERIFY(!directory.exists(BackupName));
}

void TestLedgerPersistence::hostileFilesKeepTheUsersBytes_data() {
    QTest::addColumn<HostileFile>("hostile");
    // Empty for the other kinds; the linked ledger gets its bytes in the test.
    QTest::addColumn<QByteArray>("bytes"); // of a File
    QTest::addColumn<QStringList>("messages");
    // The grid after opening; none for the ledger behind the link, which is read as it is.
    QTest::addColumn<Rows>("loaded");
    // What data.obm.bak is after closing.
    QTest::addColumn<QString>("backup");

    const QString notRead = QStringLiteral("data.obm ist keine gewöhnliche Datei und wird nicht "
                                           "gelesen.");
    const QByteArray filled = fixture(QStringLiteral("filled.obm"));
    const QString none = QStringLiteral("nothing");

    QTest::newRow("pipe") << HostileFile::Pipe << QByteArray()
                          << QStringList{notRead, notReadWhole()} << defaultRows()
                          << QStringLiteral("a pipe");
    QTest::newRow("link to a device")
        << HostileFile::LinkToDevice << QByteArray() << QStringList{notRead, notReadWhole()}
        << defaultRows() << QStringLiteral("a link to /dev/zero");
    // The rows stay empty here because the test reads them from the link's target once that has
    // been placed.
    QTest::newRow("link to a file in another folder")
        << HostileFile::LinkToFileElsewhere << QByteArray() << QStringList() << Rows() << none;
    // A link to nothing counts as a missing ledger: no message, the default rows and nothing to
    // back up. The save then creates the file the link points to.
    QTest::newRow("dangling link")
        << HostileFile::DanglingLink << QByteArray() << QStringList() << defaultRows() << none;
    // Unlike a missing file, an empty one counts as not read whole, so it is announced and kept as
    // an empty backup.
    QTest::newRow("zero bytes") << HostileFile::File << QByteArray() << QStringList{notReadWhole()}
                                << defaultRows() << FileDescription::ofBytes(QByteArray());
    // Lines ending in a line feed alone are not taken as lines of the ledger, so none of the cells
    // arrive and the default rows are shown.
    const QByteArray lineFeeds = QByteArray(filled).replace("\r\n", "\n");
    QTest::newRow("line feeds only")
        << HostileFile::File << lineFeeds << QStringList{notReadWhole()} << defaultRows()
        << FileDescription::ofBytes(lineFeeds);
    // Two bytes short, the file still yields the same rows as the complete one. It counts as not
    // read whole all the same, so its bytes are kept before the save replaces them.
    const QByteArray cutOff = filled.chopped(2);
    QTest::newRow("cut off before its last cell line")
        << HostileFile::File << cutOff << QStringList{notReadWhole()} << rowsOfFile(filled)
        << FileDescription::ofBytes(cutOff);
    // A count of 1 leaves only the header. The grid adds an empty row of four cells below it,
    // which is also the row the test types into.
    const QByteArray headerOnly = ledgerBytes({header()});
    QTest::newRow("row count 1") << HostileFile::File << headerOnly << QStringList{notReadWhole()}
                                 << Rows{header(), QStringList(4)}
                                 << FileDescription::ofBytes(headerOnly);
    // The six bytes skipped are the two count lines, each one digit with CR and LF. The cell lines
    // behind them stay intact, so only the counts are wrong.
    const QByteArray negative = "-4\r\n-5\r\n" + filled.mid(6);
    QTest::newRow("negative counts") << HostileFile::File << negative << QStringList{notReadWhole()}
                                     << defaultRows() << FileDescription::ofBytes(negative);
    // 4 columns times 600000 rows are 2400000 cells, above the bound of 2000000. The counts alone
    // decide this; the file holds far fewer cells than it asks for.
    const QByteArray aboveBound = "4\r\n600000\r\n" + filled.mid(6);
    QTest::newRow("counts above the bound")
        << HostileFile::File << aboveBound
        << QStringList{QStringLiteral("Die Datei verlangt eine zu große Tabelle: 4 Spalten und "
                                      "600000 Zeilen, möglich sind höchstens 2000000 Zellen."),
                       notReadWhole()}
        << defaultRows() << FileDescription::ofBytes(aboveBound);
    // The smallest size that is refused, one byte above the bound: 268435457 bytes, which the
    // backup must have as well.
    QTest::newRow("above the size bound")
        << HostileFile::AboveTheSizeBound << QByteArray()
        << QStringList{QStringLiteral("Die Datei data.obm ist zu groß, möglich sind höchstens "
                                      "268435456 Bytes."),
                       notReadWhole()}
        << defaultRows() << QStringLiteral("%1 bytes").arg(FileAccess::MaxFileBytes + 1);
}

// Whatever stands where the ledger's file is expected, the ledger opens, tells what it could not
// read, and closing it leaves the user's bytes in the file or in data.obm.bak.
void TestLedgerPersistence::hostileFilesKeepTheUsersBytes() {
    QFETCH(HostileFile, hostile);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, messages);
    QFETCH(Rows, loaded);
    QFETCH(QString, backup);

    const WorkingDirectory directory;
    const QTemporaryDir elsewhere;
    const QString file = directory.filePath(LedgerName);
    const QString target = elsewhere.filePath(QStringLiteral("ledger.obm"));
    const QByteArray placed =
        hostile == HostileFile::LinkToFileElsewhere ? fixture(QStringLiteral("filled.obm")) : bytes;
    QVERIFY(placeHostileFile(hostile, file, target, placed));
    // Loading the target directly gives the rows that the dialog has to show through the link, and
    // proves that the placed file reads whole.
    if (hostile == HostileFile::LinkToFileElsewhere) {
        CellTable behind;
        QCOMPARE(LedgerFile::LoadGridFromFile(behind, target), FileRead::Whole);
        loaded = rowsOf(behind);
    }

    // A file that was there keeps its mode; a new one is the user's alone.
    struct stat status;
    // stat() follows links, so for a linked ledger this is the mode of the target. A pipe or a
    // device is no regular file and a dangling link makes stat() fail; in those cases a new file
    // is expected, with mode 0600.
    const mode_t mode =
        stat(QFile::encodeName(file).constData(), &status) == 0 && S_ISREG(status.st_mode)
            ? status.st_mode & 07777
            : mode_t(0600);
    RecordingMessageDialogs boxes;
    Rows closed = loaded;
    // Row 1, column 1: the one cell that typeInto(1, 1, ...) changes below. The saved file is
    // expected to hold the loaded rows with just this difference.
    closed[1][1] = QStringLiteral("07.07.04");
    {
        // Under this umask a file created with 0666 would come out as 0644. The check for 0600
        // therefore passes only if the program narrows the mode itself.
        const Umask umask(022);
        OpenLedger ledger;
        QCOMPARE(boxes.errorTexts(), messages);
        QCOMPARE(rowsOf(*ledger.grid), loaded);
        ledger.typeInto(1, 1, closed[1][1]);
        ledger.dialog.close();
        QVERIFY(!ledger.dialog.isVisible());
    }
    // The same list as after opening: closing and keeping the file add no message.
    QCOMPARE(boxes.errorTexts(), messages);
    QCOMPARE(FileDescription::of(directory.filePath(BackupName)), backup);
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), ledgerBytes(closed));

    // A link stays a link.
    QCOMPARE(stat(QFile::encodeName(file).constData(), &status), 0);
    // The pipe and the device link have been replaced by a regular file by now, while the two
    // links to files must still be links.
    QVERIFY(S_ISREG(status.st_mode));
    const bool linked =
        hostile == HostileFile::LinkToFileElsewhere || hostile == HostileFile::DanglingLink;
    QCOMPARE(QFileInfo(file).isSymLink(), linked);
    QCOMPARE(status.st_mode & 07777, mode);
    if (linked) {
        QCOMPARE(QFileInfo(file).symLinkTarget(), target);
        // Hidden and system entries are listed too, so a temporary file, a lock or a backup left
        // beside the target would be found.
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList{QStringLiteral("ledger.obm")});
    }
    // The folder must hold the ledger and its backup, if there is one, and nothing else: no lock
    // and no half-written file.
    QStringList entries{LedgerName};
    if (backup != QStringLiteral("nothing")) {
        entries.append(BackupName);
    }
    QCOMPARE(QDir(directory.path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             entries);
}

// Each file not read whole is kept by the first save after it, the backups before it moving on,
// and the notice says where each goes; a file read whole leaves the backups alone. Three are kept.
void TestLedgerPersistence::keepsTheLastThreeBackups() {
    const WorkingDirectory directory;
    RecordingMessageDialogs boxes;
    // Four files for three places, each not read whole for a reason of its own, and each different
    // from the others so that the backups can be told apart.
    const QList<QByteArray> damaged{"4\r\n5\r\n\x1A\r\nRest", "4\r\n1\r\n", "-4\r\n5\r\n",
                                    "4\r\n5 Zeilen\r\n"};
    const QStringList notices{
        notReadWhole(),
        notReadWhole(QStringLiteral("Die bisherige Sicherung data.obm.bak wird dabei zu "
                                    "data.obm.bak.1.")),
        notReadWhole(QStringLiteral("Die bisherigen Sicherungen data.obm.bak und data.obm.bak.1 "
                                    "werden dabei zu data.obm.bak.1 und data.obm.bak.2.")),
        notReadWhole(QStringLiteral("Die bisherigen Sicherungen data.obm.bak und data.obm.bak.1 "
                                    "werden dabei zu data.obm.bak.1 und data.obm.bak.2; die "
                                    "älteste, bisher in data.obm.bak.2, wird gelöscht."))};
    // Following the numbers of damaged: round 0 leaves 0 in .bak; round 1 leaves 1 and 0; round 2
    // leaves 2, 1 and 0 in .bak, .bak.1 and .bak.2; round 3 leaves 3, 2 and 1, and 0 is deleted.
    // The notice appears at opening, so it has to foretell the move that the closing makes.
    for (qsizetype round = 0; round < damaged.size(); ++round) {
        directory.write(LedgerName, damaged[round]);
        {
            OpenLedger ledger;
            ledger.typeInto(2, 1, QStringLiteral("Runde %1").arg(round));
            ledger.dialog.close();
        }
        QCOMPARE(boxes.errorTexts().last(), notices[round]);
        QCOMPARE(directory.read(BackupName), damaged[round]);
    }
    // One message a round: these files bring the notice only, without an error before it. "5
    // Zeilen" is thus treated differently from "vier", which is also reported as an invalid
    // number.
    QCOMPARE(boxes.errors.size(), damaged.size());
    QCOMPARE(directory.read(QStringLiteral("data.obm.bak.1")), damaged[2]);
    QCOMPARE(directory.read(QStringLiteral("data.obm.bak.2")), damaged[1]);

    // The last round's save wrote a complete ledger. Changing that one must replace the file
    // without moving the backups, so damaged[3] stays in data.obm.bak.
    const QByteArray saved = directory.read(LedgerName);
    {
        OpenLedger ledger;
        ledger.typeInto(2, 1, QStringLiteral("Zahnarzt"));
        ledger.dialog.close();
    }
    QCOMPARE(boxes.errors.size(), damaged.size());
    QVERIFY(directory.read(LedgerName) != saved);
    QCOMPARE(directory.read(BackupName), damaged[3]);
    QCOMPARE(QDir(directory.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{LedgerName, BackupName, QStringLiteral("data.obm.bak.1"),
                          QStringLiteral("data.obm.bak.2")}));
}

void TestLedgerPersistence::unchangedClosingLeavesAFileNotReadWhole_data() {
    QTest::addColumn<QByteArray>("unread");
    // Whether data.obm.bak holds the same bytes already, as a closing that failed after keeping
    // the file leaves it.
    QTest::addColumn<bool>("keptAlready");
    const QByteArray filled = fixture(QStringLiteral("filled.obm"));
    const QByteArray lineFeeds = QByteArray(filled).replace("\r\n", "\n");
    QTest::newRow("line ends converted to LF") << lineFeeds << false;
    QTest::newRow("cut off before its last cell line") << filled.chopped(2) << false;
    QTest::newRow("a load that fails") << QByteArray("vier\r\n5\r\n") << false;
    QTest::newRow("row count 1") << ledgerBytes({header()}) << false;
    QTest::newRow("kept as data.obm.bak already") << lineFeeds << true;
}

// Closing a ledger that could not read its file without a change keeps the file as it is and
// makes no backup, however often; the first closing after a change keeps it as data.obm.bak,
// unless that holds it already.
void TestLedgerPersistence::unchangedClosingLeavesAFileNotReadWhole() {
    QFETCH(QByteArray, unread);
    QFETCH(bool, keptAlready);
    const WorkingDirectory directory;
    RecordingMessageDialogs boxes;
    directory.write(LedgerName, unread);
    // Either the very bytes of the ledger or something different. This decides whether the content
    // counts as kept already or the old backup has to make way.
    const QByteArray older = keptAlready ? unread : QByteArray("ältere Sicherung");
    directory.write(BackupName, older);
    const QString notice =
        keptAlready ? QStringLiteral("Die Datei data.obm konnte nicht vollständig gelesen werden. "
                                     "Solange Sie nichts ändern, bleibt sie, wie sie ist. Ihr "
                                     "Inhalt ist schon als data.obm.bak aufbewahrt.")
                    : notReadWhole(QStringLiteral("Die bisherige Sicherung data.obm.bak wird "
                                                  "dabei zu data.obm.bak.1."));
    // If each closing moved the backups on, the old one would be in .bak.1 after the first, in
    // .bak.2 after the second and gone after the third. Four sessions would therefore show it.
    for (int session = 0; session < 4; ++session) {
        OpenLedger ledger;
        QCOMPARE(boxes.errorTexts().last(), notice);
        // Moving through the cells opens them for editing without typing; this must not count as a
        // change.
        ledger.grid->setCurrentCell(2, 1);
        ledger.grid->setCurrentCell(3, 2);
        ledger.dialog.close();
        QVERIFY(!ledger.dialog.isVisible());
        QCOMPARE(directory.read(LedgerName), unread);
        QCOMPARE(directory.read(BackupName), older);
        QCOMPARE(QDir(directory.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{LedgerName, BackupName}));
    }
    {
        OpenLedger ledger;
        ledger.typeInto(2, 1, QStringLiteral("Zahnarzt"));
        ledger.dialog.close();
    }
    // Holds for both rows: the bytes were moved here by this closing, or they were here before.
    QCOMPARE(directory.read(BackupName), unread);
    // The old backup moves on only when the unread file needs its place. When the content was kept
    // already, there is no data.obm.bak.1 and the read has to come back empty.
    QCOMPARE(directory.read(QStringLiteral("data.obm.bak.1")), keptAlready ? QByteArray() : older);
    QCOMPARE(rowsOfFile(directory.read(LedgerName)).at(1).at(2), QStringLiteral("Zahnarzt"));
}

// Where the ledger's folder may not be written, a file it could not read whole is kept in the
// private folder at the first closing after a change, as the notice says, and the dialog closes.
void TestLedgerPersistence::fileNotReadWholeInAWriteProtectedFolderIsKeptPrivately() {
    const WorkingDirectory directory;
    // Has to stand before the dialog, which looks for the user's cache folder when it cannot write
    // beside the ledger.
    const CacheFolder cache;
    RecordingMessageDialogs boxes;
    const QByteArray unread =
        QByteArray(fixture(QStringLiteral("filled.obm"))).replace("\r\n", "\n");
    directory.write(LedgerName, unread);
    directory.writeProtect(QString());
    const Unprivileged unprivileged;
    {
        OpenLedger ledger;
        ledger.typeInto(2, 1, QStringLiteral("Zahnarzt"));
        ledger.dialog.close();
        QVERIFY(!ledger.dialog.isVisible());
    }
    // The filter picks out the backup, since copies made for a save in place go to the same
    // folder. There must be exactly one.
    const QStringList kept = cache.copyNames().filter(QStringLiteral(".bak"));
    QCOMPARE(kept.size(), 1);
    const QString backup = cache.copies() + u'/' + kept.first();
    // The notice came at opening, before the copy was made, and yet names the full path under
    // which the copy is found afterwards.
    QCOMPARE(boxes.errorTexts(), QStringList{notReadWhole({}, backup)});
    QFile keptFile(backup);
    QVERIFY(keptFile.open(QIODevice::ReadOnly));
    QCOMPARE(keptFile.readAll(), unread);
    // The folder takes no new file but the ledger itself may still be written, so the change is
    // saved into the existing file.
    QCOMPARE(rowsOfFile(directory.read(LedgerName)).at(1).at(2), QStringLiteral("Zahnarzt"));
    QCOMPARE(QDir(directory.path()).entryList(QDir::Files | QDir::Hidden), QStringList{LedgerName});
}

// A full disk at every closing: each closing fails without touching a backup, and the one that
// succeeds keeps the file once.
void TestLedgerPersistence::failedClosingsLeaveTheBackupsAsTheyWere() {
    const WorkingDirectory directory;
    RecordingMessageDialogs boxes;
    const QByteArray unread =
        QByteArray(fixture(QStringLiteral("filled.obm"))).replace("\r\n", "\n");
    const QStringList names{LedgerName, BackupName, QStringLiteral("data.obm.bak.1"),
                            QStringLiteral("data.obm.bak.2")};
    // The entries match names by index. The three backups differ, so a move by one place in either
    // direction would be seen.
    const QList<QByteArray> before{unread, "b0\r\n", "b1\r\n", "b2\r\n"};
    for (int age = 0; age < names.size(); ++age) {
        directory.write(names[age], before[age]);
    }
    OpenLedger ledger;
    ledger.typeInto(2, 1, QStringLiteral("Zahnarzt"));
    for (int closing = 0; closing < 4; ++closing) {
        boxes.setNextAnswer(MessageDialogs::Answer::No);
        {
            // Stands for the full disk: 20 bytes are fewer than the ledger needs. The limit covers
            // the closing alone, so the reads below are not affected.
            const FileSizeLimit limit(20);
            ledger.dialog.close();
        }
        QVERIFY(ledger.dialog.isVisible());
        for (int age = 0; age < names.size(); ++age) {
            QCOMPARE(directory.read(names[age]), before[age]);
        }
        // The lock is listed because the dialog is still open and holds it. A copy begun by the
        // failed save and left behind would show up here.
        QCOMPARE(QDir(directory.path()).entryList(QDir::Files | QDir::Hidden),
                 names + QStringList{QStringLiteral("data.obm.lock")});
    }
    QCOMPARE(boxes.errorTexts().last(),
             QStringLiteral("Zu wenig Speicherplatz.\n") + directory.filePath(LedgerName));
    ledger.dialog.close();
    QVERIFY(!ledger.dialog.isVisible());
    QCOMPARE(directory.read(BackupName), unread);
    // After one successful closing each backup has moved by exactly one: "b0" is in .bak.1, "b1"
    // in .bak.2, and "b2", the oldest, is gone. The four failed closings did not count.
    QCOMPARE(directory.read(QStringLiteral("data.obm.bak.1")), before[1]);
    QCOMPARE(directory.read(QStringLiteral("data.obm.bak.2")), before[2]);
}

// A folder where the ledger's file belongs does not count as a file when the ledger opens; saving
// says that it is in the way, and the ledger stays open.
void TestLedgerPersistence::folderOfTheLedgersNameIsNamed() {
    const WorkingDirectory directory;
    RecordingMessageDialogs boxes;
    QVERIFY(QDir(directory.path()).mkdir(LedgerName));
    OpenLedger ledger;
    QVERIFY(boxes.errors.isEmpty());
    ledger.dialog.close();
    QVERIFY(ledger.dialog.isVisible());
    QCOMPARE(boxes.errorTexts(),
             QStringList{QStringLiteral("An der Stelle der Datei data.obm steht ein Ordner "
                                        "gleichen Namens. Benennen Sie den Ordner um oder "
                                        "verschieben Sie ihn, damit die Datei gespeichert werden "
                                        "kann.\n") +
                         directory.filePath(LedgerName)});
    // rmdir() removes only an empty folder, so its success also shows that the failed save put
    // nothing into it.
    QVERIFY(QDir(directory.path()).rmdir(LedgerName));
    ledger.dialog.close();
    QVERIFY(!ledger.dialog.isVisible());
    QCOMPARE(directory.read(LedgerName), fixture(QStringLiteral("default.obm")));
}

// A ledger at the cell bound takes no further row, so what it saves always loads again.
void TestLedgerPersistence::addingStopsAtTheCellBound() {
    const WorkingDirectory directory;
    RecordingMessageDialogs boxes;
    // 2000000 cells divided by 1000 columns are 2000 rows, which meets the bound exactly. One more
    // row would make 2001000 cells.
    const int rows = int(LedgerFile::MaxCells / 1000);
    // An empty cell is a line of CR and LF alone, hence two bytes a cell. The array starts out as
    // line feeds, and the loop sets each even position to CR.
    QByteArray emptyCells(2 * LedgerFile::MaxCells, '\n');
    for (qsizetype cr = 0; cr < emptyCells.size(); cr += 2) {
        emptyCells[cr] = '\r';
    }
    directory.write(LedgerName, "1000\r\n" + QByteArray::number(rows) + "\r\n" + emptyCells);
    {
        OpenLedger ledger;
        // A table exactly at the bound still loads; only going beyond it is refused.
        QCOMPARE(ledger.grid->rowCount(), rows);
        QTest::mouseClick(ledger.dialog.findChild<QPushButton*>(QStringLiteral("btnAdd")),
                          Qt::LeftButton);
        QCOMPARE(boxes.errorTexts(),
                 QStringList{QStringLiteral("Es kann keine Zeile mehr hinzugefügt werden: Die "
                                            "Tabelle hat 2000 Zeilen zu 1000 Spalten, möglich "
                                            "sind höchstens 2000000 Zellen.")});
        QCOMPARE(ledger.grid->rowCount(), rows);
        ledger.dialog.close();
        QVERIFY(!ledger.dialog.isVisible());
    }
    CellTable saved;
    QCOMPARE(LedgerFile::LoadGridFromFile(saved, LedgerName), FileRead::Whole);
    QCOMPARE(saved.rowCount(), rows);
    QCOMPARE(boxes.errors.size(), 1);
}

// While one window holds the ledger, a second one, by the start dialog or made directly, shows
// why and neither loads nor saves. The lock that tells is the user's alone.
void TestLedgerPersistence::secondWindowOnTheSameLedgerStaysClosed() {
    const WorkingDirectory directory;
    RecordingMessageDialogs boxes;
    directory.write(LedgerName, fixture(QStringLiteral("filled.obm")));
    // The umask would let others read a newly made file. It lasts just until the first window has
    // its lock, whose permissions are checked below.
    std::optional<Umask> umask(std::in_place, 022);
    OpenLedger first;
    umask.reset();
    first.typeInto(2, 5, QStringLiteral("Krankenhaus"));
    // The mask takes the bits for owner, group and others and leaves out Qt's separate bits for
    // the current user, which would repeat the owner's. What remains has to be reading and writing
    // by the owner, mode 0600.
    QCOMPARE(QFile::permissions(directory.filePath(QStringLiteral("data.obm.lock"))) &
                 QFile::Permissions(0x7077),
             QFile::ReadOwner | QFile::WriteOwner);

    TStartDlg start;
    bool opened = false;
    // Would note the ledger opening from the start dialog. The wait after the click keeps the
    // event loop running, so that a window appearing late is noticed as well.
    GuiTest::onNextModal([&](QWidget*) { opened = true; }, 200);
    start.btnTwoClick();
    QTest::qWait(250);
    QVERIFY(!opened);
    QCOMPARE(boxes.errorTexts(), QStringList{openElsewhere()});
    {
        // Made without the start dialog, so the refusal has to come from the ledger dialog itself.
        // Showing and closing it must neither save nor add a message beyond its own.
        TListDlg second;
        QVERIFY(second.ledgerRefused());
        second.show();
        second.close();
        QVERIFY(!second.isVisible());
    }
    QCOMPARE(boxes.errorTexts(), QStringList(2, openElsewhere()));
    // "Krankenhaus" is still only in the first window, so the file must have its old bytes. Any
    // save by the second would show here.
    QCOMPARE(directory.read(LedgerName), fixture(QStringLiteral("filled.obm")));

    first.dialog.close();
    QVERIFY(!first.dialog.isVisible());
    // Closing removes the lock, which is what lets the next window open the ledger.
    QVERIFY(!directory.exists(QStringLiteral("data.obm.lock")));
    OpenLedger reopened;
    QCOMPARE(reopened.grid->cell(2, 5), QStringLiteral("Krankenhaus"));
    QVERIFY(!reopened.dialog.ledgerRefused());
    reopened.dialog.close();
    QCOMPARE(boxes.errors.size(), 2);
}

// Where the ledger is rewritten in place, as its folder may not be written, the lock is kept in
// the user's cache folder: the second window is refused all the same, and nothing is left beside
// the ledger.
void TestLedgerPersistence::secondWindowInAWriteProtectedFolderStaysClosed() {
    const WorkingDirectory directory;
    const CacheFolder cache;
    RecordingMessageDialogs boxes;
    directory.write(LedgerName, fixture(QStringLiteral("filled.obm")));
    directory.writeProtect(QString());
    const Unprivileged unprivileged;
    {
        OpenLedger first;
        first.typeInto(2, 5, QStringLiteral("Krankenhaus"));
        {
            TListDlg second;
            QVERIFY(second.ledgerRefused());
            second.show();
            second.close();
        }
        QCOMPARE(boxes.errorTexts(), QStringList{openElsewhere()});
        first.dialog.close();
        QVERIFY(!first.dialog.isVisible());
    }
    // Neither the lock nor a copy may stand beside the ledger, although the save succeeded, as the
    // cell read below proves.
    QCOMPARE(QDir(directory.path()).entryList(QDir::Files | QDir::Hidden), QStringList{LedgerName});
    OpenLedger reopened;
    QVERIFY(!reopened.dialog.ledgerRefused());
    QCOMPARE(reopened.grid->cell(2, 5), QStringLiteral("Krankenhaus"));
    reopened.dialog.close();
    QCOMPARE(boxes.errors.size(), 1);
}

// Saves in place of both files were cut off, and another program has written both files since:
// the ledger shows what that program wrote, keeps the copy of its own file as a backup and says
// so, and leaves the calculator's file and its copy as they are, reading its limit as that program
// left it.
void TestLedgerPersistence::copiesOfSavesCutOffNeverGoBackOverAnotherProgramsFile() {
    const WorkingDirectory directory;
    const CacheFolder cache;
    RecordingMessageDialogs boxes;
    // Two states that are easy to tell apart: the header with three rows, and all five rows with
    // "Krankenhaus" in the last.
    Rows three = defaultRows();
    three.resize(4);
    Rows five = defaultRows();
    five[4][2] = QStringLiteral("Krankenhaus");
    const QByteArray oldLimit = stateFileBytes({"30000", "0", "0", "0", "0", "0"});
    const QByteArray newerLimit = stateFileBytes({"45000", "0", "0", "0", "0", "0"});
    directory.write(LedgerName, ledgerBytes(three));
    directory.write(CalculatorStateFile::FileName, oldLimit);
    // The protection has to come before the interrupted saves, since it is what makes them write
    // in place and keep a copy elsewhere.
    directory.writeProtect(QString());
    const QByteArray attempt(8192, 'x');
    QVERIFY(interruptSaveInPlace(LedgerName, attempt));
    QVERIFY(interruptSaveInPlace(CalculatorStateFile::FileName, attempt));
    QCOMPARE(cache.copyNames().size(), 4); // each copy and its record
    // Written after the interruption, so both files differ from their copies and also from what
    // the cut-off save left. Overwriting an existing file needs no right to write in its folder.
    directory.write(LedgerName, ledgerBytes(five));
    directory.write(CalculatorStateFile::FileName, newerLimit);

    const Unprivileged unprivileged;
    {
        OpenLedger ledger;
        QCOMPARE(rowsOf(*ledger.grid), five);
        // 900,00 € belongs to the 45000 of the newer file, one fiftieth of it. Had the copy with
        // 30000 been put back, the label would show another limit.
        QVERIFY2(GuiTest::find<QLabel>(ledger.dialog, "lblBurdenLimit")
                     ->text()
                     .startsWith(QStringLiteral("Belastungsgrenze 900,00 €")),
                 qPrintable(GuiTest::find<QLabel>(ledger.dialog, "lblBurdenLimit")->text()));
        QCOMPARE(boxes.errorTexts().size(), 1);
        QVERIFY2(boxes.errorTexts().first().startsWith(
                     QStringLiteral("Die Datei data.obm wurde beim letzten Speichern nicht fertig "
                                    "geschrieben und danach von einem anderen Programm geändert "
                                    "oder ersetzt. Sie bleibt, wie sie ist; ihr Stand vor jenem "
                                    "Speichern wird als ") +
                     cache.copies() + QStringLiteral("/data.obm-")),
                 qPrintable(boxes.errorTexts().first()));
        // Opening must tell about the other program's file without writing to it.
        QCOMPARE(directory.read(LedgerName), ledgerBytes(five));
        ledger.dialog.close();
    }
    QCOMPARE(rowsOfFile(directory.read(LedgerName)), five);
    QCOMPARE(directory.read(CalculatorStateFile::FileName), newerLimit);
    QStringList kept = cache.copyNames().filter(QStringLiteral("data.obm-"));
    // Before, there were a copy and its record for the ledger. One file is left, and the rows read
    // from it below show that it is the copy of the state before the cut-off save.
    QCOMPARE(kept.size(), 1);
    QFile backup(cache.copies() + u'/' + kept.first());
    QVERIFY(backup.open(QIODevice::ReadOnly));
    QCOMPARE(rowsOfFile(backup.readAll()), three);
    // The ledger only reads the calculator's file, so that file's copy and record must both still
    // be there.
    QCOMPARE(cache.copyNames().filter(QStringLiteral("berech.obm-")).size(), 2);
}

// A lock left by a program that ended without closing the ledger does not keep it closed.
void TestLedgerPersistence::lockOfAnEndedProgramIsTakenOver() {
    const WorkingDirectory directory;
    RecordingMessageDialogs boxes;
    const QString lockPath = directory.filePath(QStringLiteral("data.obm.lock"));
    QByteArray lockBytes;
    {
        // A real QLockFile supplies the layout and the lines behind the process id, so the forged
        // lock below differs from a genuine one in the id alone. The scope ends it and releases
        // the path again.
        QLockFile genuine(lockPath);
        QVERIFY(genuine.lock());
        QFile lock(lockPath);
        QVERIFY(lock.open(QIODevice::ReadOnly));
        lockBytes = lock.readAll();
    }
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    QVERIFY(ended.waitForStarted());
    // The id must be read while the process is known to QProcess; after waitForFinished()
    // processId() gives 0. Once it has finished, the id names a program that has ended.
    const QByteArray endedId = QByteArray::number(ended.processId());
    QVERIFY(ended.waitForFinished());
    // The first line of a lock file is the process id. Everything up to the first line feed is
    // replaced and the rest stays as QLockFile wrote it.
    lockBytes.replace(0, lockBytes.indexOf('\n'), endedId);
    directory.write(QStringLiteral("data.obm.lock"), lockBytes);

    OpenLedger ledger;
    QVERIFY(!ledger.dialog.ledgerRefused());
    QVERIFY(boxes.errors.isEmpty());
    QFile lock(lockPath);
    QVERIFY(lock.open(QIODevice::ReadOnly));
    // The lock was taken over and not merely ignored: its first line now carries the id of this
    // process.
    QVERIFY(lock.readAll().startsWith(QByteArray::number(QCoreApplication::applicationPid())));
    lock.close();
    ledger.dialog.close();
    QVERIFY(directory.exists(LedgerName));
    QVERIFY(!directory.exists(QStringLiteral("data.obm.lock")));
}

void TestLedgerPersistence::refusedLockLeavesTheLedgerAsItIs_data() {
    addLockInTheWayRows();
}

// Whatever keeps the ledger from taking its lock keeps it from reading the file, so that its
// closing cannot write an empty ledger over it.
void TestLedgerPersistence::refusedLockLeavesTheLedgerAsItIs() {
    QFETCH(LockInTheWay, inTheWay);
    const WorkingDirectory directory;
    RecordingMessageDialogs boxes;
    directory.write(LedgerName, fixture(QStringLiteral("filled.obm")));
    const PlacedLockInTheWay lock(inTheWay, directory.filePath(QStringLiteral("data.obm.lock")));
    // If the obstacle could not be set up, the ledger would open normally and the test would check
    // nothing.
    QVERIFY(lock.placed());
    const Unprivileged unprivileged;
    {
        OpenLedger ledger;
        QVERIFY(ledger.dialog.ledgerRefused());
        // One message at opening; the count after closing is the same, so closing a refused ledger
        // is silent and tries no save.
        QCOMPARE(boxes.errorTexts().size(), 1);
        ledger.dialog.close();
        QVERIFY(!ledger.dialog.isVisible());
    }
    QCOMPARE(boxes.errorTexts().size(), 1);
    QCOMPARE(directory.read(LedgerName), fixture(QStringLiteral("filled.obm")));
    QVERIFY(!directory.exists(BackupName));
}

void TestLedgerPersistence::ledgerWithoutFeeColumnOpens() {
    const WorkingDirectory directory;
    // Two columns, two rows and four empty cells, one CR LF each. The fee belongs in column 3,
    // which this table does not have, so the total has to stay at 0,00 € and typing or saving must
    // not reach for that column.
    directory.write(QStringLiteral("data.obm"), "2\r\n2\r\n\r\n\r\n\r\n\r\n");
    RecordingMessageDialogs boxes;

    OpenLedger ledger;
    QCOMPARE(ledger.grid->columnCount(), 2);
    QCOMPARE(ledger.total->text(), QStringLiteral("0,00 €"));
    ledger.typeInto(1, 1, QStringLiteral("12"));
    ledger.grid->setCurrentCell(1, 1);
    ledger.dialog.close();
    QVERIFY(boxes.errors.isEmpty());
    QVERIFY(!ledger.dialog.isVisible());
}

void TestLedgerPersistence::rowOperationsAreStored() {
    const WorkingDirectory directory;
    RecordingMessageDialogs boxes;
    {
        OpenLedger ledger;
        auto press = [&](const char* name) {
            QTest::mouseClick(ledger.dialog.findChild<QPushButton*>(QString::fromLatin1(name)),
                              Qt::LeftButton);
        };
        // Starting with rows 0 to 4, adding gives row 5, which is filled in. "Up" moves it to row
        // 4, and deleting row 1 then brings it to row 3. Five rows remain, and the numbering has
        // followed, so the stored row reads "3.".
        press("btnAdd");
        ledger.typeInto(2, 5, QStringLiteral("Krankenhaus"));
        ledger.typeInto(3, 5, QStringLiteral("10"));
        press("btnUp");
        // Deleting applies to the current row, so the cursor first has to leave the row just
        // moved; otherwise "Krankenhaus" would go.
        ledger.grid->setCurrentCell(1, 1);
        press("btnDel");
        ledger.dialog.close();
    }
    OpenLedger reopened;
    QCOMPARE(reopened.grid->rowCount(), 5);
    QCOMPARE(reopened.grid->rowTexts(3),
             (QStringList{QStringLiteral("3."), QString(), QStringLiteral("Krankenhaus"),
                          QStringLiteral("10,00")}));
    QCOMPARE(reopened.total->text(), QStringLiteral("10,00 €"));
    reopened.dialog.close();
    QVERIFY(boxes.questions.isEmpty());
    QVERIFY(boxes.errors.isEmpty());
}

QTEST_MAIN(TestLedgerPersistence)
#include "tst_ledgerpersistence.moc"
