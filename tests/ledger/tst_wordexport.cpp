#include "ledger/LedgerFile.h"
#include "platform/core/CellTable.h"
#include "platform/core/DecimalSeparator.h"
#include "tests/support/FixedClock.h"
#include "tests/support/GuiTest.h"
#include "tests/support/Ledger.h"
#include "tests/support/LedgerRows.h"
#include "tests/support/RecordingAutomation.h"
#include "tests/support/RecordingMessageDialogs.h"
#include "tests/support/WordExportSteps.h"
#include "tests/support/WorkingDirectory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

#include <functional>

Q_DECLARE_METATYPE(RecordingAutomation::Hold)

namespace {

using Rows = QList<QStringList>;

// The calls of a whole export of that table to the recording objects, in order.
QStringList exportCalls(const Rows& table) {
    const int rows = int(table.size());
    // The first row sets the width for the whole table, so there must be at least one row and none
    // may be shorter than the first.
    const int columns = int(table[0].size());
    // Objects are numbered in the order they are handed out. Setting Visible yields none, so these
    // eight calls use up only #1 to #7.
    QStringList calls = {QStringLiteral("#1 = create Word.Application"),
                         QStringLiteral("#1.Visible = true"),
                         QStringLiteral("#2 = #1.Documents"),
                         QStringLiteral("#3 = #2.Add"),
                         QStringLiteral("#4 = #1.Selection"),
                         QStringLiteral("#5 = #4.Range"),
                         QStringLiteral("#6 = #3.Tables"),
                         QStringLiteral("#7 = #6.Add(#5, &%1, &%2)").arg(rows).arg(columns)};
    // The first cell is #8 and its range #9; the seventh cell is #8 + 6 * 2 = #20 and its range
    // #21.
    int cell = 8;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const QString range = u'#' + QString::number(cell + 1);
            // Cell counts from one and the lists from zero, so table[0][0] is expected as Cell(1,
            // 1).
            calls << QStringLiteral("#%1 = #7.Cell(%2, %3)").arg(cell).arg(row + 1).arg(column + 1)
                  << range + QStringLiteral(" = #") + QString::number(cell) +
                         QStringLiteral(".Range")
                  << range + QStringLiteral(".Text = \"") + table[row][column] + u'"';
            // Three calls for each cell but only two objects, since setting Text yields none.
            cell += 2;
        }
    }
    return calls;
}

// The progress dialog that shows now, if any.
QProgressDialog* shownProgress() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QProgressDialog*>(window); dialog && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

// Counts the progress dialogs that show while it lives.
class ProgressWatch : public QObject {
public:
    ProgressWatch() { qApp->installEventFilter(this); }
    ~ProgressWatch() override { qApp->removeEventFilter(this); }
    ProgressWatch(const ProgressWatch&) = delete;
    ProgressWatch& operator=(const ProgressWatch&) = delete;

    int shown = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        shown += event->type() == QEvent::Show && qobject_cast<QProgressDialog*>(watched) ? 1 : 0;
        return false;
    }
};

using WordExportSteps::busy;
using WordExportSteps::exportEnded;

// An export calls Add twice, first on Documents and then on Tables. The second is meant here: the
// document exists by then, but no cell has been asked for.
const RecordingAutomation::Hold TablesAdd{QStringLiteral("Add"), 2};

// The progress of an export comes at half a second on the clock; where the clock stands still, it
// stays away from what a test looks at.
const QDate Today(2026, 3, 1);

// What a word processor is given to answer in the tests that wait for the watchdog.
constexpr qint64 ShortBoundMs = 100;

} // namespace

class TestWordExport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void everyCellInOrder_data();
    void everyCellInOrder();
    void wordMissingDoesNothing();
    void failureEndsExportAtFailingCall_data();
    void failureEndsExportAtFailingCall();
    void ledgerStaysUsableWhileTheExportRuns();
    void wordProcessorThatStopsAnsweringIsGivenUp();
    void wordProcessorThatWorksIsWaitedFor_data();
    void wordProcessorThatWorksIsWaitedFor();
    void closingTheLedgerGivesTheExportUp();
    void longExportShowsItsProgressAndStopsAtAbbrechen_data();
    void longExportShowsItsProgressAndStopsAtAbbrechen();
};

