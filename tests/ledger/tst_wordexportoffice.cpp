#include "ledger/LedgerFile.h"
#include "platform/core/CellTable.h"
#include "platform/core/DecimalSeparator.h"
#include "platform/core/Seam.h"
#include "platform/desktop/Automation.h"
#include "tests/support/FixedClock.h"
#include "tests/support/GuiTest.h"
#include "tests/support/HeadlessOffice.h"
#include "tests/support/Ledger.h"
#include "tests/support/LedgerRows.h"
#include "tests/support/RecordingMessageDialogs.h"
#include "tests/support/WordExportSteps.h"
#include "tests/support/WorkingDirectory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

#include <atomic>
#include <functional>

namespace {

using Rows = QList<QStringList>;

using WordExportSteps::busy;
using WordExportSteps::exportEnded;

// What the office is given to answer where the tests stop it: short, so that the test waits little,
// and yet several times what the office needs for a call while it works on something else than
// the processor (it reads its files when it makes a document).
constexpr qint64 StoppedBoundMs = 1000;

// Passes every call on to the real automation object, and just before the given call of a member
// does to the office what a user might do during the export, on the test's own thread.
class InterruptingAutomation : public Automation {
public:
    InterruptingAutomation(QString member, int occurrence, std::function<void()> interruption)
        : m_member(std::move(member))
        , m_occurrence(occurrence)
        , m_interruption(std::move(interruption))
        , m_scope(*this) {}

    AutomationRef create(const QString& programmaticId, AutomationWatch& watch) override {
        AutomationRef real = Automation::real().create(programmaticId, watch);
        return real ? std::make_shared<Forward>(*this, std::move(real)) : nullptr;
    }

    qint64 answerMs() const override { return StoppedBoundMs; }

    bool interrupted() const { return m_interrupted; }
    // The export's objects not yet released.
    int liveObjects() const { return m_live; }

private:
    class Forward : public AutomationObject {
    public:
        Forward(InterruptingAutomation& owner, AutomationRef real)
            : m_owner(owner)
            , m_real(std::move(real)) {
            ++m_owner.m_live;
        }
        ~Forward() override {
            m_real.reset();
            --m_owner.m_live;
        }

        AutomationValue invoke(Call call, const QString& member,
                               const QList<AutomationValue>& arguments) override {
            if (member == m_owner.m_member && ++m_owner.m_calls == m_owner.m_occurrence) {
                QMetaObject::invokeMethod(qApp, m_owner.m_interruption,
                                          Qt::BlockingQueuedConnection);
                m_owner.m_interrupted = true;
            }
            QList<AutomationValue> passed;
            for (const AutomationValue& argument : arguments) {
                const auto* object = std::get_if<AutomationRef>(&argument);
                const auto* forward =
                    object ? dynamic_cast<const Forward*>(object->get()) : nullptr;
                passed.append(forward ? AutomationValue(forward->m_real) : argument);
            }
            AutomationValue result = m_real->invoke(call, member, passed);
            if (auto* object = std::get_if<AutomationRef>(&result)) {
                return AutomationRef(std::make_shared<Forward>(m_owner, std::move(*object)));
            }
            return result;
        }

    private:
        InterruptingAutomation& m_owner;
        AutomationRef m_real;
    };

    QString m_member;
    int m_occurrence;
    std::function<void()> m_interruption;
    // Counted on the export's thread alone.
    int m_calls = 0;
    std::atomic<bool> m_interrupted = false;
    std::atomic<int> m_live = 0;
    Seam<Automation>::Scope m_scope;
};

// Long enough for several blocks of rows and a last one cut short; texts that a word processor
// might take for something else than text.
Rows longLedger(int dataRows) {
    Rows rows = {LedgerRows::header()};
    const QStringList purposes = {QStringLiteral("Apotheke, Zuzahlung für Arznei"),
                                  QStringLiteral("=1+1"),
                                  QStringLiteral(" Leerzeichen davor und danach "),
                                  QStringLiteral("zwei\nZeilen"),
                                  QStringLiteral("mit\tTabulator"),
                                  {}};
    for (int row = 1; row <= dataRows; ++row) {
        rows.append({QString::number(row) + u'.', QStringLiteral("%1.02.04").arg(row % 28 + 1),
                     purposes[row % purposes.size()],
                     row % 7 ? QStringLiteral("%1,50").arg(row % 100) : QString()});
    }
    return rows;
}

// The progress dialog once it says that; null when it has not within the time, `said` then holding
// what it said last.
QProgressDialog* progressSaying(const QString& text, QString& said) {
    QProgressDialog* shown = nullptr;
    const bool saysIt = QTest::qWaitFor([&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QProgressDialog*>(window);
                dialog && dialog->isVisible()) {
                shown = dialog;
                said = dialog->labelText();
            }
        }
        return said == text;
    });
    return saysIt ? shown : nullptr;
}

} // namespace

