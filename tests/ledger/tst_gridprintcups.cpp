#include "tests/ledger/PrintedLedger.h"
#include "tests/support/GuiTest.h"
#include "tests/support/PrivateCups.h"
#include "tests/support/RecordingMessageDialogs.h"

#include <QTest>

#include <algorithm>
#include <memory>

namespace {

constexpr qreal PointsPerTenth = 72.0 / 254;
constexpr qreal Strip = PrivateCups::UnprintablePoints;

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

// The queue the current printer names is removed after it was chosen.
void TestGridPrintCups::removedQueueIsReported() {
    QVERIFY2(m_cups->removeQueue(), qPrintable(m_cups->failure()));
    RecordingMessageDialogs boxes;
    PrintedLedger ledger(5);
    ledger.print();

    QCOMPARE(boxes.errorTexts(),
             QStringList{QStringLiteral("Operation auf ausgewähltem Drucker nicht verfügbar.")});
}

QTEST_MAIN(TestGridPrintCups)
#include "tst_gridprintcups.moc"
