/*
 * Runs the real calculator dialog on files in a folder made for each test and checks what it
 * restores, reports, saves and keeps. Constructing TMainDlg already takes the lock, reads
 * berech.obm and, if that succeeds, calculates and saves, so files, permissions and the recorder
 * for messages must be in place before it. CalculatorView reads and operates the form, and
 * RecordingMessageDialogs collects the error texts. Throughout, a file that could not be read
 * whole moves to berech.obm.bak before anything is saved over it, and a calculator without the
 * lock neither restores nor saves.
 */
#include "app/Start.h"
#include "calculator/BurdenLimit.h"
#include "calculator/BurdenYears.h"
#include "calculator/OwnYearsFile.h"
#include "platform/core/FileAccess.h"
#include "tests/support/CacheFolder.h"
#include "tests/support/CalculatorView.h"
#include "tests/support/FileDescription.h"
#include "tests/support/FixedClock.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/GuiTest.h"
#include "tests/support/HostileFile.h"
#include "tests/support/InterruptedSave.h"
#include "tests/support/LockInTheWay.h"
#include "tests/support/RecordingMessageDialogs.h"
#include "tests/support/Umask.h"
#include "tests/support/Unprivileged.h"
#include "tests/support/WorkingDirectory.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>
#include <optional>

namespace {

// Names relative to the test's folder. They are spelled out here, so a change of the file names on
// disk makes the tests fail.
const QString StateFile = QStringLiteral("berech.obm");
const QString BackupFile = QStringLiteral("berech.obm.bak");
// Beside the file while a calculator is open.
const QString LockFile = QStringLiteral("berech.obm.lock");
const QString AccessDenied = QStringLiteral("Dateizugriff verweigert.");
// Follows the message that names the cause, where there is one. It only announces the backup: the
// file moves when a calculation saves, which may be during the opening or later.
const QString NotReadWhole = QStringLiteral("Die Datei berech.obm konnte nicht vollständig gelesen "
                                            "werden. Sie wird als berech.obm.bak aufbewahrt, "
                                            "bevor die Eingaben gespeichert werden.");

// A failed save names the file on a line of its own.
QString failedSave(const QString& message, const WorkingDirectory& directory) {
    return message + u'\n' + directory.filePath(StateFile);
}

const FixtureFolder fixture(QStringLiteral("calculator"));

// The message box ends the sentence with a full stop, which the message of the AppError itself
// does not have.
QString notAnInteger(const QString& text) {
    return QStringLiteral("'%1' ist kein gültiger Integerwert.").arg(text);
}

// Leaves the year and the benefits flag at their defaults, which stand for a file of six lines and
// the rules of 2004; withYear() sets the others. The last two texts are the allowance and the
// limit as displayed.
CalculatorShows shows(const char* ownIncome, bool partner, const char* partnerIncome,
                      const char* children, const char* childrenIncome, bool chronic,
                      const char* allowance, const char* limit) {
    return {{QString::fromUtf8(ownIncome), partner, QString::fromUtf8(partnerIncome),
             QString::fromUtf8(children), QString::fromUtf8(childrenIncome), chronic},
            QString::fromUtf8(allowance),
            QString::fromUtf8(limit)};
}

// Also called with years the table does not hold, such as NextYear and 2999.
CalculatorShows withYear(CalculatorShows shown, int year, bool receivesBenefits) {
    shown.inputs = inYear(shown.inputs, year, receivesBenefits);
    return shown;
}

// What a form shows when nothing was restored into it. Tests compare with it to prove that a file
// was left alone.
const CalculatorShows Initial;

// The first year the table does not hold, as a later program writes it.
const int NextYear = BurdenYears::last().year + 1;
// Has to stand below NextYear: objects at namespace scope in one file are initialised in the order
// of their definition.
const QByteArray NextYearLine = QByteArray::number(NextYear);

// Lists hidden files and folders as well, sorted by name, so a temporary file left behind by a
// save would show up in the comparison. Pipes and devices are not listed, as QDir::System is not
// asked for.
QStringList filesIn(const WorkingDirectory& directory) {
    return QDir(directory.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class TestCalculatorState : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test and after each row of a data-driven one.
    void cleanup();
    void restores_data();
    void restores();
    void noFile();
    void directoryOfTheSameName();
    void unreadableFile();
    void writeProtectedFile();
    void unwritableDirectory();
    void remembersAcrossOpenings_data();
    void remembersAcrossOpenings();
    void quotedLineIsNeverALink();
    void hostileFilesKeepTheUsersBytes_data();
    void hostileFilesKeepTheUsersBytes();
    void noticeTellsWhereTheBackupsGo();
    void hugeFirstLineIsCutAndQuotedShort();
    void secondCalculatorOnTheSameInputsStaysClosed();
    void refusedLockLeavesTheInputsAsTheyAre_data();
    void refusedLockLeavesTheInputsAsTheyAre();
    void copyOfAFiguresSaveCutOffIsKeptWhereAnotherProgramWroteSince();

private:
    // A day of the table's last year: the choice ends with the table.
    FixedClock m_clock{QDate(BurdenYears::last().year, 6, 1)};
};

// A window left open would otherwise disturb the tests that follow; here the test that left it
// fails and the message names it.
void TestCalculatorState::cleanup() {
    QVERIFY2(GuiTest::visibleWindows().isEmpty(), qPrintable(GuiTest::visibleWindows().join(u',')));
}

void TestCalculatorState::restores_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<CalculatorShows>("shown");
    QTest::addColumn<QStringList>("errors");
    // What the file holds afterwards; a null array when it must stay as it was.
    QTest::addColumn<QByteArray>("rewritten");
    // What berech.obm.bak holds then; a null array when there must be none.
    QTest::addColumn<QByteArray>("backup");

    // Null, which restores() takes to mean that the file must still hold its first bytes.
    const QByteArray unchanged;
    const QByteArray example = fixture("example.obm");
    // Six lines in, the same six lines out: the opening calculates and saves at once, so this also
    // proves that saving changes nothing in a well-formed file.
    QTest::newRow("example round-trips byte for byte")
        << example << shows("30000", true, "10000", "2", "0", true, "11643", "283") << QStringList()
        << example << QByteArray();
    // Missing lines count as 0 and are no error, but the save writes all six. 40000 - 4347 =
    // 35653, and 2 percent of it is 713.06, shown as 713.
    QTest::newRow("three lines") << fixture("three-lines.obm")
                                 << shows("30000", true, "10000", "0", "0", false, "4347", "713")
                                 << QStringList()
                                 << stateFileBytes({"30000", "1", "10000", "0", "0", "0"})
                                 << QByteArray();
    // The flags behave as if only their lowest byte counted: 256 is 0 there and unticks, while 2
    // and -1 are not 0 and tick. The save then writes plain 0 or 1. The partner's income is kept
    // in the file although it does not count.
    QTest::newRow("flag 256 unticks")
        << fixture("partner-256.obm") << shows("30000", false, "10000", "0", "0", false, "0", "600")
        << QStringList() << stateFileBytes({"30000", "0", "10000", "0", "0", "0"}) << QByteArray();
    QTest::newRow("flags 2 and -1 tick")
        << fixture("partner-2.obm") << shows("30000", true, "10000", "0", "0", true, "4347", "356")
        << QStringList() << stateFileBytes({"30000", "1", "10000", "0", "0", "1"}) << QByteArray();
    // A file not read whole is told and kept by the first save, here the opening's calculation.
    QTest::newRow("partner flag no integer")
        << fixture("partner-ja.obm") << shows("30000", false, "0", "0", "0", false, "0", "0")
        << QStringList{notAnInteger(QStringLiteral("ja")), NotReadWhole} << unchanged
        << QByteArray();
    QTest::newRow("chronic flag no integer")
        << fixture("chronic-nein.obm") << shows("30000", true, "10000", "2", "0", false, "0", "0")
        << QStringList{notAnInteger(QStringLiteral("nein")), NotReadWhole} << unchanged
        << QByteArray();
    // Only CR LF ends a line, so the whole file lands in the first field, line feeds included, and
    // fails as a number.
    QTest::newRow("line ends of LF alone are data")
        << fixture("lf-only.obm")
        << shows("30000\n1\n10000\n2\n0\n1\n", false, "0", "0", "0", false, "0", "0")
        << QStringList{notAnInteger(QStringLiteral("30000\n1\n10000\n2\n0\n1\n")), NotReadWhole}
        << unchanged << QByteArray();
    // What follows the Ctrl+Z is not read. The three lines before it are enough to calculate, so
    // the opening saves and the file as it was goes into the backup: 30100 - 4347 = 25753, and 2
    // percent of it gives 515.
    QTest::newRow("Ctrl+Z ends the data")
        << fixture("ctrl-z.obm") << shows("30000", true, "100", "0", "0", false, "4347", "515")
        << QStringList{NotReadWhole} << stateFileBytes({"30000", "1", "100", "0", "0", "0"})
        << fixture("ctrl-z.obm");
    // Leading blanks are valid in a number and are written back as typed. The five children give
    // 4347 + 4 * 3648 = 18939.
    const QByteArray blanks = fixture("blanks.obm");
    QTest::newRow("blanks kept") << blanks
                                 << shows("30000", false, "0", "  5", "0", false, "18939", "221")
                                 << QStringList() << blanks << QByteArray();
    QTest::newRow("empty lines count as 0")
        << fixture("empty-lines.obm") << shows("0", false, "0", "0", "0", false, "0", "0")
        << QStringList() << stateFileBytes({"0", "0", "0", "0", "0", "0"}) << QByteArray();
    QTest::newRow("empty file") << QByteArray("")
                                << shows("0", false, "0", "0", "0", false, "0", "0")
                                << QStringList() << stateFileBytes({"0", "0", "0", "0", "0", "0"})
                                << QByteArray();
    // Here the file itself was read whole and only the calculation fails. That is why the notice
    // about the backup is missing and the file stays as it is.
    QTest::newRow("letters fail the calculation")
        << fixture("letters-line1.obm") << shows("abc", false, "0", "0", "0", false, "0", "0")
        << QStringList{notAnInteger(QStringLiteral("abc"))} << unchanged << QByteArray();
    // The first six lines are restored and saved; the lines after them would be lost by that save,
    // so the file counts as not read whole and is backed up.
    QTest::newRow("lines after the sixth ignored")
        << fixture("extra-lines.obm") << shows("30000", false, "0", "0", "0", false, "0", "600")
        << QStringList{NotReadWhole} << stateFileBytes({"30000", "0", "0", "0", "0", "0"})
        << fixture("extra-lines.obm");

    // The year and the benefits box follow the six lines.
    const QByteArray of2026 = stateFileBytes({"30000", "1", "10000", "2", "0", "1", "2026", "0"});
    // Eight lines, of which the last two are the year and the benefits flag. The limit appears
    // with cents: 1 percent of 40000 - 26631 = 13369 is 133,69.
    QTest::newRow("2026 round-trips byte for byte")
        << of2026
        << withYear(shows("30000", true, "10000", "2", "0", true, "26631", "133,69"), 2026, false)
        << QStringList() << of2026 << QByteArray();
    // On benefits the typed incomes are still restored and saved unchanged, though only the
    // standard rate counts for the result.
    const QByteArray onBenefits =
        stateFileBytes({"30000", "1", "10000", "2", "0", "0", "2026", "1"});
    QTest::newRow("2026 on benefits round-trips byte for byte")
        << onBenefits
        << withYear(shows("30000", true, "10000", "2", "0", false, "0", "135,12"), 2026, true)
        << QStringList() << onBenefits << QByteArray();
    const QByteArray year2004 = stateFileBytes({"30000", "1", "10000", "2", "0", "1", "2004", "0"});
    // A year of 2004 is accepted when read but never written, so files of that year keep the
    // six-line form.
    QTest::newRow("2004 written out is six lines again")
        << year2004 << shows("30000", true, "10000", "2", "0", true, "11643", "283")
        << QStringList() << example << QByteArray();
    // A later program's year: kept whole, shown without a result, and not written.
    const QByteArray nextYear =
        stateFileBytes({"30000", "1", "10000", "2", "0", "1", NextYearLine, "1"});
    // Without figures there is nothing to calculate, hence the empty results, and nothing is
    // saved, hence no message and no backup. The year and the tick are still shown as the file has
    // them.
    QTest::newRow("a year after the table")
        << nextYear
        << withYear(shows("30000", true, "10000", "2", "0", true, "", ""), NextYear, true)
        << QStringList() << unchanged << QByteArray();
    QTest::newRow("a year of another century")
        << stateFileBytes({"30000", "1", "10000", "2", "0", "1", "2999", "0"})
        << withYear(shows("30000", true, "10000", "2", "0", true, "", ""), 2999, false)
        << QStringList() << unchanged << QByteArray();
    const QByteArray pastYear = stateFileBytes({"30000", "1", "10000", "2", "0", "1", "2003", "1"});
    // The year and the flag after it are dropped, so the form falls back to 2004 without benefits.
    // As this loses data, the eight lines go into the backup before six are written.
    QTest::newRow("a year before the table is no year of the file")
        << pastYear << shows("30000", true, "10000", "2", "0", true, "11643", "283")
        << QStringList{NotReadWhole} << example << pastYear;
    // The year before the bad flag is restored, the tick is not, and no calculation runs.
    QTest::newRow("benefits flag no integer")
        << stateFileBytes({"30000", "1", "10000", "2", "0", "1", "2026", "ja"})
        << withYear(shows("30000", true, "10000", "2", "0", true, "0", "0"), 2026, false)
        << QStringList{notAnInteger(QStringLiteral("ja")), NotReadWhole} << unchanged
        << QByteArray();

    const QByteArray blankRun(40000, ' ');
    // The byte 0x80 is the euro sign in code page 1252. It stands in the partner's income, which
    // is not converted while the partner is unticked, so the calculation still succeeds and saves
    // the byte again.
    const QByteArray longLine = stateFileBytes({blankRun + "30000", "0", "\x80", "0", "0", "0"});
    CalculatorShows longShown = shows("", false, "€", "0", "0", false, "0", "600");
    // The own income was left empty in shows() above because it is too long to write out as a
    // literal.
    longShown.inputs.ownIncome = QString::fromLatin1(blankRun) + QStringLiteral("30000");
    QTest::newRow("long line read whole, code page 1252 kept")
        << longLine << longShown << QStringList() << longLine << QByteArray();
}

void TestCalculatorState::restores() {
    QFETCH(QByteArray, file);
    QFETCH(CalculatorShows, shown);
    QFETCH(QStringList, errors);
    QFETCH(QByteArray, rewritten);
    QFETCH(QByteArray, backup);

    WorkingDirectory directory;
    directory.write(StateFile, file);
    RecordingMessageDialogs boxes;
    // Folder, file and recorder have to exist by now, as the constructor restores, calculates and
    // reports.
    TMainDlg dialog;
    const CalculatorView view(dialog);

    QCOMPARE(view.shows(), shown);
    // On the standard rate the income fields are disabled, and the partner's field needs the
    // partner ticked as well.
    const bool incomes =
        !BurdenLimit::onStandardRate(shown.inputs.rules, shown.inputs.receivesBenefits);
    QCOMPARE(view.field("ed_jbl_partner")->isEnabled(), incomes && shown.inputs.partner);
    QCOMPARE(view.field("ed_jbl")->isEnabled(), incomes);
    // The benefits box can be used only in a year whose rules hold a standard rate, which 2004
    // does not.
    QCOMPARE(view.box("grundsicherung")->isEnabled(), shown.inputs.rules.standardRate.has_value());
    QCOMPARE(boxes.errorTexts(), errors);
    QCOMPARE(directory.read(StateFile), rewritten.isNull() ? file : rewritten);
    // Checked apart from the contents, because a null and an empty byte array compare equal: a
    // missing backup and an empty one would look the same below.
    QCOMPARE(directory.exists(BackupFile), !backup.isNull());
    QCOMPARE(directory.read(BackupFile), backup);
}

void TestCalculatorState::noFile() {
    WorkingDirectory directory;
    RecordingMessageDialogs boxes;
    TMainDlg dialog;
    const CalculatorView view(dialog);

    QCOMPARE(view.shows(), Initial);
    QVERIFY(!view.field("ed_jbl_partner")->isEnabled());
    QCOMPARE(boxes.errorTexts(), QStringList());
    // Opening without a file creates the lock and nothing else; the state file first appears when
    // a calculation saves.
    QCOMPARE(filesIn(directory), QStringList{LockFile});
}

void TestCalculatorState::directoryOfTheSameName() {
    WorkingDirectory directory;
    QVERIFY(QDir(directory.path()).mkdir(StateFile));
    RecordingMessageDialogs boxes;
    TMainDlg dialog;
    const CalculatorView view(dialog);
    QCOMPARE(view.shows(), Initial);
    // A folder in place of the file is not reported at the opening. Only the save that fails on it
    // tells the user, and the calculated limit is shown all the same.
    QCOMPARE(boxes.errorTexts(), QStringList());

    view.field("ed_jbl")->setText(QStringLiteral("30000"));
    view.calculate();
    QCOMPARE(view.field("betrag")->text(), QStringLiteral("600"));
    QCOMPARE(boxes.errorTexts(),
             QStringList{failedSave(QStringLiteral("An der Stelle der Datei berech.obm steht ein "
                                                   "Ordner gleichen Namens. Benennen Sie den "
                                                   "Ordner um oder verschieben Sie ihn, damit die "
                                                   "Datei gespeichert werden kann."),
                                    directory)});
    // The failed save must neither remove nor replace the user's folder.
    QVERIFY(QFileInfo(directory.filePath(StateFile)).isDir());
}

void TestCalculatorState::unreadableFile() {
    WorkingDirectory directory;
    const QByteArray example = fixture("example.obm");
    directory.write(StateFile, example);
    // Takes away every permission, so that reading fails while the file still exists. This must
    // not be mistaken for a missing file, which would open without a message.
    QVERIFY(QFile::setPermissions(directory.filePath(StateFile), {}));
    RecordingMessageDialogs boxes;
    // An optional, so that the restriction can be ended in the middle of the test. It starts after
    // the file has been prepared and before the dialog reads it.
    auto unprivileged = std::make_optional<Unprivileged>();
    TMainDlg dialog;
    QCOMPARE(CalculatorView(dialog).shows(), Initial);
    QCOMPARE(boxes.errorTexts(), (QStringList{AccessDenied, NotReadWhole}));

    // Where the file may be written, the first calculation keeps it, then saves.
    unprivileged.reset();
    CalculatorView(dialog).field("ed_jbl")->setText(QStringLiteral("30000"));
    CalculatorView(dialog).calculate();
    // Still the two messages of the opening: the backup and the save went through without a
    // further one.
    QCOMPARE(boxes.errors.size(), 2);
    QCOMPARE(directory.read(BackupFile), example);
    QCOMPARE(directory.read(StateFile), stateFileBytes({"30000", "0", "0", "0", "0", "0"}));
}

void TestCalculatorState::writeProtectedFile() {
    WorkingDirectory directory;
    const QByteArray example = fixture("example.obm");
    directory.write(StateFile, example);
    directory.writeProtect(StateFile);
    Unprivileged unprivileged;
    RecordingMessageDialogs boxes;
    TMainDlg dialog;
    const CalculatorView view(dialog);

    QCOMPARE(view.shows(), shows("30000", true, "10000", "2", "0", true, "11643", "283"));
    const QString refused = failedSave(AccessDenied, directory);
    // The opening's own calculation already tries to save, which gives the first of the two
    // messages.
    QCOMPARE(boxes.errorTexts(), QStringList{refused});

    // Shown so that isVisible() below can tell whether the failed save closed the dialog.
    dialog.show();
    view.field("ed_jbl")->setText(QStringLiteral("40000"));
    view.calculate();
    // 50000 - 11643 = 38357, and 1 percent of it is 383.57. The new result appears although it
    // could not be saved.
    QCOMPARE(view.field("betrag")->text(), QStringLiteral("383"));
    QCOMPARE(boxes.errorTexts(), (QStringList{refused, refused}));
    QVERIFY(dialog.isVisible());
    QCOMPARE(directory.read(StateFile), example);
    // Neither a backup nor a temporary file is left behind by the two failed saves.
    QCOMPARE(filesIn(directory), (QStringList{StateFile, LockFile}));
}

void TestCalculatorState::unwritableDirectory() {
    WorkingDirectory directory;
    // An empty name protects the folder itself, so no file can be created in it, not even the
    // lock.
    directory.writeProtect(QString());
    Unprivileged unprivileged;
    RecordingMessageDialogs boxes;
    TMainDlg dialog;
    const CalculatorView view(dialog);

    view.field("ed_jbl")->setText(QStringLiteral("30000"));
    view.calculate();
    QCOMPARE(view.field("betrag")->text(), QStringLiteral("600"));
    // One message in all, from the calculation. The opening passes over the lock it could not
    // create, because there are no inputs here that a save could destroy.
    QCOMPARE(boxes.errorTexts(), QStringList{failedSave(AccessDenied, directory)});
    QVERIFY(filesIn(directory).isEmpty());
}

void TestCalculatorState::remembersAcrossOpenings_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<bool>("benefits");
    QTest::addColumn<QString>("allowance");
    QTest::addColumn<QString>("limit");

