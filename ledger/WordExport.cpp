#include "ledger/WordExport.h"

#include "platform/core/CellGrid.h"
#include "platform/core/Seam.h"
#include "platform/desktop/Automation.h"

namespace WordExport {

// The table, the document and the application are released in this order when the export ends,
// on every path.
void exportGrid(const CellGrid& grid) {
    const AutomationRef word = Seam<Automation>::get().create(QStringLiteral("Word.Application"));
    if (!word) {
        return;
    }
    word->put(QStringLiteral("Visible"), true);
    const AutomationRef document =
        word->getObject(QStringLiteral("Documents"))->getObject(QStringLiteral("Add"));
    // Read once: they fix the table's size and bound the fill.
    qint32 rows = grid.rowCount();
    qint32 columns = grid.columnCount();
    const AutomationRef range =
        word->getObject(QStringLiteral("Selection"))->getObject(QStringLiteral("Range"));
    const AutomationRef table = document->getObject(QStringLiteral("Tables"))
                                    ->callObject(QStringLiteral("Add"), {range, IntReference{&rows},
                                                                         IntReference{&columns}});
    for (qint32 row = 0; row < rows; ++row) {
        for (qint32 column = 0; column < columns; ++column) {
            table->callObject(QStringLiteral("Cell"), {row + 1, column + 1})
                ->getObject(QStringLiteral("Range"))
                ->put(QStringLiteral("Text"), grid.cell(column, row));
        }
    }
}

} // namespace WordExport
