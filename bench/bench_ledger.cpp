// The ledger at 100,000 data rows: opening it, one keystroke in a fee cell (which recomputes the
// total over every row), painting one screen and scrolling by a page. Prints medians.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_ledger

#include "ledger/liste.h"
#include "platform/DecimalSeparator.h"
#include "platform/StringGrid.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr int DataRows = 100000;

// Opens the ledger the way its creation would with a ledger file of DataRows rows.
class FilledListDlg : public TListDlg {
public:
    FilledListDlg() {
        StringGrid* grid = findChild<StringGrid*>(QStringLiteral("DataGrid"));
        grid->setRowCount(DataRows + 1);
        for (int row = 1; row <= DataRows; ++row) {
            grid->setRowTexts(row, {QString::number(row) + u'.', QStringLiteral("01.02.04"),
                                    QStringLiteral("Apotheke"),
                                    QString::number(row % 100) + QStringLiteral(",50")});
        }
        DataGridSetEditText(this, FeeColumn, 1, QString());
    }
};

double milliseconds(const std::function<void()>& action) {
    QElapsedTimer timer;
    timer.start();
    action();
    return double(timer.nsecsElapsed()) / 1e6;
}

double median(QList<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

void report(const char* what, const QList<double>& samples) {
    std::printf("%-40s median %8.3f ms  (min %.3f, max %.3f, n = %lld)\n", what, median(samples),
                *std::min_element(samples.begin(), samples.end()),
                *std::max_element(samples.begin(), samples.end()), qlonglong(samples.size()));
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    // The dialog reads and writes its ledger file in the current directory: not the user's.
    const QTemporaryDir directory;
    QDir::setCurrent(directory.path());
    DecimalSeparator::adopt(QLocale(QLocale::German, QLocale::Germany));

    QList<double> opening;
    std::unique_ptr<FilledListDlg> dialog;
    for (int run = 0; run < 5; ++run) {
        dialog.reset();
        opening << milliseconds([&] {
            dialog = std::make_unique<FilledListDlg>();
            dialog->show();
            QTest::qWaitForWindowExposed(dialog.get());
            QApplication::processEvents();
        });
    }
    report("open with 100,000 rows", opening);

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
    report("write all 400,004 cells column by column", cellByCell);
    for (int row = 1; row <= DataRows; ++row) {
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
    report("keystroke in a fee cell", keystrokes);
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
