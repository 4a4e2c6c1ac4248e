#pragma once

#include <QList>
#include <QStringList>

class CellGrid;
class Ledger;

// Ledgers the Word export tests fill in and expect in the document, row by row, header included.
namespace ExportLedger {

// The header and four empty rows numbered "1." to "4.", as a new ledger opens.
QList<QStringList> fresh();
// Twelve rows, with the euro sign, umlauts, "ß" and empty cells.
QList<QStringList> twelveRows();
// Gives the grid these rows, all of them, the header included.
void fill(CellGrid& grid, const QList<QStringList>& rows);
// All rows of the grid, the header included.
QList<QStringList> rowsOf(const CellGrid& grid);
// Types the fee into the first row and gives the total then shown: the ledger is still usable.
QString totalAfterTypingFee(const Ledger& ledger, const QString& fee);

} // namespace ExportLedger