class TestWordExportOffice : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void ledgerBecomesTableOfNewDocument_data();
    void ledgerBecomesTableOfNewDocument();
    void secondClickGivesSecondDocument();
    void officeNamedThatIsNotThere();
    void officeThatStopsIsGivenUp();
    void closingTheLedgerWhileTheOfficeHangs();
    void cancelledExportLeavesItsDocumentUsable_data();
    void cancelledExportLeavesItsDocumentUsable();
    void officeThatStopsAfterAbbrechenIsGivenUp();
    void officeEndedDuringExport();

private:
    HeadlessOffice m_office;
};

void TestWordExportOffice::initTestCase() {
    if (!HeadlessOffice::installed()) {
        QSKIP("LibreOffice is not installed (scripts/install-deps.sh installs it)");
    }
    QElapsedTimer clock;
    clock.start();
    const QString failure = m_office.start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    qInfo("office accepting after %lld ms", clock.elapsed());
    qputenv("OBOLMETER_UNO_URL", m_office.url().toUtf8());
    DecimalSeparator::adopt(QLocale(QLocale::German, QLocale::Germany));
}

void TestWordExportOffice::init() {
    m_office.closeDocuments();
}

void TestWordExportOffice::cleanup() {
    m_office.resume();
    QVERIFY2(GuiTest::visibleWindows().isEmpty(), qPrintable(GuiTest::visibleWindows().join(u',')));
}

void TestWordExportOffice::ledgerBecomesTableOfNewDocument_data() {
    QTest::addColumn<Rows>("table");
    QTest::newRow("twelve rows with euro and umlauts") << LedgerRows::twelveRows();
    QTest::newRow("250 rows") << longLedger(250);
    // Large enough for the office to read the table in whole, rather than fill its cells.
    QTest::newRow("1,500 rows") << longLedger(1500);
}

void TestWordExportOffice::ledgerBecomesTableOfNewDocument() {
    QFETCH(Rows, table);
    Ledger ledger;
    LedgerRows::fill(*ledger.grid, table);
    RecordingMessageDialogs boxes;

    QElapsedTimer clock;
    clock.start();
    ledger.press(QStringLiteral("btnWord"));
    QVERIFY(exportEnded());
    qInfo("export of %lld cells took %lld ms", qlonglong(table.size() * table[0].size()),
          clock.elapsed());

    const QList<HeadlessOffice::TextDocument> documents = m_office.textDocuments();
    QCOMPARE(documents.size(), 1);
    QCOMPARE(documents[0].title, QStringLiteral("Unbenannt 1"));
    QVERIFY(!documents[0].hasLocation);
    QVERIFY(documents[0].modified);
    QVERIFY(!documents[0].viewLocked);
    QCOMPARE(documents[0].tables, QList<Rows>{table});
    QCOMPARE(boxes.errors.size(), 0);
    QCOMPARE(LedgerRows::rowsOf(*ledger.grid), table);
}

void TestWordExportOffice::secondClickGivesSecondDocument() {
    Ledger ledger;
    ledger.press(QStringLiteral("btnWord"));
    QVERIFY(exportEnded());
    ledger.press(QStringLiteral("btnWord"));
    QVERIFY(exportEnded());
    const QList<HeadlessOffice::TextDocument> documents = m_office.textDocuments();
    QCOMPARE(documents.size(), 2);
    QCOMPARE_NE(documents[0].title, documents[1].title);
    for (const HeadlessOffice::TextDocument& document : documents) {
        QCOMPARE(document.tables, QList<Rows>{LedgerRows::defaultRows()});
    }
}

// OBOLMETER_UNO_URL names an office that does not answer there: the export says so.
void TestWordExportOffice::officeNamedThatIsNotThere() {
    const QByteArray nobody =
        "uno:pipe,name=obolmeter_nobody_listens;urp;StarOffice.ComponentContext";
    qputenv("OBOLMETER_UNO_URL", nobody);
    Ledger ledger;
    RecordingMessageDialogs boxes;
    ledger.press(QStringLiteral("btnWord"));
    const bool ended = exportEnded();
    qputenv("OBOLMETER_UNO_URL", m_office.url().toUtf8());
    QVERIFY(ended);
    QCOMPARE(boxes.errorTexts(),
             QStringList{QStringLiteral("LibreOffice ist unter „%1“ (OBOLMETER_UNO_URL) nicht zu "
                                        "erreichen.")
                             .arg(QString::fromUtf8(nobody))});
    QVERIFY(m_office.textDocuments().isEmpty());
}

