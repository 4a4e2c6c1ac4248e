#pragma once

#include "platform/core/PrintedPage.h"
#include "platform/core/PrinterMetrics.h"

#include <QList>
#include <QString>

class CellGrid;

// The pages of a grid's printout: on each the title, two rules, the page counter and the next
// rows of the grid.
namespace GridPrintLayout {

// The sheet in whole millimetres, as tenths, and how the grid's rows fall on its pages.
struct Sheet {
    int width = 0;
    int height = 0;
    int rowsPerPage = 0;
    int pageCount = 0;
};

// Throws AppError::printerUnavailable where the printer gives no resolution or an absurd sheet,
// and AppError::printer where the sheet is too short for a single row (under 45 mm).
Sheet sheetOf(const PrinterMetrics& printer, int rowCount);

// Page `number`, counted from 1, of the grid with its on-screen column widths in pixels. Row 0
// of the grid is the first line of page 1 only; texts are placed whole, never cut at a column.
PrintedPage::Page page(const Sheet& sheet, int number, const QString& title, const CellGrid& grid,
                       const QList<int>& columnWidths, const PrintedPage::TextWidth& textWidth);

} // namespace GridPrintLayout
