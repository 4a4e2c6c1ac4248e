/*
 * Lays out the printed ledger in tenths of a millimetre, without drawing anything itself. sheetOf
 * turns the printer's measures into a sheet with its rows per page and page count; page then
 * places the title, two rules, the page counter and that page's share of the rows on it. page
 * relies on a sheet from sheetOf, whose rows per page are above 0.
 */
#include "ledger/GridPrintLayout.h"

#include "platform/core/AppError.h"
#include "platform/core/CellGrid.h"
#include "platform/core/PrinterUnits.h"

namespace GridPrintLayout {

using PrintedPage::Page;
using PrintedPage::Text;
using PrintedPage::TextWidth;

namespace {

constexpr int TitleTop = 50;
constexpr int TitleHeight = 48;
constexpr int UpperRule = 200;
// The lower rule and the counter keep these distances from the sheet's foot.
constexpr int LowerRuleAbove = 200;
constexpr int CounterAbove = 150;
constexpr int CounterHeight = 36;
// The rules run on past the sheet's width by this much.
constexpr int RuleOverhang = 100;
constexpr int RulePenWidth = 3;
constexpr int RowHeight = 40;
constexpr int FirstRowTop = 230;
constexpr int RowPitch = 48;
constexpr int FirstColumnLeft = 100;
constexpr int TenthsPerPixel = 4;
// What the title, the rules and the counter keep free of rows on every page.
constexpr int RowlessHeight = 400;

// Whole millimetres, truncated, as tenths.
int wholeMillimetres(int pixels, int dpi) {
    // The integer division drops the odd tenths: 2104 becomes 2100.
    return PrinterUnits::sheetTenths(pixels, dpi) / 10 * 10;
}

// Centred on half the sheet's width.
Text centred(const Sheet& sheet, int top, int height, const QString& text,
             const TextWidth& textWidth) {
    return {{sheet.width / 2 - textWidth(text, height, false) / 2, top}, height, text};
}

} // namespace

Sheet sheetOf(const PrinterMetrics& printer, int rowCount) {
    Sheet sheet;
    sheet.width = wholeMillimetres(printer.physicalWidth, printer.dpiX);
    sheet.height = wholeMillimetres(printer.physicalHeight, printer.dpiY);
    // A sheet 2970 high leaves 2570 for rows, which gives 53 of them. At 440 the result is 0, at
    // 450 it is 1, hence the 45 mm in the message.
    sheet.rowsPerPage = (sheet.height - RowlessHeight) / RowPitch;
    if (sheet.rowsPerPage <= 0) {
        throw AppError::printer(
            QStringLiteral("Das Papier des Druckers ist zu kurz für den Ausdruck: Es muss "
                           "mindestens 45 mm hoch sein"));
    }
    // Rounds up: with 53 rows a page, 53 rows take one page and 54 take two. No rows give no
    // pages. The check above also keeps this from dividing by 0.
    sheet.pageCount = rowCount / sheet.rowsPerPage + (rowCount % sheet.rowsPerPage != 0 ? 1 : 0);
    return sheet;
}

Page page(const Sheet& sheet, int number, const QString& title, const CellGrid& grid,
          const QList<int>& columnWidths, const TextWidth& textWidth) {
    Page page;
    page.texts.append(centred(sheet, TitleTop, TitleHeight, title, textWidth));
    const int ruleEnd = sheet.width + RuleOverhang;
    const int lowerRule = sheet.height - LowerRuleAbove;
    page.lines = {{{0, UpperRule}, {ruleEnd, UpperRule}, RulePenWidth},
                  {{0, lowerRule}, {ruleEnd, lowerRule}, RulePenWidth}};
    page.texts.append(centred(sheet, sheet.height - CounterAbove, CounterHeight,
                              QStringLiteral("Seite: %1 von %2").arg(number).arg(sheet.pageCount),
                              textWidth));

    // Pages count from 1, rows from 0: at 53 rows a page, page 2 starts at row 53. The product is
    // taken in 64 bits so that it cannot overflow, and the end is capped at the grid's last row,
    // which may leave the final page short.
    const qint64 first = qint64(number - 1) * sheet.rowsPerPage;
    const qint64 end = qMin(first + sheet.rowsPerPage, qint64(grid.rowCount()));
    int y = FirstRowTop;
    for (qint64 row = first; row < end; ++row) {
        int x = FirstColumnLeft;
        for (int column = 0; column < grid.columnCount(); ++column) {
            page.texts.append({{x, y}, RowHeight, grid.cell(column, int(row))});
            // A column 64 pixels wide moves the next one 256 tenths to the right. A column missing
            // from the list counts as 0 wide.
            x += TenthsPerPixel * columnWidths.value(column);
        }
        y += RowPitch;
    }
    return page;
}

} // namespace GridPrintLayout