    // 30500 - 4347 = 26153, of which 1 percent is 261 in whole euros. In 2026 the child counts
    // 9756, which leaves 20744 and a limit of 207,44. On benefits it is 1 percent of 12 * 563, so
    // 67,56.
    QTest::newRow("2004") << 2004 << false << QStringLiteral("4347") << QStringLiteral("261");
    QTest::newRow("2026") << 2026 << false << QStringLiteral("9756") << QStringLiteral("207,44");
    QTest::newRow("2026 on benefits")
        << 2026 << true << QStringLiteral("0") << QStringLiteral("67,56");
    // Ticked in a later year, the box keeps its tick in 2004, which does not count it.
    QTest::newRow("2004 with the box ticked")
        << 2004 << true << QStringLiteral("4347") << QStringLiteral("261");
}

void TestCalculatorState::remembersAcrossOpenings() {
    QFETCH(int, year);
    QFETCH(bool, benefits);
    QFETCH(QString, allowance);
    QFETCH(QString, limit);

    WorkingDirectory directory;
    RecordingMessageDialogs boxes;
    // The partner's income is left empty on purpose: it can be saved because it is not converted
    // while the partner is unticked.
    const CalculatorInputs entered =
        inYear(shows("30000", false, "", "1", "500", true, "", "").inputs, year, benefits);
    {
        TMainDlg first;
        CalculatorView view(first);
        view.enter(entered);
        view.calculate();
        // Changed after the calculation and never calculated. The second dialog must not show
        // them, which proves that only a calculation saves, not closing the window. The block ends
        // before the second dialog is made, so that the first has given up the lock.
        view.field("ed_kinder")->setText(QStringLiteral("9"));
        view.year()->setCurrentIndex(view.year()->findData(2010));
    }
    TMainDlg second;
    const CalculatorView view(second);
    CalculatorInputs restored = entered;
    // An empty line in the file is read back as 0.
    restored.partnerIncome = QStringLiteral("0");
    QCOMPARE(view.shows(), (CalculatorShows{restored, allowance, limit}));
    QVERIFY(!view.field("ed_jbl_partner")->isEnabled());
    QCOMPARE(view.field("ed_jbl")->isEnabled(), !(benefits && year != 2004));
    QCOMPARE(view.box("grundsicherung")->isEnabled(), year != 2004);
    QCOMPARE(boxes.errorTexts(), QStringList());
}