void TestWordExport::init() {
    // The totals expected below, such as "5,00 €", are written with a decimal comma and depend on
    // this.
    DecimalSeparator::adopt(QLocale(QLocale::German, QLocale::Germany));
}

void TestWordExport::cleanup() {
    // QtTest calls this after each test and each data row, so a window or a busy cursor left
    // behind is reported with the test that left it.
    QVERIFY2(GuiTest::visibleWindows().isEmpty(), qPrintable(GuiTest::visibleWindows().join(u',')));
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestWordExport::everyCellInOrder_data() {
    QTest::addColumn<Rows>("table");
    QTest::addColumn<bool>("fill");
    QTest::newRow("new ledger") << LedgerRows::defaultRows() << false;
    QTest::newRow("twelve rows with euro and umlauts") << LedgerRows::twelveRows() << true;
}

void TestWordExport::everyCellInOrder() {
    QFETCH(Rows, table);
    QFETCH(bool, fill);
    RecordingAutomation word;
    Ledger ledger;
    if (fill) {
        LedgerRows::fill(*ledger.grid, table);
    }
    QCOMPARE(LedgerRows::rowsOf(*ledger.grid), table);
    RecordingMessageDialogs boxes;
    const ProgressWatch progress;

    ledger.press(QStringLiteral("btnWord"));
    QVERIFY(busy());
    QVERIFY(exportEnded());

    // A short export shows no progress.
    QCOMPARE(progress.shown, 0);
    QCOMPARE(word.calls, exportCalls(table));
    QCOMPARE(word.liveObjects(), 0);
    QCOMPARE(boxes.errors.size(), 0);
    QCOMPARE(LedgerRows::rowsOf(*ledger.grid), table);
}

void TestWordExport::wordMissingDoesNothing() {
    RecordingAutomation word;
    word.failCreation = true;
    Ledger ledger;
    RecordingMessageDialogs boxes;

    ledger.press(QStringLiteral("btnWord"));
    QVERIFY(exportEnded());

    // A failed creation is the one failure that shows no message; the later ones each put up an
    // error box.
    QCOMPARE(word.calls, QStringList{QStringLiteral("create Word.Application fails")});
    QCOMPARE(boxes.errors.size(), 0);
    QCOMPARE(LedgerRows::rowsOf(*ledger.grid), LedgerRows::defaultRows());
}

void TestWordExport::failureEndsExportAtFailingCall_data() {
    QTest::addColumn<QString>("unknownMember");
    QTest::addColumn<QString>("failingMember");
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<quint32>("code");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("lastCall");
    QTest::addColumn<int>("callCount");
    QTest::addColumn<QString>("message");

    // The eight opening calls succeed and the first Cell call is the ninth. Only unknownMember
    // matters in this row, as a name there keeps the server failure from being set.
    QTest::newRow("unknown member") << QStringLiteral("Cell") << QString() << 0 << 0u << QString()
                                    << QStringLiteral("#7.Cell(1, 1) fails") << 9
                                    << QStringLiteral("Die Methode 'Cell' wird vom "
                                                      "Automatisierungsobjekt nicht unterstützt.");
    // The seventh cell is the second of the second row.
    QTest::newRow("server's description mid-way")
        << QString() << QStringLiteral("Text") << 7 << 0x800a11fdu
        << QStringLiteral("Das Dokument ist schreibgeschützt")
        << QStringLiteral("#21.Text = \"\" fails") << 8 + 6 * 3 + 3
        << QStringLiteral("Das Dokument ist schreibgeschützt.");
    // The first Add is the new document's.
    QTest::newRow("code without description")
        << QString() << QStringLiteral("Add") << 2 << 0x80010108u << QString()
        << QStringLiteral("#6.Add(#5, &5, &4) fails") << 8
        << QStringLiteral("OLE-Fehler 80010108.");
}

void TestWordExport::failureEndsExportAtFailingCall() {
    QFETCH(QString, unknownMember);
    QFETCH(QString, failingMember);
    QFETCH(int, occurrence);
    QFETCH(quint32, code);
    QFETCH(QString, description);
    QFETCH(QString, lastCall);
    QFETCH(int, callCount);
    QFETCH(QString, message);

    RecordingAutomation word;
    Ledger ledger;
    if (!unknownMember.isEmpty()) {
        word.unknownMembers = {unknownMember};
    } else {
        word.serverFailure =
            RecordingAutomation::ServerFailure{failingMember, occurrence, code, description};
    }
    RecordingMessageDialogs boxes;
    // Both start with values that fail the checks below, so a box that never appears cannot pass
    // for one that came at the right time.
    int liveAtBox = -1;
    bool busyAtBox = true;
    boxes.onError = [&](const QString&) {
        liveAtBox = word.liveObjects();
        busyAtBox = busy();
    };

    ledger.press(QStringLiteral("btnWord"));
    QVERIFY(exportEnded());

    QCOMPARE(word.calls.size(), callCount);
    QCOMPARE(word.calls.last(), lastCall);
    QCOMPARE(boxes.errorTexts(), QStringList{message});
    // By the time the message is shown the export has released its objects and is no longer busy,
    // so a user who leaves the box open holds nothing of the word processor.
    QCOMPARE(liveAtBox, 0);
    QVERIFY(!busyAtBox);
    QCOMPARE(LedgerRows::rowsOf(*ledger.grid), LedgerRows::defaultRows());
    // Typing changes the grid, so this has to come after the comparison with the default rows. The
    // export below is checked only by its number of calls, which the new fee does not alter.
    QCOMPARE(ledger.totalAfterTypingFee(QStringLiteral("5")), QStringLiteral("5,00 €"));

    // The next click starts afresh.
    word.unknownMembers.clear();
    word.serverFailure.reset();
    word.calls.clear();
    ledger.press(QStringLiteral("btnWord"));
    QVERIFY(exportEnded());
    // Five rows of four cells: 8 + 60 = 68 calls. The one error counted next is still that of the
    // first click.
    QCOMPARE(word.calls.size(), 8 + 5 * 4 * 3);
    QCOMPARE(boxes.errors.size(), 1);
}

// While the word processor works, the user goes on with the ledger; the export takes the table as
// it was at the click, and a second click meanwhile starts nothing.
void TestWordExport::ledgerStaysUsableWhileTheExportRuns() {
    const FixedClock progressStaysAway(Today);
    RecordingAutomation word;
    word.hold = TablesAdd;
    Ledger ledger;
    RecordingMessageDialogs boxes;

    ledger.press(QStringLiteral("btnWord"));
    QVERIFY(word.waitUntilHeld());
    QVERIFY(busy());
    QCOMPARE(ledger.totalAfterTypingFee(QStringLiteral("7")), QStringLiteral("7,00 €"));
    ledger.grid->setCell(2, 2, QStringLiteral("Apotheke"));
    ledger.press(QStringLiteral("btnWord"));
    QCOMPARE(word.callsSoFar().filter(QStringLiteral("create")).size(), 1);

    word.release();
    QVERIFY(exportEnded());
    QCOMPARE(word.calls, exportCalls(LedgerRows::defaultRows()));
    QCOMPARE(boxes.errors.size(), 0);
    QCOMPARE(ledger.grid->cell(2, 2), QStringLiteral("Apotheke"));
}

// A call left unanswered for the bound ends the export with a message; the call that hangs is left
// behind, and what it gives once it returns is not used. The next export starts anew.
void TestWordExport::wordProcessorThatStopsAnsweringIsGivenUp() {
    const FixedClock progressStaysAway(Today);
    RecordingAutomation word;
    word.answerWithinMs = ShortBoundMs;
    word.hold = RecordingAutomation::Hold{QStringLiteral("Add"), 1};
    Ledger ledger;
    RecordingMessageDialogs boxes;
    bool busyAtBox = true;
    boxes.onError = [&](const QString&) { busyAtBox = busy(); };

    QElapsedTimer clock;
    clock.start();
    ledger.press(QStringLiteral("btnWord"));
    QVERIFY(word.waitUntilHeld());
    QCOMPARE(ledger.totalAfterTypingFee(QStringLiteral("7")), QStringLiteral("7,00 €"));
    QTRY_COMPARE(boxes.errors.size(), 1);
    QCOMPARE_GE(clock.elapsed(), ShortBoundMs);
    QCOMPARE(boxes.errorTexts(),
             QStringList{QStringLiteral("LibreOffice antwortet nicht. Der Export wurde "
                                        "abgebrochen.")});
    QVERIFY(!busyAtBox);
    QVERIFY(!busy());

    word.release();
    QTRY_COMPARE(word.liveObjects(), 0);
    QCOMPARE(word.calls.last(), QStringLiteral("#3 = #2.Add"));
    QCOMPARE(boxes.errors.size(), 1);

    word.calls.clear();
    ledger.press(QStringLiteral("btnWord"));
    QVERIFY(exportEnded());
    QCOMPARE(word.calls.value(0), QStringLiteral("#4 = create Word.Application"));
    QCOMPARE(word.calls.size(), 8 + 5 * 4 * 3);
    QCOMPARE(boxes.errors.size(), 1);
}

void TestWordExport::wordProcessorThatWorksIsWaitedFor_data() {
    QTest::addColumn<bool>("stopsWorking");
    QTest::newRow("then answers") << false;
    QTest::newRow("then stops") << true;
}

// A word processor that takes many times the bound for a call, working all along, is waited for;
// once it stops working, the bound counts from there.
void TestWordExport::wordProcessorThatWorksIsWaitedFor() {
    QFETCH(bool, stopsWorking);
    const FixedClock progressStaysAway(Today);
    RecordingAutomation word;
    word.answerWithinMs = ShortBoundMs;
    word.hold = TablesAdd;
    word.setWorking(true);
    Ledger ledger;
    RecordingMessageDialogs boxes;

    ledger.press(QStringLiteral("btnWord"));
    QVERIFY(word.waitUntilHeld());
    QTest::qWait(int(5 * ShortBoundMs));
    QCOMPARE(boxes.errors.size(), 0);
    QVERIFY(busy());

    if (!stopsWorking) {
        word.release();
        QVERIFY(exportEnded());
        QCOMPARE(word.calls, exportCalls(LedgerRows::defaultRows()));
        QCOMPARE(boxes.errors.size(), 0);
        return;
    }
    QElapsedTimer sinceStopped;
    sinceStopped.start();
    word.setWorking(false);
    QTRY_COMPARE(boxes.errors.size(), 1);
    // The watchdog looks at the work a quarter of the bound apart.
    QCOMPARE_GE(sinceStopped.elapsed(), ShortBoundMs * 3 / 4);
    QVERIFY(!busy());
    word.release();
    QTRY_COMPARE(word.liveObjects(), 0);
}

// The ledger closed from the start dialog while the word processor works is saved and destroyed as
// always; the export is given up and ends at its next call.
void TestWordExport::closingTheLedgerGivesTheExportUp() {
    const FixedClock progressStaysAway(Today);
    const WorkingDirectory directory;
    RecordingAutomation word;
    word.hold = TablesAdd;
    RecordingMessageDialogs boxes;
    QVERIFY(WordExportSteps::closeLedgerDuringExport([&word] { return word.waitUntilHeld(); }));
    QVERIFY(!busy());

    CellTable saved;
    QCOMPARE(LedgerFile::LoadGridFromFile(saved, LedgerFile::FileName), FileRead::Whole);
    QCOMPARE(saved.cell(2, 1), QStringLiteral("Zahnarzt"));

    word.release();
    QTRY_COMPARE(word.liveObjects(), 0);
    QCOMPARE(word.calls.last(), QStringLiteral("#7 = #6.Add(#5, &5, &4)"));
    QCOMPARE(boxes.errors.size(), 0);
}

// Past half a second the export says how far it is; "Abbrechen", or the close box, ends it at the
// next call, so that not a call more reaches the word processor, and says what the document holds.
void TestWordExport::longExportShowsItsProgressAndStopsAtAbbrechen_data() {
    using Cancel = std::function<void(QProgressDialog&)>;
    QTest::addColumn<RecordingAutomation::Hold>("held");
    QTest::addColumn<Cancel>("cancel");
    QTest::addColumn<QString>("progressText");
    QTest::addColumn<QString>("cancelled");
    QTest::addColumn<QString>("lastCall");

    const Cancel abbrechen = [](QProgressDialog& dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton*>(), Qt::LeftButton);
    };
    const QString atRow2 = QStringLiteral("Der Export wurde bei Zeile 2 von 4 abgebrochen; was "
                                          "LibreOffice bis dahin erhalten hat, steht im neuen "
                                          "Dokument.");
    // The second cell of the second data row: after the header's four and the first row's four.
    const RecordingAutomation::Hold cellOfRow2{QStringLiteral("Text"), 10};
    QTest::newRow("Abbrechen at a row")
        << cellOfRow2 << abbrechen << QStringLiteral("Zeile 2 von 4 wird übertragen …") << atRow2
        << QStringLiteral("#27.Text = \"\"");
    // The dialog's own close event ends the export, which drops the dialog.
    QTest::newRow("the close box at a row")
        << cellOfRow2 << Cancel([](QProgressDialog& dialog) { dialog.close(); })
        << QStringLiteral("Zeile 2 von 4 wird übertragen …") << atRow2
        << QStringLiteral("#27.Text = \"\"");
    QTest::newRow("while the word processor starts")
        << RecordingAutomation::Hold{QStringLiteral("Visible"), 1} << abbrechen
        << QStringLiteral("LibreOffice wird gestartet …")
        << QStringLiteral("Der Export wurde abgebrochen, bevor LibreOffice eine Zeile erhalten "
                          "hat.")
        << QStringLiteral("#1.Visible = true");
    // With the last cell the word processor may take the whole table at once.
    QTest::newRow("with the table's last cell")
        << RecordingAutomation::Hold{QStringLiteral("Text"), 20} << abbrechen
        << QStringLiteral("Die Tabelle wird an LibreOffice übergeben …")
        << QStringLiteral("Der Export wurde abgebrochen, als die Tabelle schon an LibreOffice "
                          "übergeben wurde; sie steht ganz im neuen Dokument.")
        << QStringLiteral("#47.Text = \"\"");
}

