#include "ledger/liste.h"
#include "controls/StringGrid.h"
#include "tests/support/GuiTest.h"
#include "tests/support/RecordingMessageDialogs.h"
#include "tests/support/Unprivileged.h"
#include "tests/support/WorkingDirectory.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

QByteArray fixture(const QString& name) {
    QFile file(QStringLiteral(OBOLMETER_TEST_DATA "/ledger/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The ledger dialog as the start dialog opens it, in the current directory.
class OpenLedger {
public:
    OpenLedger() {
        dialog.show();
        grid = dialog.findChild<StringGrid*>(QStringLiteral("DataGrid"));
        total = dialog.findChild<QLabel*>(QStringLiteral("lblAllPrices"));
    }

    void typeInto(int column, int row, const QString& text) {
        grid->setCurrentCell(column, row);
        grid->cellEditor()->selectAll();
        GuiTest::typeText(grid->cellEditor(), text);
    }

    TListDlg dialog;
    StringGrid* grid = nullptr;
    QLabel* total = nullptr;
};

QStringList columnTexts(const StringGrid& grid, int column) {
    QStringList texts;
    for (int row = 0; row < grid.rowCount(); ++row) {
        texts.append(grid.cell(column, row));
    }
    return texts;
}

} // namespace

class TestLedgerPersistence : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void firstClosingWritesTheDefaultLedger();
    void reopenedLedgerShowsEveryCell();
    void refusedSaveKeepsDialogOpenUntilSaved_data();
    void refusedSaveKeepsDialogOpenUntilSaved();
    void failedLoadStillOpensTheDialog_data();
    void failedLoadStillOpensTheDialog();
    void ledgerWithoutFeeColumnOpens();
    void rowOperationsAreStored();
};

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
        OpenLedger ledger;
        ledger.typeInto(1, 1, QStringLiteral("05.01.04"));
        ledger.typeInto(2, 1, QStringLiteral("Ärztin, Überweisung für Öl & Maß: 10 €"));
        ledger.typeInto(3, 1, QStringLiteral("10"));
        ledger.typeInto(2, 2, QStringLiteral("Zahnärztin"));
        ledger.typeInto(3, 2, QStringLiteral("2,5"));
        ledger.grid->setCurrentCell(1, 3);
        QCOMPARE(ledger.total->text(), QStringLiteral("12,50 €"));
        ledger.dialog.close();
    }
    OpenLedger reopened;
    QCOMPARE(reopened.grid->rowTexts(1),
             (QStringList{QStringLiteral("1."), QStringLiteral("05.01.04"),
                          QStringLiteral("Ärztin, Überweisung für Öl & Maß: 10 €"),
                          QStringLiteral("10,00")}));
    QCOMPARE(reopened.grid->rowTexts(2),
             (QStringList{QStringLiteral("2."), QString(), QStringLiteral("Zahnärztin"),
                          QStringLiteral("2,50")}));
    QCOMPARE(reopened.total->text(), QStringLiteral("12,50 €"));
    reopened.dialog.close();
    QVERIFY(boxes.errors.isEmpty());
}

void TestLedgerPersistence::refusedSaveKeepsDialogOpenUntilSaved_data() {
    QTest::addColumn<bool>("fileExists");
    QTest::newRow("write-protected file") << true;
    QTest::newRow("unwritable directory") << false;
}

void TestLedgerPersistence::refusedSaveKeepsDialogOpenUntilSaved() {
    QFETCH(bool, fileExists);
    const WorkingDirectory directory;
    RecordingMessageDialogs boxes;
    if (fileExists) {
        directory.write(QStringLiteral("data.obm"), fixture(QStringLiteral("filled.obm")));
        directory.writeProtect(QStringLiteral("data.obm"));
    } else {
        directory.writeProtect(QString());
    }
    const QByteArray before = directory.read(QStringLiteral("data.obm"));

    OpenLedger ledger;
    const QStringList purposes = columnTexts(*ledger.grid, 2);
    {
        const Unprivileged unprivileged;
        ledger.typeInto(1, 1, QStringLiteral("neu"));
        ledger.dialog.close();
        QVERIFY(ledger.dialog.isVisible());
        ledger.dialog.close(); // closing again tries again
        QVERIFY(ledger.dialog.isVisible());
    }
    QCOMPARE(boxes.errorTexts(), QStringList(2, QStringLiteral("Dateizugriff verweigert.")));
    QCOMPARE(ledger.grid->cell(1, 1), QStringLiteral("neu"));
    QCOMPARE(columnTexts(*ledger.grid, 2), purposes);
    QCOMPARE(directory.read(QStringLiteral("data.obm")), before);

    QFile::setPermissions(fileExists ? directory.filePath(QStringLiteral("data.obm"))
                                     : directory.path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                              QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
    ledger.dialog.close();
    QVERIFY(!ledger.dialog.isVisible());
    QVERIFY(directory.read(QStringLiteral("data.obm")) != before);
}

void TestLedgerPersistence::failedLoadStillOpensTheDialog_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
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
    directory.write(QStringLiteral("data.obm"), file);
    RecordingMessageDialogs boxes;

    OpenLedger ledger;
    QCOMPARE(boxes.errorTexts(), QStringList{message});
    QVERIFY(ledger.dialog.isVisible());
    QCOMPARE(ledger.grid->columnCount(), columns);
    QCOMPARE(ledger.grid->rowCount(), 5);
    QCOMPARE(ledger.grid->rowTexts(0).mid(0, 4),
             (QStringList{QStringLiteral("Nr."), QStringLiteral("Datum"),
                          QStringLiteral("Zuzahlung für"), QStringLiteral("Gebühr")}));
    QCOMPARE(ledger.total->text(), QStringLiteral("0,00 €"));
    ledger.dialog.close();
}

void TestLedgerPersistence::ledgerWithoutFeeColumnOpens() {
    const WorkingDirectory directory;
    directory.write(QStringLiteral("data.obm"), "2\r\n2\r\n");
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
        press("btnAdd");
        ledger.typeInto(2, 5, QStringLiteral("Krankenhaus"));
        ledger.typeInto(3, 5, QStringLiteral("10"));
        press("btnUp");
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

int main(int argc, char** argv) {
    // The ledger's texts are German; its tests run under German regional settings.
    qputenv("LC_ALL", "de_DE.UTF-8");
    QApplication application(argc, argv);
    TestLedgerPersistence test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ledgerpersistence.moc"