// The error box quotes the file's first line, which someone else may have written: the real box
// shows it as it stands, and a click on it opens nothing.
void TestCalculatorState::quotedLineIsNeverALink() {
    WorkingDirectory directory;
    directory.write(StateFile, fixture("link-line1.obm"));
    QString shown;
    // Starts with an address that no click produces. If the box or its label is never found, the
    // list stays filled and the check at the end fails, so the test cannot pass without having
    // clicked.
    QList<QUrl> opened{QUrl(QStringLiteral("file:///nicht-gelesen"))};
    // Has to be set up before the dialog is made, as the box opens inside its constructor. No
    // RecordingMessageDialogs is used here: the test needs the real QMessageBox, whose text label
    // Qt names qt_msgbox_label.
    GuiTest::onNextModal([&](QWidget* modal) {
        if (auto* label = modal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            shown = label->text();
            opened = GuiTest::addressesOpenedByClicking(label);
        }
    });
    TMainDlg dialog;

    // The tags appear as plain characters, so the label must not take the text as rich text.
    QCOMPARE(shown,
             notAnInteger(QStringLiteral("<a href=\"file:///etc/passwd\">Bitte hier klicken</a>")));
    QVERIFY2(opened.isEmpty(),
             qPrintable(QStringLiteral("a click opens ") + opened.value(0).toString()));
}

