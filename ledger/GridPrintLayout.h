#pragma once

#include "platform/core/PrinterMetrics.h"

#include <QList>
#include <QPoint>
#include <QString>

#include <functional>

class CellGrid;

// The pages of a grid's printout: on each the title, two rules, the page counter and the next
// rows of the grid, in tenths of a millimetre from the printable area's top-left corner, y
// downward. Font heights are character-cell heights, internal leading included.
namespace GridPrintLayout {

struct Text {
    QPoint topLeft;
    int height = 0;
    QString text;

    friend bool operator==(const Text&, const Text&) = default;
};

struct Line {
    QPoint from;
    QPoint to;
    int penWidth = 0;

    friend bool operator==(const Line&, const Line&) = default;
};

struct Page {
    QList<Text> texts;
    QList<Line> lines;
};

// The sheet in whole millimetres, as tenths, and how the grid's rows fall on its pages.
struct Sheet {
    int width = 0;
    int height = 0;
    int rowsPerPage = 0;
    int pageCount = 0;
};

// The width of a text in a font of the given cell height, both in tenths of a millimetre.
using TextWidth = std::function<int(const QString& text, int height)>;

// Throws AppError::printerUnavailable where the printer gives no resolution or an absurd sheet,
// and AppError::printer where the sheet is too short for a single row (under 45 mm).
Sheet sheetOf(const PrinterMetrics& printer, int rowCount);

// Page `number`, counted from 1, of the grid with its on-screen column widths in pixels. Row 0
// of the grid is the first line of page 1 only; texts are placed whole, never cut at a column.
Page page(const Sheet& sheet, int number, const QString& title, const CellGrid& grid,
          const QList<int>& columnWidths, const TextWidth& textWidth);

} // namespace GridPrintLayout
