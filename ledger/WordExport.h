#pragma once

#include "platform/core/CellTable.h"
#include "platform/desktop/WorkProgress.h"
#include "platform/forms/BusyCursor.h"

#include <QObject>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class Automation;
class AutomationTask;
class AutomationWatch;
class QWidget;

// The ledger as a table in a new document of the word processor, through its automation object
// "Word.Application". The export works on a thread of its own, on a copy of the table made when it
// starts, so that the ledger stays usable meanwhile, under the busy cursor. An export that takes
// longer than half a second shows how far it is, row by row, in the program's progress dialog,
// which then holds the input, with "Abbrechen" to stop it.
class WordExport : public QObject {
    Q_OBJECT

public:
    // Starts at once. A failure is shown over the dialog when the export ends, and so is a word
    // processor that has left a call unanswered too long, which ends the export there, and what
    // was done when the user stopped it; then ended() comes and the export deletes itself. A
    // dialog that goes first gives it up.
    WordExport(CellTable table, QWidget* dialog);

    // The export's calls, in order, on the thread that calls this; rowAtHand hears of each data
    // row (counted from 1) before its cells, and of the row past the last before the table's last
    // cell, with which the word processor may take the whole table. Does nothing when the word
    // processor cannot be started; one that the user named and that cannot be reached, and a later
    // failure, end the export at the failing call and leave as AppError; what was written so far
    // stays in the document. The grid is only read.
    static void exportGrid(Automation& automation, AutomationWatch& watch, const CellGrid& grid,
                           const std::function<void(qint32)>& rowAtHand = {});

Q_SIGNALS:
    void ended();

private:
    // What the progress says the export does.
    enum class Stage { Starting, Rows, HandingOver };

    void showProgress();
    void cancel();
    QString cancelledAt(qint32 row) const;
    void end(const std::exception_ptr& error);

    QWidget* m_dialog;
    qint32 m_dataRows;
    // Written by the export's thread, read by the progress: 0 while the word processor starts.
    std::shared_ptr<std::atomic<qint32>> m_rowAtHand;
    Stage m_stage = Stage::Starting;
    std::optional<BusyCursor> m_busy;
    std::optional<WorkProgress> m_progress;
    AutomationTask* m_task;
};