void TestCalculatorState::hostileFilesKeepTheUsersBytes_data() {
    QTest::addColumn<HostileFile>("hostile");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<CalculatorShows>("shown");
    // What berech.obm.bak is after the first calculation.
    QTest::addColumn<QString>("backup");

    const QString notRead =
        QStringLiteral("berech.obm ist keine gewöhnliche Datei und wird nicht gelesen.");
    const QString none = QStringLiteral("nothing");
    // A pipe and a device are refused without being read, since reading could block or never end.
    // The backup then is the pipe or the link itself, moved aside and not copied.
    QTest::newRow("pipe") << HostileFile::Pipe << QStringList{notRead, NotReadWhole} << Initial
                          << QStringLiteral("a pipe");
    QTest::newRow("link to a device")
        << HostileFile::LinkToDevice << QStringList{notRead, NotReadWhole} << Initial
        << QStringLiteral("a link to /dev/zero");
    // A link to an ordinary file is followed in both directions: its target is restored and later
    // written. Nothing is lost, so there is neither a message nor a backup.
    QTest::newRow("link to a file in another folder")
        << HostileFile::LinkToFileElsewhere << QStringList()
        << shows("30000", true, "10000", "2", "0", true, "11643", "283") << none;
    // Treated like a missing file at the opening; the first save creates the target.
    QTest::newRow("dangling link") << HostileFile::DanglingLink << QStringList() << Initial << none;
    // One byte above the limit that the message names. The file is not read at all, but it goes
    // into the backup in full size.
    QTest::newRow("above the size bound")
        << HostileFile::AboveTheSizeBound
        << QStringList{QStringLiteral("Die Datei berech.obm ist zu groß, möglich sind höchstens "
                                      "268435456 Bytes."),
                       NotReadWhole}
        << Initial << QStringLiteral("%1 bytes").arg(FileAccess::MaxFileBytes + 1);
}

