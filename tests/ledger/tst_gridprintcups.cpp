#include "platform/core/Seam.h"
#include "platform/desktop/Printers.h"
#include "tests/ledger/PrintedLedger.h"
#include "tests/support/CupsTestCase.h"
#include "tests/support/FixedClock.h"
#include "tests/support/GuiTest.h"
#include "tests/support/ProgressWatch.h"
#include "tests/support/RecordingMessageDialogs.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <algorithm>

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
class TestGridPrintCups : public CupsTestCase {
    Q_OBJECT

private Q_SLOTS:
    void printsThroughTheDefaultQueue();
    void refusedJobIsReported_data();
    void refusedJobIsReported();
    void stoppedQueueHoldsTheJob_data();
    void stoppedQueueHoldsTheJob();
    void cancelledJobPrintsNothing_data();
    void cancelledJobPrintsNothing();
    void removedQueueIsReported();
};

void TestGridPrintCups::printsThroughTheDefaultQueue() {
    RecordingMessageDialogs boxes;
    PrintedLedger ledger(120);
    ledger.print();

    QCOMPARE(boxes.errorTexts(), QStringList());
    QVERIFY2(cups().waitUntilIdle(), qPrintable(cups().failure()));
    // The scheduler writes the finished job's line a moment after the job leaves the queue.
    const QList<PrivateCups::FinishedJob> printed{{1, PrintedLedger::Title, 3}};
    QTRY_COMPARE(cups().finishedJobs(), printed);

    const PdfReadBack pdf = PdfReadBack::of(cups().outputPath());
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

    QVERIFY2(cups().setAccepting(false), qPrintable(cups().failure()));
    // The next cases need a queue that takes jobs, whatever fails here.
    const auto acceptAgain = qScopeGuard([this] { cups().setAccepting(true); });
    const QList<PrivateCups::FinishedJob> before = cups().finishedJobs();
    RecordingMessageDialogs boxes;
    PrintedLedger ledger(5);
    printBy(ledger, button);
    QCOMPARE(boxes.errorTexts(), QStringList{Unavailable});
    QVERIFY(ledger.dialog.isVisible());
    QVERIFY(!cups().jobsLeft());

    QVERIFY2(cups().setAccepting(true), qPrintable(cups().failure()));
    printBy(ledger, button);
    QCOMPARE(boxes.errorTexts(), QStringList{Unavailable});
    QVERIFY2(cups().waitUntilIdle(), qPrintable(cups().failure()));
    QTRY_COMPARE(cups().finishedJobs().size(), before.size() + 1);
    QCOMPARE(cups().finishedJobs().mid(0, before.size()), before);
    QCOMPARE(cups().finishedJobs().last().name, title);
}

void TestGridPrintCups::stoppedQueueHoldsTheJob_data() {
    refusedJobIsReported_data();
}

// A stopped queue (cupsdisable) takes the job and holds it: the user is told that it waits there,
// and it prints once the queue runs again. A queue that runs says nothing.
void TestGridPrintCups::stoppedQueueHoldsTheJob() {
    QFETCH(QString, button);
    QFETCH(QString, title);

    QVERIFY2(cups().setEnabled(false), qPrintable(cups().failure()));
    const auto enableAgain = qScopeGuard([this] { cups().setEnabled(true); });
    const qsizetype finished = cups().finishedJobs().size();
    RecordingMessageDialogs boxes;
    PrintedLedger ledger(5);
    printBy(ledger, button);
    QCOMPARE(boxes.errorTexts(),
             QStringList{QStringLiteral("Der Druckauftrag „%1“ wartet in der Warteschlange des "
                                        "Druckers „%2“, denn der Drucker ist angehalten. Gedruckt "
                                        "wird er, sobald der Drucker fortgesetzt wird.")
                             .arg(title, QLatin1String(PrivateCups::QueueName))});
    QVERIFY(ledger.dialog.isVisible());
    QVERIFY2(cups().jobsLeft(), qPrintable(cups().failure()));

    QVERIFY2(cups().setEnabled(true), qPrintable(cups().failure()));
    QVERIFY2(cups().waitUntilIdle(), qPrintable(cups().failure()));
    QTRY_COMPARE(cups().finishedJobs().size(), finished + 1);
    QCOMPARE(cups().finishedJobs().last().name, title);
    printBy(ledger, button);
    QCOMPARE(boxes.errorTexts().size(), 1);
}

void TestGridPrintCups::cancelledJobPrintsNothing_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("accepting");
    QTest::newRow("Drucken") << QStringLiteral("btnPrint") << PrintedLedger::Title << true;
    QTest::newRow("Information drucken")
        << QStringLiteral("Button1") << QStringLiteral("Obolmeter - Informationen") << true;
    // The job given up is not taken at all: there is no held job to speak of.
    QTest::newRow("Drucken, the queue refusing jobs")
        << QStringLiteral("btnPrint") << PrintedLedger::Title << false;
}

// "Abbrechen" in the middle of the job: no page of it reaches the printer, nothing is left in the
// queue, the printer keeps the job's name, and the next job prints as ever.
void TestGridPrintCups::cancelledJobPrintsNothing() {
    QFETCH(QString, button);
    QFETCH(QString, title);
    QFETCH(bool, accepting);

    QVERIFY2(cups().waitUntilIdle(), qPrintable(cups().failure()));
    const QList<PrivateCups::FinishedJob> before = cups().finishedJobs();
    QVERIFY2(cups().setAccepting(accepting), qPrintable(cups().failure()));
    const auto acceptAgain = qScopeGuard([this] { cups().setAccepting(true); });
    RecordingMessageDialogs boxes;
    PrintedLedger ledger(120);
    {
        FixedClock clock(QDate(2026, 3, 1));
        clock.msPerReading = 1000;
        ProgressWatch watch;
        watch.cancelAt = QStringLiteral("Seite 2 ");
        printBy(ledger, button);
        QVERIFY(watch.pressed);
    }
    QCOMPARE(boxes.errorTexts(), QStringList());
    QCOMPARE(boxes.informationTexts(),
             QStringList{QStringLiteral("Der Druck wurde abgebrochen; es wurde nichts gedruckt.")});
    QVERIFY(!cups().jobsLeft());
    QVERIFY2(cups().failure().isEmpty(), qPrintable(cups().failure()));
    QCOMPARE(Seam<Printers>::get().current().docName(), title);

    QVERIFY2(cups().setAccepting(true), qPrintable(cups().failure()));
    printBy(ledger, button);
    QVERIFY2(cups().waitUntilIdle(), qPrintable(cups().failure()));
    QTRY_COMPARE(cups().finishedJobs().size(), before.size() + 1);
    QCOMPARE(cups().finishedJobs().mid(0, before.size()), before);
    QCOMPARE(cups().finishedJobs().last().name, title);
    QCOMPARE(boxes.errorTexts(), QStringList());
}

// The queue the current printer names is removed after it was chosen.
void TestGridPrintCups::removedQueueIsReported() {
    QVERIFY2(cups().removeQueue(), qPrintable(cups().failure()));
    RecordingMessageDialogs boxes;
    PrintedLedger ledger(5);
    ledger.print();

    QCOMPARE(boxes.errorTexts(), QStringList{Unavailable});
}

QTEST_MAIN(TestGridPrintCups)
#include "tst_gridprintcups.moc"