// The office stops while the table is being added: after the bound the export is given up with
// a message, its connection cut at once, so that nothing of it waits on the office any more, and
// the ledger was usable all along. Once the office goes on, the next export connects anew and
// gives a whole table; the export given up has added nothing to its document.
void TestWordExportOffice::officeThatStopsIsGivenUp() {
    // Its progress, which comes at half a second on the clock, stays away.
    const FixedClock progressStaysAway(QDate(2026, 3, 1));
    Ledger ledger;
    RecordingMessageDialogs boxes;
    {
        InterruptingAutomation stopping(QStringLiteral("Add"), 2, [this] { m_office.stop(); });
        QElapsedTimer clock;
        clock.start();
        ledger.press(QStringLiteral("btnWord"));
        QVERIFY(QTest::qWaitFor([&] { return stopping.interrupted(); }));
        QVERIFY(busy());
        QCOMPARE(ledger.totalAfterTypingFee(QStringLiteral("7")), QStringLiteral("7,00 €"));
        QVERIFY(exportEnded());
        QCOMPARE_GE(clock.elapsed(), StoppedBoundMs);
        QCOMPARE(boxes.errorTexts(),
                 QStringList{QStringLiteral("LibreOffice antwortet nicht. Der Export wurde "
                                            "abgebrochen.")});
        QTRY_COMPARE(stopping.liveObjects(), 0);
    }
    m_office.resume();

    ledger.press(QStringLiteral("btnWord"));
    QVERIFY(exportEnded());
    QCOMPARE(boxes.errors.size(), 1);
    const QList<HeadlessOffice::TextDocument> documents = m_office.textDocuments();
    QCOMPARE(documents.size(), 2);
    QCOMPARE(documents[0].tables, QList<Rows>{});
    Rows exported = LedgerRows::defaultRows();
    exported[1][3] = QStringLiteral("7");
    QCOMPARE(documents[1].tables, QList<Rows>{exported});
}

// The ledger closed from the start dialog while the office hangs is saved and destroyed as always,
// and its export, given up, waits on the office no more.
void TestWordExportOffice::closingTheLedgerWhileTheOfficeHangs() {
    // Its progress, which comes at half a second on the clock, stays away.
    const FixedClock progressStaysAway(QDate(2026, 3, 1));
    const WorkingDirectory directory;
    RecordingMessageDialogs boxes;
    InterruptingAutomation stopping(QStringLiteral("Add"), 2, [this] { m_office.stop(); });
    QVERIFY(WordExportSteps::closeLedgerDuringExport(
        [&stopping] { return QTest::qWaitFor([&] { return stopping.interrupted(); }); }));
    QVERIFY(!busy());
    QTRY_COMPARE(stopping.liveObjects(), 0);
    QCOMPARE(boxes.errors.size(), 0);

    CellTable saved;
    QCOMPARE(LedgerFile::LoadGridFromFile(saved, LedgerFile::FileName), FileRead::Whole);
    QCOMPARE(saved.cell(2, 1), QStringLiteral("Zahnarzt"));
}

void TestWordExportOffice::cancelledExportLeavesItsDocumentUsable_data() {
    QTest::addColumn<int>("dataRows");
    QTest::addColumn<int>("cancelledAt");
    QTest::addColumn<QString>("progressText");
    QTest::addColumn<QString>("cancelled");

    const QString atRow150 =
        QStringLiteral("Der Export wurde bei Zeile 150 von %1 abgebrochen; was "
                       "LibreOffice bis dahin erhalten hat, steht im neuen "
                       "Dokument.");
    QTest::newRow("250 rows, filled in blocks")
        << 250 << 150 << QStringLiteral("Zeile 150 von 250 wird übertragen …") << atRow150.arg(250);
    QTest::newRow("1,500 rows, read in whole")
        << 1500 << 150 << QStringLiteral("Zeile 150 von 1.500 wird übertragen …")
        << atRow150.arg(QStringLiteral("1.500"));
    QTest::newRow("1,500 rows, while the office reads them")
        << 1500 << 1500 << QStringLiteral("Die Tabelle wird an LibreOffice übergeben …")
        << QStringLiteral("Der Export wurde abgebrochen, als die Tabelle schon an LibreOffice "
                          "übergeben wurde; sie steht ganz im neuen Dokument.");
}