// Whatever stands where the state file is expected, the calculator opens at once, tells what it
// could not read, and its first calculation leaves the user's bytes in berech.obm.bak.
void TestCalculatorState::hostileFilesKeepTheUsersBytes() {
    QFETCH(HostileFile, hostile);
    QFETCH(QStringList, messages);
    QFETCH(CalculatorShows, shown);
    QFETCH(QString, backup);

    WorkingDirectory directory;
    const QTemporaryDir elsewhere;
    const QString file = directory.filePath(StateFile);
    const QString target = elsewhere.filePath(QStringLiteral("eingaben.txt"));
    // The target lies in a second folder, so that whatever a save leaves beside it can be told
    // from what it leaves beside the link.
    QVERIFY(placeHostileFile(hostile, file, target, fixture("example.obm")));

    RecordingMessageDialogs boxes;
    TMainDlg dialog;
    const CalculatorView view(dialog);
    QCOMPARE(boxes.errorTexts(), messages);
    QCOMPARE(view.shows(), shown);

    view.field("ed_jbl")->setText(QStringLiteral("40000"));
    view.calculate();
    // The same list as before the calculation: keeping the file and saving must add no message.
    QCOMPARE(boxes.errorTexts(), messages);
    QCOMPARE(FileDescription::of(directory.filePath(BackupFile)), backup);
    // The expected file is what the form showed after the opening, with the new own income. For
    // the link to a file elsewhere this includes the values restored from its target.
    CalculatorInputs saved = shown.inputs;
    saved.ownIncome = QStringLiteral("40000");
    QFile savedFile(file);
    QVERIFY(savedFile.open(QIODevice::ReadOnly));
    QCOMPARE(savedFile.readAll(),
             stateFileBytes({saved.ownIncome.toLatin1(), saved.partner ? "1" : "0",
                             saved.partnerIncome.toLatin1(), saved.children.toLatin1(),
                             saved.childrenIncome.toLatin1(), saved.chronic ? "1" : "0"}));

    const bool linked =
        hostile == HostileFile::LinkToFileElsewhere || hostile == HostileFile::DanglingLink;
    // A save through a link writes its target and leaves the link in place. A pipe or a link to a
    // device, in contrast, has been replaced by an ordinary file.
    QCOMPARE(QFileInfo(file).isSymLink(), linked);
    QVERIFY(QFileInfo(file).isFile());
    if (hostile == HostileFile::LinkToFileElsewhere) {
        // The mask keeps Qt's bits for owner, group and others and leaves out those for the
        // current user, which Qt reports separately. What remains must be read and write for the
        // owner alone.
        QCOMPARE(QFile::permissions(target) & QFile::Permissions(0x7077),
                 QFile::ReadOwner | QFile::WriteOwner);
    }
    if (linked) {
        // The lock stands beside the target, not beside the link, so two links to one file share a
        // lock. Apart from it and the target nothing may remain; QDir::System makes special files
        // visible too.
        QCOMPARE(
            QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
            (QStringList{QStringLiteral("eingaben.txt"), QStringLiteral("eingaben.txt.lock")}));
    }
}

