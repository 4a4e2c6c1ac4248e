#include "controls/StringGrid.h"
#include "platform/core/DecimalSeparator.h"
#include "tests/support/GuiTest.h"
#include "tests/support/Ledger.h"
#include "tests/support/LedgerRows.h"
#include "tests/support/RecordingAutomation.h"
#include "tests/support/RecordingMessageDialogs.h"

#include <QGuiApplication>
#include <QTest>

namespace {

using Rows = QList<QStringList>;

// The calls of a whole export of that table to the recording objects, in order.
QStringList exportCalls(const Rows& table) {
    const int rows = int(table.size());
    const int columns = int(table[0].size());
    QStringList calls = {QStringLiteral("#1 = create Word.Application"),
                         QStringLiteral("#1.Visible = true"),
                         QStringLiteral("#2 = #1.Documents"),
                         QStringLiteral("#3 = #2.Add"),
                         QStringLiteral("#4 = #1.Selection"),
                         QStringLiteral("#5 = #4.Range"),
                         QStringLiteral("#6 = #3.Tables"),
                         QStringLiteral("#7 = #6.Add(#5, &%1, &%2)").arg(rows).arg(columns)};
    int cell = 8;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const QString range = u'#' + QString::number(cell + 1);
            calls << QStringLiteral("#%1 = #7.Cell(%2, %3)").arg(cell).arg(row + 1).arg(column + 1)
                  << range + QStringLiteral(" = #") + QString::number(cell) +
                         QStringLiteral(".Range")
                  << range + QStringLiteral(".Text = \"") + table[row][column] + u'"';
            cell += 2;
        }
    }
    return calls;
}

bool busy() {
    return QGuiApplication::overrideCursor() &&
           QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
}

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
};

void TestWordExport::init() {
    DecimalSeparator::adopt(QLocale(QLocale::German, QLocale::Germany));
}

void TestWordExport::cleanup() {
    QVERIFY2(GuiTest::visibleWindows().isEmpty(), qPrintable(GuiTest::visibleWindows().join(u',')));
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
    Ledger ledger;
    if (fill) {
        LedgerRows::fill(*ledger.grid, table);
    }
    QCOMPARE(LedgerRows::rowsOf(*ledger.grid), table);
    RecordingAutomation word;
    RecordingMessageDialogs boxes;
    int idleCalls = 0;
    word.onCall = [&](const QString&) { idleCalls += busy() ? 0 : 1; };

    ledger.press(QStringLiteral("btnWord"));

    QCOMPARE(word.calls, exportCalls(table));
    QCOMPARE(word.liveObjects(), 0);
    QCOMPARE(idleCalls, 0);
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(boxes.errors.size(), 0);
    QCOMPARE(LedgerRows::rowsOf(*ledger.grid), table);
}

void TestWordExport::wordMissingDoesNothing() {
    Ledger ledger;
    RecordingAutomation word;
    word.failCreation = true;
    RecordingMessageDialogs boxes;

    ledger.press(QStringLiteral("btnWord"));

    QCOMPARE(word.calls, QStringList{QStringLiteral("create Word.Application fails")});
    QCOMPARE(boxes.errors.size(), 0);
    QVERIFY(!QGuiApplication::overrideCursor());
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

    Ledger ledger;
    RecordingAutomation word;
    if (!unknownMember.isEmpty()) {
        word.unknownMembers = {unknownMember};
    } else {
        word.serverFailure =
            RecordingAutomation::ServerFailure{failingMember, occurrence, code, description};
    }
    RecordingMessageDialogs boxes;
    int liveAtBox = -1;
    bool busyAtBox = true;
    boxes.onError = [&](const QString&) {
        liveAtBox = word.liveObjects();
        busyAtBox = busy();
    };

    ledger.press(QStringLiteral("btnWord"));

    QCOMPARE(word.calls.size(), callCount);
    QCOMPARE(word.calls.last(), lastCall);
    QCOMPARE(boxes.errorTexts(), QStringList{message});
    QCOMPARE(liveAtBox, 0);
    QVERIFY(!busyAtBox);
    QCOMPARE(LedgerRows::rowsOf(*ledger.grid), LedgerRows::defaultRows());
    QCOMPARE(ledger.totalAfterTypingFee(QStringLiteral("5")), QStringLiteral("5,00 €"));

    // The next click starts afresh.
    word.unknownMembers.clear();
    word.serverFailure.reset();
    word.calls.clear();
    ledger.press(QStringLiteral("btnWord"));
    QCOMPARE(word.calls.size(), 8 + 5 * 4 * 3);
    QCOMPARE(boxes.errors.size(), 1);
}

QTEST_MAIN(TestWordExport)
#include "tst_wordexport.moc"
