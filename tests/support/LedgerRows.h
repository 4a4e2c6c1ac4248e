#pragma once

#include "platform/core/CellTable.h"

#include <QList>
#include <QStringList>

// Ledgers as the tests fill them in and expect them back, row by row, header included.
namespace LedgerRows {

using Rows = QList<QStringList>;

// "Nr.", "Datum", "Zuzahlung für", "Gebühr".
QStringList header();
// The header and four empty rows numbered "1." to "4.", as a new ledger opens.
Rows defaultRows();
// Twelve rows, with the euro sign, umlauts, "ß" and empty cells.
Rows twelveRows();
// A table of exactly these rows, as wide as the first.
CellTable tableOf(const Rows& rows);
// Gives the grid these rows, all of them, the header included.
void fill(CellGrid& grid, const Rows& rows);
// All rows of the grid, the header included.
Rows rowsOf(const CellGrid& grid);

// The same counts and the same text in every cell; inline, for the fuzz targets and benchmarks
// that link no test support.
inline bool haveSameCells(const CellGrid& left, const CellGrid& right) {
    if (left.columnCount() != right.columnCount() || left.rowCount() != right.rowCount()) {
        return false;
    }
    for (int row = 0; row < left.rowCount(); ++row) {
        if (left.rowTexts(row) != right.rowTexts(row)) {
            return false;
        }
    }
    return true;
}

} // namespace LedgerRows
