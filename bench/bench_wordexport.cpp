// The Word export into LibreOffice Writer as the user waits for it, from the click on
// "Word-Export" until the dialog takes input again: ledgers of 100 and 1,000 data rows, three
// exports each into a headless office of its own with a fresh profile. Prints medians, whole and
// per cell. Run: build/bench/bench_wordexport

#include "bench/LedgerBench.h"
#include "controls/StringGrid.h"
#include "ledger/liste.h"
#include "tests/support/HeadlessOffice.h"

#include <QPushButton>
#include <QTest>

#include <cstdio>

using namespace LedgerBench;

int main(int argc, char** argv) {
    const Session session(argc, argv);
    HeadlessOffice office;
    const QString failure = office.start();
    if (!failure.isEmpty()) {
        qFatal("%s", qPrintable(failure));
    }
    qputenv("OBOLMETER_UNO_URL", office.url().toUtf8());

    for (const int dataRows : {100, 1000}) {
        TListDlg dialog;
        auto* grid = dialog.findChild<StringGrid*>(QStringLiteral("DataGrid"));
        grid->setRowCount(dataRows + 1);
        for (int row = 1; row <= dataRows; ++row) {
            grid->setRowTexts(row, {QString::number(row) + u'.', QStringLiteral("01.02.04"),
                                    QStringLiteral("Apotheke, Zuzahlung für Arznei"),
                                    QString::number(row % 100) + QStringLiteral(",50")});
        }
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog)) {
            qFatal("the ledger was not shown");
        }
        auto* button = dialog.findChild<QPushButton*>(QStringLiteral("btnWord"));
        QList<double> exports;
        QList<double> perCell;
        const int cells = grid->rowCount() * grid->columnCount();
        for (int run = 0; run < 3; ++run) {
            const double taken = milliseconds([&] { QTest::mouseClick(button, Qt::LeftButton); });
            exports << taken;
            perCell << taken / cells;
            office.closeDocuments();
        }
        const QByteArray what = QStringLiteral("export of %1 data rows").arg(dataRows).toUtf8();
        report(what.constData(), exports);
        report("  per cell", perCell);
        dialog.close();
    }
}
