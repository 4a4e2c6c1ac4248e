#include "tests/ledger/PrintedLedger.h"
#include "tests/support/GuiTest.h"
#include "tests/support/PrivateCups.h"
#include "tests/support/RecordingMessageDialogs.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

constexpr qreal PointsPerTenth = 72.0 / 254;
constexpr qreal Strip = PrivateCups::UnprintablePoints;

const QString Unavailable = QStringLiteral("Operation auf ausgewähltem Drucker nicht verfügbar.");

// Presses the button as the user does; the print dialog of "Information drucken" is answered
// with "Drucken" on the printer it offers, the current one.
void printBy(const PrintedLedger& ledger, const QString& button) {
    if (button == u"Button1") {
        GuiTest::onNextModal([](QWidget* modal) {
            auto* dialog = qobject_cast<QPrintDialog*>(modal);
            QVERIFY(dialog);
            QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
        });
    }
    ledger.press(button);
}

} // namespace

// "Drucken" as a user with a CUPS printer has it: the program's real printers, the system's
// default queue, the job spooled, filtered and written by the scheduler. The current printer is
// made once for the run, so the cases build on each other in their order.
class TestGridPrintCups : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void printsThroughTheDefaultQueue();
    void refusedJobIsReported_data();
    void refusedJobIsReported();
    void stoppedQueueHoldsTheJob();
    void removedQueueIsReported();

private:
    std::unique_ptr<PrivateCups> m_cups;
};

void TestGridPrintCups::initTestCase() {
    const QStringList missing = PrivateCups::missingPrograms();
    if (!missing.isEmpty()) {
        QSKIP(qPrintable(QStringLiteral("CUPS is not installed, so printing through a CUPS queue "
                                        "is not tried; missing: ") +
                         missing.join(QStringLiteral(", "))));
    }
    m_cups = std::make_unique<PrivateCups>();
    QVERIFY2(m_cups->failure().isEmpty(), qPrintable(m_cups->failure()));
}

void TestGridPrintCups::cleanupTestCase() {
    m_cups.reset();
}

void TestGridPrintCups::cleanup() {
    QVERIFY2(GuiTest::visibleWindows().isEmpty(), qPrintable(GuiTest::visibleWindows().join(u',')));
}

void TestGridPrintCups::printsThroughTheDefaultQueue() {
    RecordingMessageDialogs boxes;
    PrintedLedger ledger(120);
    ledger.print();

    QCOMPARE(boxes.errorTexts(), QStringList());
    QVERIFY2(m_cups->waitUntilIdle(), qPrintable(m_cups->failure()));
    // The scheduler writes the finished job's line a moment after the job leaves the queue.
    const QList<PrivateCups::FinishedJob> printed{{1, PrintedLedger::Title, 3}};
    QTRY_COMPARE(m_cups->finishedJobs(), printed);

    const PdfReadBack pdf = PdfReadBack::of(m_cups->outputPath());
    QVERIFY2(pdf.failure.isEmpty(), qPrintable(pdf.failure));
    QCOMPARE(pdf.pages.size(), 3);
    const QList<int> firstRows = {0, 53, 106, 120};
    for (int page = 0; page < 3; ++page) {
        QCOMPARE(PrintedLedger::sortedWords(pdf.wordsOnPage(page)),
                 ledger.expectedWords(firstRows[page], firstRows[page + 1] - 1, page + 1, 3));
    }
    // Laid out in the printable area the queue gives: the header's first cell 10 mm from its left
    // edge and 23 mm from its top.
    const auto found = std::find_if(pdf.words.cbegin(), pdf.words.cend(),
                                    [](const auto& word) { return word.text == u"Nr."; });
    QVERIFY(found != pdf.words.cend());
    QVERIFY2(qAbs(found->box.left() - (Strip + 100 * PointsPerTenth)) < 5 * PointsPerTenth,
             qPrintable(QString::number(found->box.left())));
    QVERIFY2(qAbs(found->box.top() - (Strip + 230 * PointsPerTenth)) < 5 * PointsPerTenth,
             qPrintable(QString::number(found->box.top())));
}

void TestGridPrintCups::refusedJobIsReported_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    QTest::newRow("Drucken") << QStringLiteral("btnPrint") << PrintedLedger::Title;
    QTest::newRow("Information drucken")
        << QStringLiteral("Button1") << QStringLiteral("Obolmeter - Informationen");
}

// The default queue refuses new jobs (cupsreject): the user is told, as for a queue that has
// gone, and nothing of the job is left. Taking jobs again, the queue prints the next one alone.
void TestGridPrintCups::refusedJobIsReported() {
    QFETCH(QString, button);
    QFETCH(QString, title);

    QVERIFY2(m_cups->setAccepting(false), qPrintable(m_cups->failure()));
    // The next cases need a queue that takes jobs, whatever fails here.
    const auto acceptAgain = qScopeGuard([this] { m_cups->setAccepting(true); });
    const QList<PrivateCups::FinishedJob> before = m_cups->finishedJobs();
    RecordingMessageDialogs boxes;
    PrintedLedger ledger(5);
    printBy(ledger, button);
    QCOMPARE(boxes.errorTexts(), QStringList{Unavailable});
    QVERIFY(ledger.dialog.isVisible());
    QVERIFY(!m_cups->jobsLeft());

    QVERIFY2(m_cups->setAccepting(true), qPrintable(m_cups->failure()));
    printBy(ledger, button);
    QCOMPARE(boxes.errorTexts(), QStringList{Unavailable});
    QVERIFY2(m_cups->waitUntilIdle(), qPrintable(m_cups->failure()));
    QTRY_COMPARE(m_cups->finishedJobs().size(), before.size() + 1);
    QCOMPARE(m_cups->finishedJobs().mid(0, before.size()), before);
    QCOMPARE(m_cups->finishedJobs().last().name, title);
}

// A stopped queue (cupsdisable) takes the job and holds it, which is no error: the job prints once
// the queue runs again.
void TestGridPrintCups::stoppedQueueHoldsTheJob() {
    QVERIFY2(m_cups->setEnabled(false), qPrintable(m_cups->failure()));
    const auto enableAgain = qScopeGuard([this] { m_cups->setEnabled(true); });
    const qsizetype finished = m_cups->finishedJobs().size();
    RecordingMessageDialogs boxes;
    PrintedLedger ledger(5);
    ledger.print();
    QCOMPARE(boxes.errorTexts(), QStringList());
    QVERIFY2(m_cups->jobsLeft(), qPrintable(m_cups->failure()));

    QVERIFY2(m_cups->setEnabled(true), qPrintable(m_cups->failure()));
    QVERIFY2(m_cups->waitUntilIdle(), qPrintable(m_cups->failure()));
    QTRY_COMPARE(m_cups->finishedJobs().size(), finished + 1);
    QCOMPARE(m_cups->finishedJobs().last().name, PrintedLedger::Title);
}

// The queue the current printer names is removed after it was chosen.
void TestGridPrintCups::removedQueueIsReported() {
    QVERIFY2(m_cups->removeQueue(), qPrintable(m_cups->failure()));
    RecordingMessageDialogs boxes;
    PrintedLedger ledger(5);
    ledger.print();

    QCOMPARE(boxes.errorTexts(), QStringList{Unavailable});
}

QTEST_MAIN(TestGridPrintCups)
#include "tst_gridprintcups.moc"
