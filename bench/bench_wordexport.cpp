// The Word export into LibreOffice Writer as the user waits for it, against what the office itself
// needs for the same table, in one run and one office (headless, started by the benchmark with a
// fresh profile of its own):
// - export: from the click on the ledger's "Word-Export" until the ledger has heard that the export
//   has ended, the table complete in a new document and the document's view unlocked; the export
//   connects to the office anew for every click, as it does for the user;
// - baseline: over the benchmark's connection to the office, made beforehand, a new Writer document
//   with a table of the same (rows + 1) × 4 cells, filled by one setDataArray with the document's
//   view locked from the start;
// - then: after each of the two, until the office has closed the document, which it does once it
//   has laid out the table, work that Writer goes on with after both have ended.
// Ledgers of 1,000, 10,000 and 20,000 data rows, or the counts given; the two take turns, each pair
// in the other order, after an export of each size that is not timed but compared cell by cell
// with the ledger. Prints medians, ranges and the ratio of the medians.
// Run: build/bench/bench_wordexport [rows ...]

#include "bench/LedgerBench.h"
#include "tests/support/HeadlessOffice.h"
#include "tests/support/WordExportSteps.h"

#include <QPushButton>
#include <QTest>

#include <cstdio>

using namespace LedgerBench;

namespace {

QList<QStringList> ledgerRows(int dataRows) {
    QList<QStringList> rows = {{QStringLiteral("Nr."), QStringLiteral("Datum"),
                                QStringLiteral("Zuzahlung für"), QStringLiteral("Gebühr")}};
    for (int row = 1; row <= dataRows; ++row) {
        rows.append({QString::number(row) + u'.', QStringLiteral("01.02.04"),
                     QStringLiteral("Apotheke, Zuzahlung für Arznei"),
                     QString::number(row % 100) + QStringLiteral(",50")});
    }
    return rows;
}

// The export tells the ledger its end by an event, which wakes the loop at once.
double exportThroughButton(QPushButton* button) {
    return milliseconds([button] {
        QTest::mouseClick(button, Qt::LeftButton);
        while (WordExportSteps::busy()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    });
}

} // namespace

int main(int argc, char** argv) {
    const Session session(argc, argv);
    const ConfirmingDialogs dialogs;
    HeadlessOffice office;
    const QString failure = office.start();
    if (!failure.isEmpty()) {
        qFatal("%s", qPrintable(failure));
    }
    qputenv("OBOLMETER_UNO_URL", office.url().toUtf8());
    for (const int dataRows : rowCounts({1000, 10000, 20000})) {
        const QList<QStringList> rows = ledgerRows(dataRows);
        ProbeListDlg dialog;
        dialog.loadRows(rows.mid(1));
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog)) {
            qFatal("the ledger was not shown");
        }
        auto* button = dialog.findChild<QPushButton*>(QStringLiteral("btnWord"));
        exportThroughButton(button);
        if (office.textDocuments().value(0).tables != QList<QList<QStringList>>{rows}) {
            qFatal("the exported table is not the ledger");
        }
        office.closeDocuments();
        QList<double> exports;
        QList<double> exportLayouts;
        QList<double> baselines;
        QList<double> baselineLayouts;
        const int pairs = dataRows <= 1000 ? 5 : 3;
        for (int pair = 0; pair < pairs; ++pair) {
            for (int turn = 0; turn < 2; ++turn) {
                const bool exporting = (pair + turn) % 2 == 0;
                if (exporting) {
                    exports << exportThroughButton(button);
                } else {
                    baselines << milliseconds([&] { office.addTableDocument(rows); });
                }
                (exporting ? exportLayouts : baselineLayouts)
                    << milliseconds([&] { office.closeDocuments(); });
            }
        }
        std::printf("%d data rows, %d runs each:\n", dataRows, pairs);
        report("  export, click -> table complete", exports);
        report("    then until the office has closed it", exportLayouts);
        report("  baseline, one setDataArray, view locked first", baselines);
        report("    then until the office has closed it", baselineLayouts);
        std::printf("  ratio of the medians %.2f\n", median(exports) / median(baselines));
        // A size takes minutes; its figures are shown as soon as they are there.
        std::fflush(stdout);
        dialog.close();
    }
}