void TestWordExport::longExportShowsItsProgressAndStopsAtAbbrechen() {
    using Cancel = std::function<void(QProgressDialog&)>;
    QFETCH(RecordingAutomation::Hold, held);
    QFETCH(Cancel, cancel);
    QFETCH(QString, progressText);
    QFETCH(QString, cancelled);
    QFETCH(QString, lastCall);

    FixedClock clock(Today);
    clock.msPerReading = 100;
    RecordingAutomation word;
    word.hold = held;
    Ledger ledger;
    RecordingMessageDialogs boxes;

    ledger.press(QStringLiteral("btnWord"));
    QVERIFY(word.waitUntilHeld());
    QTRY_VERIFY(shownProgress());
    QProgressDialog* progress = shownProgress();
    QCOMPARE(progress->windowTitle(), QStringLiteral("Word-Export"));
    QTRY_COMPARE(progress->labelText(), progressText);
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);

    cancel(*progress);
    QCOMPARE(boxes.informationTexts(), QStringList{cancelled});
    QVERIFY(!busy());
    QVERIFY(!shownProgress());
    QCOMPARE(ledger.totalAfterTypingFee(QStringLiteral("7")), QStringLiteral("7,00 €"));

    word.release();
    QTRY_COMPARE(word.liveObjects(), 0);
    QCOMPARE(word.calls.last(), lastCall);
    QCOMPARE(boxes.errors.size(), 0);
}

QTEST_MAIN(TestWordExport)
#include "tst_wordexport.moc"
