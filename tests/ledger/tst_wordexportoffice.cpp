#include "controls/StringGrid.h"
#include "platform/core/DecimalSeparator.h"
#include "platform/core/Seam.h"
#include "platform/desktop/Automation.h"
#include "tests/support/GuiTest.h"
#include "tests/support/HeadlessOffice.h"
#include "tests/support/Ledger.h"
#include "tests/support/LedgerRows.h"
#include "tests/support/RecordingMessageDialogs.h"

#include <QElapsedTimer>
#include <QTest>

namespace {

using Rows = QList<QStringList>;

// Passes every call on to the real automation object, and quits the office just before the given
// put of a cell text, as a user might during the export.
class OfficeEndingAutomation : public Automation {
public:
    OfficeEndingAutomation(HeadlessOffice& office, int textPut)
        : m_office(office)
        , m_textPut(textPut)
        , m_scope(*this) {}

    AutomationRef create(const QString& programmaticId) override {
        AutomationRef real = Automation::real().create(programmaticId);
        return real ? std::make_shared<Forward>(*this, std::move(real)) : nullptr;
    }

private:
    class Forward : public AutomationObject {
    public:
        Forward(OfficeEndingAutomation& owner, AutomationRef real)
            : m_owner(owner)
            , m_real(std::move(real)) {}

        AutomationValue invoke(Call call, const QString& member,
                               const QList<AutomationValue>& arguments) override {
            if (call == Call::Put && member == u"Text" &&
                ++m_owner.m_textPuts == m_owner.m_textPut) {
                m_owner.m_office.quit();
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
        OfficeEndingAutomation& m_owner;
        AutomationRef m_real;
    };

    HeadlessOffice& m_office;
    int m_textPut;
    int m_textPuts = 0;
    Seam<Automation>::Scope m_scope;
};

} // namespace

class TestWordExportOffice : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void ledgerBecomesTableOfNewDocument();
    void secondClickGivesSecondDocument();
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
    QVERIFY2(GuiTest::visibleWindows().isEmpty(), qPrintable(GuiTest::visibleWindows().join(u',')));
}

void TestWordExportOffice::ledgerBecomesTableOfNewDocument() {
    Ledger ledger;
    const Rows table = LedgerRows::twelveRows();
    LedgerRows::fill(*ledger.grid, table);
    RecordingMessageDialogs boxes;

    QElapsedTimer clock;
    clock.start();
    ledger.press(QStringLiteral("btnWord"));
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
    ledger.press(QStringLiteral("btnWord"));
    const QList<HeadlessOffice::TextDocument> documents = m_office.textDocuments();
    QCOMPARE(documents.size(), 2);
    QCOMPARE_NE(documents[0].title, documents[1].title);
    for (const HeadlessOffice::TextDocument& document : documents) {
        QCOMPARE(document.tables, QList<Rows>{LedgerRows::defaultRows()});
    }
}

// Quits the office; runs last.
void TestWordExportOffice::officeEndedDuringExport() {
    Ledger ledger;
    RecordingMessageDialogs boxes;
    {
        OfficeEndingAutomation ending(m_office, 10);
        ledger.press(QStringLiteral("btnWord"));
    }
    QVERIFY(!m_office.running());
    QCOMPARE(boxes.errorTexts(),
             QStringList{QStringLiteral("Der RPC-Server ist nicht verfügbar.")});
    QCOMPARE(LedgerRows::rowsOf(*ledger.grid), LedgerRows::defaultRows());
    QCOMPARE(ledger.totalAfterTypingFee(QStringLiteral("7")), QStringLiteral("7,00 €"));

    // With the office gone the next export cannot start, and says nothing.
    ledger.press(QStringLiteral("btnWord"));
    QCOMPARE(boxes.errors.size(), 1);
}

QTEST_MAIN(TestWordExportOffice)
#include "tst_wordexportoffice.moc"
