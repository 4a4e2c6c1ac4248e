#pragma once

#include <QList>
#include <QStringList>

class CellGrid;

// Ledgers the Word export tests fill in and expect in the document, row by row, header included.
namespace ExportLedger {

// The header and four empty rows numbered "1." to "4.", as a new ledger opens.
QList<QStringList> fresh();
// Twelve rows, with the euro sign, umlauts, "ß" and empty cells.
QList<QStringList> twelveRows();
// Gives the grid these rows, all of them, the header included.
void fill(CellGrid& grid, const QList<QStringList>& rows);

} // namespace ExportLedger