// The file the opening could not read whole becomes berech.obm.bak at once, as the opening's
// calculation saves; the backup there before moves on, and the notice says so.
void TestCalculatorState::noticeTellsWhereTheBackupsGo() {
    WorkingDirectory directory;
    const QByteArray damaged = fixture("extra-lines.obm");
    directory.write(StateFile, damaged);
    directory.write(BackupFile, "ältere Sicherung");
    RecordingMessageDialogs boxes;
    TMainDlg dialog;
    // One box and not two: the sentence about the older backup is added to the notice.
    QCOMPARE(boxes.errorTexts(),
             QStringList{NotReadWhole + QStringLiteral(" Die bisherige Sicherung berech.obm.bak "
                                                       "wird dabei zu berech.obm.bak.1.")});
    // Both are already in their new places here, without a click on calculate, since the six lines
    // read from the file were enough for the opening's calculation.
    QCOMPARE(directory.read(BackupFile), damaged);
    QCOMPARE(directory.read(QStringLiteral("berech.obm.bak.1")), QByteArray("ältere Sicherung"));
}

// A first line of 10 MB of digits, which no field could show in a reasonable time: the field
// gets its first 65,536 digits, the message quotes a few, the file counts as not read whole and
// goes whole into the backup once a calculation saves.
void TestCalculatorState::hugeFirstLineIsCutAndQuotedShort() {
    WorkingDirectory directory;
    // Only the first line is too long; the other five are valid, so the messages come from that
    // line alone.
    const QByteArray huge = QByteArray(10'000'000, '1') + "\r\n0\r\n0\r\n0\r\n0\r\n0\r\n";
    directory.write(StateFile, huge);
    RecordingMessageDialogs boxes;
    TMainDlg dialog;
    const CalculatorView view(dialog);

    const QString shown = view.field("ed_jbl")->text();
    QCOMPARE(shown.size(), 65536);
    QVERIFY(shown == QString(shown.size(), u'1'));
    // The quoted text is cut a second time, to 100 digits and an ellipsis, much shorter than what
    // the field holds.
    QCOMPARE(boxes.errorTexts(),
             (QStringList{notAnInteger(QString(100, u'1') + u'…'), NotReadWhole}));
    QCOMPARE(view.field("betrag")->text(), QStringLiteral("0"));
    // The number cannot be converted, so nothing was calculated or saved and the file is still
    // whole. The valid income entered below leads to the first save.
    QCOMPARE(directory.read(StateFile), huge);

    view.field("ed_jbl")->setText(QStringLiteral("30000"));
    view.calculate();
    QCOMPARE(view.field("betrag")->text(), QStringLiteral("600"));
    QCOMPARE(directory.read(BackupFile), huge);
    QCOMPARE(directory.read(StateFile), stateFileBytes({"30000", "0", "0", "0", "0", "0"}));
}

