/*
 * Copies a table into a word processor document on a worker task, cell by cell, while this object
 * holds the busy cursor. The constructor hands the cells to the task and routes both outcomes,
 * finished and not answering, into end(). That restores the cursor, shows an error if there is
 * one, and announces the end. exportGrid is static and works from its arguments alone, so the
 * worker never touches this object's members.
 */
#include "ledger/WordExport.h"

#include "platform/core/AppError.h"
#include "platform/desktop/Automation.h"
#include "platform/desktop/AutomationTask.h"
#include "platform/forms/EventGuard.h"

#include <QWidget>

WordExport::WordExport(CellTable table, QWidget* dialog)
    : QObject(dialog)
    , m_dialog(dialog) {
    m_busy.emplace();
    auto* task = new AutomationTask(
        [table = std::move(table)](Automation& automation, AutomationWatch& watch) {
            exportGrid(automation, watch, table);
        },
        this);
    connect(task, &AutomationTask::finished, this, &WordExport::end);
    connect(task, &AutomationTask::notAnswering, this, [this] {
        end(std::make_exception_ptr(AppError::automation(
            AutomationObject::Timeout,
            Automation::wordProcessor() +
                QStringLiteral(" antwortet nicht. Der Export wurde abgebrochen"))));
    });
}

// The cursor is back before a box shows.
void WordExport::end(const std::exception_ptr& error) {
    m_busy.reset();
    if (error) {
        // Rethrown inside the guard so that the failure is reported over the dialog; a null
        // pointer means success.
        EventGuard::run(m_dialog, [&error] { std::rethrow_exception(error); });
    }
    Q_EMIT ended();
    // Deferred, because end() runs as a slot of the task, which is this object's child.
    deleteLater();
}

// The table, the document and the application are released in this order when the export ends,
// on every path.
void WordExport::exportGrid(Automation& automation, AutomationWatch& watch, const CellGrid& grid) {
    const AutomationRef word = automation.create(QStringLiteral("Word.Application"), watch);
    if (!word) {
        return;
    }
    word->put(QStringLiteral("Visible"), true);
    const AutomationRef document =
        word->getObject(QStringLiteral("Documents"))->getObject(QStringLiteral("Add"));
    // Read once: they fix the table's size and bound the fill.
    qint32 rows = grid.rowCount();
    // Not const, because Add receives both counts by reference.
    qint32 columns = grid.columnCount();
    const AutomationRef range =
        word->getObject(QStringLiteral("Selection"))->getObject(QStringLiteral("Range"));
    const AutomationRef table = document->getObject(QStringLiteral("Tables"))
                                    ->callObject(QStringLiteral("Add"), {range, IntReference{&rows},
                                                                         IntReference{&columns}});
    for (qint32 row = 0; row < rows; ++row) {
        for (qint32 column = 0; column < columns; ++column) {
            // Cell counts from 1 and takes the row first, the grid from 0 and the column first:
            // grid.cell(2, 0) fills Cell(1, 3).
            table->callObject(QStringLiteral("Cell"), {row + 1, column + 1})
                ->getObject(QStringLiteral("Range"))
                ->put(QStringLiteral("Text"), grid.cell(column, row));
        }
    }
}
