/*
 * Prints a grid as one job, page by page. The printer check, the output file, the orientation, the
 * metrics and the sheet are settled in that order before the job opens. GridPrintLayout works out
 * what stands on a page, and PagePainter draws it.
 */
#include "ledger/GridPrinter.h"

#include "controls/StringGrid.h"
#include "ledger/GridPrintLayout.h"
#include "platform/core/Seam.h"
#include "platform/desktop/PagePainter.h"
#include "platform/desktop/PrintJob.h"
#include "platform/desktop/PrinterCaps.h"
#include "platform/desktop/Printers.h"

#include <QPrinter>

namespace {

QList<int> columnWidths(const StringGrid& grid) {
    QList<int> widths;
    for (int column = 0; column < grid.columnCount(); ++column) {
        widths.append(grid.colWidth(column));
    }
    return widths;
}

} // namespace

void PrintGrid(const StringGrid& grid, const QString& title, QPageLayout::Orientation orientation) {
    Printers& printers = Seam<Printers>::get();
    QPrinter& printer = printers.current();
    PrintJob::requireUsable(printer);
    // Cancelling returns before the orientation is touched, so the printer keeps its setting.
    if (!printers.chooseOutputFile(grid.window())) {
        return;
    }
    // Has to precede the metrics: turning the sheet changes its height and so the rows per page.
    printer.setPageOrientation(orientation);
    // Known before the job starts, so that a sheet too short leaves none open.
    const PrinterMetrics metrics = PrinterCaps::of(printer);
    const GridPrintLayout::Sheet sheet = GridPrintLayout::sheetOf(metrics, grid.rowCount());
    const QList<int> widths = columnWidths(grid);
    PagePainter painter(printer, metrics);

    PrintJob job(printer, title, grid.window());
    for (int number = 1; number <= sheet.pageCount; ++number) {
        job.beginPage(number, sheet.pageCount);
        // The layout measures texts with the painter that draws them, so computed places match the
        // drawn ones.
        painter.draw(job.painter(), GridPrintLayout::page(sheet, number, title, grid, widths,
                                                          painter.textWidth()));
    }
    job.finish();
}
