// The ledger dialog with 100,000 data rows (or the count given) that come from memory, not from a
// file (bench_ledgerdialog times the real opening): creating the dialog, filling its grid row by
// row and showing it; writing every cell one at a time, column by column; a keystroke in a fee
// cell without its repaint; painting one screen; scrolling by 100 pages and painting. Prints
// medians.
// Run: build/bench/bench_ledger [rows]

#include "bench/LedgerBench.h"
#include "controls/StringGrid.h"
#include "ledger/liste.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

using namespace LedgerBench;

int main(int argc, char** argv) {
    const Session session(argc, argv);

    const QList<QStringList> rows = filledRows();
    QList<double> opening;
    std::unique_ptr<ProbeListDlg> dialog;
    for (int run = 0; run < 5; ++run) {
        dialog.reset();
        opening << milliseconds([&] {
            dialog = std::make_unique<ProbeListDlg>();
            dialog->loadRows(rows);
            dialog->show();
            if (!QTest::qWaitForWindowExposed(dialog.get())) {
                qFatal("the ledger was not shown");
            }
            QApplication::processEvents();
        });
    }
    report(rowsLabel("create, fill row by row, show"), opening);

    auto* grid = dialog->findChild<StringGrid*>(QStringLiteral("DataGrid"));
    // The ledger file lists its cells column by column.
    QList<double> cellByCell;
    for (int run = 0; run < 3; ++run) {
        cellByCell << milliseconds([&] {
            for (int column = 0; column < grid->columnCount(); ++column) {
                for (int row = 0; row < grid->rowCount(); ++row) {
                    grid->setCell(column, row, QStringLiteral("Zelle"));
                }
            }
        });
    }
    report("write every cell column by column", cellByCell);
    for (int row = 1; row <= dataRows(); ++row) {
        grid->setCell(TListDlg::FeeColumn, row, QString::number(row % 100) + QStringLiteral(",50"));
    }

    auto* total = dialog->findChild<QLabel*>(QStringLiteral("lblAllPrices"));
    grid->setFocus();
    grid->setCurrentCell(TListDlg::FeeColumn, 5);
    QList<double> keystrokes;
    for (int key = 0; key < 100; ++key) {
        keystrokes << milliseconds(
            [&] { QTest::keyClick(grid->cellEditor(), key % 2 ? Qt::Key_Backspace : Qt::Key_5); });
    }
    report("fee keystroke, no repaint", keystrokes);
    std::printf("%-40s %s\n", "total", qPrintable(total->text()));

    QList<double> paints;
    for (int paint = 0; paint < 50; ++paint) {
        paints << milliseconds([&] { grid->viewport()->repaint(); });
    }
    report("paint one screen", paints);

    QList<double> scrolls;
    QScrollBar* bar = grid->verticalScrollBar();
    for (int page = 0; page < 50; ++page) {
        scrolls << milliseconds([&] {
            bar->setValue(bar->value() + bar->pageStep() * 100);
            grid->viewport()->repaint();
        });
    }
    report("scroll 100 pages and paint", scrolls);
    dialog->close();
    return 0;
}
