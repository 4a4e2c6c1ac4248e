#pragma once

class CellGrid;

// The ledger as a table in a new document of the word processor, through its automation object
// "Word.Application".
namespace WordExport {

// Does nothing when the word processor cannot be started. A later failure ends the export at the
// failing call and leaves as AppError; what was written so far stays in the document. The grid is
// only read.
void exportGrid(const CellGrid& grid);

} // namespace WordExport