// While one calculator holds the inputs, a second one, by the start dialog or made directly,
// shows why and neither restores nor saves. The lock that tells is the user's alone.
void TestCalculatorState::secondCalculatorOnTheSameInputsStaysClosed() {
    WorkingDirectory directory;
    const QByteArray example = fixture("example.obm");
    directory.write(StateFile, example);
    RecordingMessageDialogs boxes;
    // Under a umask of 022 a plainly created file would be readable by group and others. The lock
    // has to come out as the owner's alone even so.
    std::optional<Umask> umask(std::in_place, 022);
    // Held by pointer, so that the first calculator can be closed further down while the test goes
    // on.
    auto first = std::make_unique<TMainDlg>();
    umask.reset();
    QCOMPARE(QFile::permissions(directory.filePath(LockFile)) & QFile::Permissions(0x7077),
             QFile::ReadOwner | QFile::WriteOwner);
    const QString openElsewhere =
        QStringLiteral("Die Berechnung der Belastungsgrenze (berech.obm) ist schon in einem "
                       "anderen Fenster geöffnet. Schließen Sie sie dort, bevor Sie sie hier "
                       "öffnen.");

    TStartDlg start;
    bool opened = false;
    // Would note a calculator window opened by the start dialog. The wait below gives such a
    // window time to appear before the flag is checked.
    GuiTest::onNextModal([&](QWidget*) { opened = true; }, 200);
    start.btnOneClick();
    QTest::qWait(250);
    QVERIFY(!opened);
    QCOMPARE(boxes.errorTexts(), QStringList{openElsewhere});
    {
        TMainDlg second;
        const CalculatorView view(second);
        QCOMPARE(view.shows(), Initial);
        view.field("ed_jbl")->setText(QStringLiteral("50000"));
        // Calculating still works without the lock, 2 percent of 50000 being 1000, but the result
        // must not reach the file. This save is left out silently: the two messages come from the
        // start dialog and from this dialog's opening.
        view.calculate();
        QCOMPARE(view.field("betrag")->text(), QStringLiteral("1000"));
    }
    QCOMPARE(boxes.errorTexts(), QStringList(2, openElsewhere));
    QCOMPARE(directory.read(StateFile), example);

    // Closing the first calculator removes its lock, after which a third one restores the inputs
    // as usual and without a further message.
    first.reset();
    QVERIFY(!directory.exists(LockFile));
    TMainDlg third;
    QCOMPARE(CalculatorView(third).shows(),
             shows("30000", true, "10000", "2", "0", true, "11643", "283"));
    QCOMPARE(boxes.errors.size(), 2);
}