// "Abbrechen" with a healthy office, just before the last cell of a row: the export ends at its
// next call, and the document holds what the progress said, its view unlocked for the user.
void TestWordExportOffice::cancelledExportLeavesItsDocumentUsable() {
    QFETCH(int, dataRows);
    QFETCH(int, cancelledAt);
    QFETCH(QString, progressText);
    QFETCH(QString, cancelled);

    FixedClock clock(QDate(2026, 3, 1));
    clock.msPerReading = 100;
    Ledger ledger;
    const Rows table = longLedger(dataRows);
    LedgerRows::fill(*ledger.grid, table);
    RecordingMessageDialogs boxes;
    {
        // After the header's four cells and the cells of the rows before. The dialog comes, or
        // has come, and says where the export is, held there.
        InterruptingAutomation cancelling(
            QStringLiteral("Text"), 4 + 4 * cancelledAt, [&progressText] {
                QString shownText;
                QProgressDialog* progress = progressSaying(progressText, shownText);
                QVERIFY2(progress, qPrintable(shownText));
                QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
            });
        ledger.press(QStringLiteral("btnWord"));
        QVERIFY(QTest::qWaitFor([&] { return cancelling.interrupted(); }));
        QTRY_COMPARE(cancelling.liveObjects(), 0);
    }
    QCOMPARE(boxes.informationTexts(), QStringList{cancelled});
    QCOMPARE(boxes.errors.size(), 0);

    const QList<HeadlessOffice::TextDocument> documents = m_office.textDocuments();
    QCOMPARE(documents.size(), 1);
    QVERIFY(!documents[0].viewLocked);
    Rows received = table;
    for (int row = cancelledAt + 1; row <= dataRows; ++row) {
        received[row] = QStringList(int(table[row].size()), QString());
    }
    QCOMPARE(documents[0].tables, QList<Rows>{received});
}

// The office stops answering the call at hand when "Abbrechen" comes: the work, which no one hears
// of any more, is still watched, given up after the bound and its connection cut, so that nothing
// of it waits on the office. The user hears only of the cancel.
void TestWordExportOffice::officeThatStopsAfterAbbrechenIsGivenUp() {
    FixedClock clock(QDate(2026, 3, 1));
    clock.msPerReading = 100;
    Ledger ledger;
    LedgerRows::fill(*ledger.grid, longLedger(250));
    RecordingMessageDialogs boxes;
    {
        InterruptingAutomation cancelling(QStringLiteral("Text"), 4 + 4 * 150, [this] {
            QString said;
            QProgressDialog* progress =
                progressSaying(QStringLiteral("Zeile 150 von 250 wird übertragen …"), said);
            QVERIFY2(progress, qPrintable(said));
            QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
            m_office.stop();
        });
        ledger.press(QStringLiteral("btnWord"));
        QVERIFY(QTest::qWaitFor([&] { return cancelling.interrupted(); }));
        QTRY_COMPARE_WITH_TIMEOUT(cancelling.liveObjects(), 0, int(10 * StoppedBoundMs));
    }
    QCOMPARE(boxes.informationTexts().size(), 1);
    QCOMPARE(boxes.errors.size(), 0);
}

// Quits the office; runs last.
void TestWordExportOffice::officeEndedDuringExport() {
    Ledger ledger;
    RecordingMessageDialogs boxes;
    {
        InterruptingAutomation ending(QStringLiteral("Text"), 10, [this] { m_office.quit(); });
        ledger.press(QStringLiteral("btnWord"));
        QVERIFY(exportEnded());
    }
    QVERIFY(!m_office.running());
    QCOMPARE(boxes.errorTexts(),
             QStringList{QStringLiteral("Der RPC-Server ist nicht verfügbar.")});
    QCOMPARE(LedgerRows::rowsOf(*ledger.grid), LedgerRows::defaultRows());
    QCOMPARE(ledger.totalAfterTypingFee(QStringLiteral("7")), QStringLiteral("7,00 €"));

    // With the office named gone, the next export says so.
    ledger.press(QStringLiteral("btnWord"));
    QVERIFY(exportEnded());
    QCOMPARE(boxes.errorTexts().value(1),
             QStringLiteral("LibreOffice ist unter „%1“ (OBOLMETER_UNO_URL) nicht zu erreichen.")
                 .arg(m_office.url()));
}

QTEST_MAIN(TestWordExportOffice)
#include "tst_wordexportoffice.moc"
