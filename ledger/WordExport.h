#pragma once

#include "platform/core/CellTable.h"
#include "platform/forms/BusyCursor.h"

#include <QObject>

#include <exception>
#include <optional>

class Automation;
class AutomationWatch;
class QWidget;

// The ledger as a table in a new document of the word processor, through its automation object
// "Word.Application". The export works on a thread of its own, on a copy of the table made when it
// starts, so that the ledger stays usable meanwhile, under the busy cursor.
class WordExport : public QObject {
    Q_OBJECT

public:
    // Starts at once. A failure is shown over the dialog when the export ends, and so is a word
    // processor that has left a call unanswered too long, which ends the export there; then
    // ended() comes and the export deletes itself. A dialog that goes first gives it up.
    WordExport(CellTable table, QWidget* dialog);

    // The export's calls, in order, on the thread that calls this. Does nothing when the word
    // processor cannot be started; one that the user named and that cannot be reached, and a
    // later failure, end the export at the failing call and leave as AppError; what was written so
    // far stays in the document. The grid is only read.
    static void exportGrid(Automation& automation, AutomationWatch& watch, const CellGrid& grid);

Q_SIGNALS:
    void ended();

private:
    void end(const std::exception_ptr& error);

    QWidget* m_dialog;
    std::optional<BusyCursor> m_busy;
};