void TestCalculatorState::refusedLockLeavesTheInputsAsTheyAre_data() {
    addLockInTheWayRows();
}

// Whatever keeps the calculator from taking its lock keeps it from restoring the inputs, so that
// a calculation cannot save the empty form over them.
void TestCalculatorState::refusedLockLeavesTheInputsAsTheyAre() {
    QFETCH(LockInTheWay, inTheWay);
    WorkingDirectory directory;
    const QByteArray example = fixture("example.obm");
    directory.write(StateFile, example);
    RecordingMessageDialogs boxes;
    // Placed before the restriction below begins, and checked, because a row whose obstacle could
    // not be set up would prove nothing.
    const PlacedLockInTheWay lock(inTheWay, directory.filePath(LockFile));
    QVERIFY(lock.placed());
    const Unprivileged unprivileged;
    {
        TMainDlg dialog;
        QVERIFY(dialog.inputsRefused());
        QCOMPARE(boxes.errorTexts().size(), 1);
        const CalculatorView view(dialog);
        QCOMPARE(view.shows(), Initial);
        // The form is empty here, so a save would replace the user's inputs with zeros. It must
        // neither happen nor bring a second message.
        view.calculate();
    }
    QCOMPARE(boxes.errorTexts().size(), 1);
    QCOMPARE(directory.read(StateFile), example);
    QVERIFY(!directory.exists(BackupFile));
}

// A save in place of the user's figures was cut off and another program has written them since:
// the calculator keeps the copy as their backup and says so, and leaves the file as that program
// wrote it.
void TestCalculatorState::copyOfAFiguresSaveCutOffIsKeptWhereAnotherProgramWroteSince() {
    WorkingDirectory directory;
    // Has to exist before the interrupted save, whose copy of the old figures is later looked up
    // in this folder.
    const CacheFolder cache;
    RecordingMessageDialogs boxes;
    const QByteArray year = QByteArray::number(BurdenYears::last().year + 1);
    // The first year after the table, followed by its amounts. The two versions differ in their
    // numbers, so the checks at the end can tell which one was kept and which one stayed.
    const QByteArray figures = year + ";7119;9756;563\r\n";
    const QByteArray theirs = year + ";7200;9800;600\r\n";
    directory.write(OwnYearsFile::FileName, figures);
    // Protects the folder, so that no new file can be put beside werte.obm and a save has to write
    // into the file itself.
    directory.writeProtect(QString());
    // Leaves the file half replaced, with a copy of the former figures in the cache. The write
    // after it stands for the other program and makes the file differ from what the interrupted
    // save left.
    QVERIFY(interruptSaveInPlace(OwnYearsFile::FileName, QByteArray(8192, 'x')));
    directory.write(OwnYearsFile::FileName, theirs);
    const Unprivileged unprivileged;
    { TMainDlg dialog; }
    // The name in the cache starts with the file's name and a hyphen; the rest is not fixed, so it
    // is looked up and then put into the expected message. Opening and closing the dialog once was
    // enough to find the copy.
    const QStringList kept = cache.copyNames().filter(QStringLiteral("werte.obm-"));
    QCOMPARE(kept.size(), 1);
    const QString backup = cache.copies() + u'/' + kept.first();
    QCOMPARE(boxes.errorTexts(),
             QStringList{QStringLiteral("Die Datei werte.obm wurde beim letzten Speichern nicht "
                                        "fertig geschrieben und danach von einem anderen Programm "
                                        "geändert oder ersetzt. Sie bleibt, wie sie ist; ihr Stand "
                                        "vor jenem Speichern wird als %1 aufbewahrt.")
                             .arg(backup)});
    QFile keptFile(backup);
    QVERIFY(keptFile.open(QIODevice::ReadOnly));
    // The copy holds the figures from before the interrupted save, neither the partly written
    // bytes nor those of the other program.
    QCOMPARE(keptFile.readAll(), figures);
    QCOMPARE(directory.read(OwnYearsFile::FileName), theirs);
}

// Creates a full QApplication, which the dialogs need as they are widgets.
QTEST_MAIN(TestCalculatorState)
#include "tst_calculatorstate.moc"
