// The row buttons of the ledger dialog with 100,000 data rows (or the count given) that come from
// memory, not from a file: "+" and "-" on the first row, which moves every row below it, and the
// two arrows in the middle, each from the click until the event loop is idle. Prints medians.
// Run: build/bench/bench_rowoperations [rows]

#include "bench/LedgerBench.h"
#include "controls/StringGrid.h"
#include "ledger/liste.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace LedgerBench;

int main(int argc, char** argv) {
    const Session session(argc, argv);
    ConfirmingDialogs confirming;

    ProbeListDlg dialog;
    dialog.loadRows(filledRows());
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog)) {
        return 1;
    }
    auto* grid = dialog.findChild<StringGrid*>(QStringLiteral("DataGrid"));
    const auto button = [&](const char* name) {
        return dialog.findChild<QPushButton*>(QString::fromLatin1(name));
    };

    // A click until the screen shows its result: the handler and what it left to the event loop.
    const auto click = [&](const char* name) {
        QApplication::processEvents();
        return milliseconds([&] {
            button(name)->click();
            QApplication::processEvents();
        });
    };

    // Each "-" on row 1 is undone by a "+", so both run at the same row count (and one less), and
    // "+" finds room at the most rows a file may hold.
    QList<double> adds;
    QList<double> deletes;
    for (int run = 0; run < 30; ++run) {
        grid->setCurrentCell(1, 1);
        deletes << click("btnDel");
        adds << click("btnAdd");
    }
    report(rowsLabel("\"+\""), adds);
    report(rowsLabel("\"-\" on row 1"), deletes);

    QList<double> moves;
    grid->setCurrentCell(2, 50000);
    for (int run = 0; run < 30; ++run) {
        moves << click(run % 2 ? "btnDown" : "btnUp");
    }
    report("up or down in the middle", moves);
    std::printf("%-40s %d rows, total %s\n", "after all runs", grid->rowCount() - 1,
                qPrintable(dialog.findChild<QLabel*>(QStringLiteral("lblAllPrices"))->text()));
    dialog.close();
    return 0;
}
