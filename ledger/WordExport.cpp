#include "ledger/WordExport.h"

#include "platform/core/AppError.h"
#include "platform/desktop/Automation.h"
#include "platform/desktop/AutomationTask.h"
#include "platform/forms/EventGuard.h"

#include <QTimer>
#include <QWidget>

#include <utility>

WordExport::WordExport(CellTable table, QWidget* dialog)
    : QObject(dialog)
    , m_dialog(dialog)
    , m_dataRows(qMax(0, table.rowCount() - 1))
    , m_rowAtHand(std::make_shared<std::atomic<qint32>>(0)) {
    m_busy.emplace();
    m_progress.emplace(dialog, QStringLiteral("Word-Export"));
    m_progress->begin(Automation::wordProcessor() + QStringLiteral(" wird gestartet …"), 0);
    connect(&*m_progress, &WorkProgress::cancelled, this, &WordExport::cancel);
    auto* ticks = new QTimer(this);
    connect(ticks, &QTimer::timeout, this, &WordExport::showProgress);
    ticks->start(int(WorkProgress::PassEveryMs));

    m_task = new AutomationTask(
        [table = std::move(table), rowAtHand = m_rowAtHand](Automation& automation,
                                                            AutomationWatch& watch) {
            exportGrid(automation, watch, table, [&rowAtHand](qint32 row) { *rowAtHand = row; });
        },
        this);
    connect(m_task, &AutomationTask::finished, this, &WordExport::end);
    connect(m_task, &AutomationTask::notAnswering, this, [this] {
        end(std::make_exception_ptr(AppError::automation(
            AutomationObject::Timeout,
            Automation::wordProcessor() +
                QStringLiteral(" antwortet nicht. Der Export wurde abgebrochen"))));
    });
}

// Once the dialog shows, the busy cursor lets "Abbrechen" be clicked. While the word processor
// starts and while it takes the table, the bar only shows that it works.
void WordExport::showProgress() {
    if (!m_progress) {
        return;
    }
    const qint32 row = *m_rowAtHand;
    const Stage stage = row == 0           ? Stage::Starting
                        : row > m_dataRows ? Stage::HandingOver
                                           : Stage::Rows;
    if (std::exchange(m_stage, stage) != stage) {
        if (stage == Stage::Rows) {
            m_progress->begin(QStringLiteral("Zeile %1 von %2 wird übertragen …"), m_dataRows);
        } else {
            m_progress->begin(QStringLiteral("Die Tabelle wird an %1 übergeben …")
                                  .arg(Automation::wordProcessor()),
                              0);
        }
    }
    m_progress->report(stage == Stage::Rows ? row : 0);
    if (m_progress->shown()) {
        m_busy->allowClicks();
    }
}

// Nothing more of the work is heard. It ends at its next call over its connection, so that the
// document is left usable, and goes on without the export while the ledger lives.
void WordExport::cancel() {
    m_task->setParent(m_dialog);
    m_task->stop();
    end(std::make_exception_ptr(AppError::cancelled(cancelledAt(*m_rowAtHand))));
}

// Once the table's last text has gone, the word processor takes what is left of it whole.
QString WordExport::cancelledAt(qint32 row) const {
    const QString word = Automation::wordProcessor();
    if (row == 0) {
        return QStringLiteral("Der Export wurde abgebrochen, bevor %1 eine Zeile erhalten hat")
            .arg(word);
    }
    if (row > m_dataRows) {
        return QStringLiteral("Der Export wurde abgebrochen, als die Tabelle schon an %1 "
                              "übergeben wurde; sie steht ganz im neuen Dokument")
            .arg(word);
    }
    return QStringLiteral("Der Export wurde bei Zeile %1 von %2 abgebrochen; was %3 bis dahin "
                          "erhalten hat, steht im neuen Dokument")
        .arg(WorkProgress::grouped(row), WorkProgress::grouped(m_dataRows), word);
}

// The cursor and the progress go before a box shows.
void WordExport::end(const std::exception_ptr& error) {
    m_busy.reset();
    m_progress.reset();
    if (error) {
        EventGuard::run(m_dialog, [&error] { std::rethrow_exception(error); });
    }
    Q_EMIT ended();
    deleteLater();
}

// The table, the document and the application are released in this order when the export ends,
// on every path.
void WordExport::exportGrid(Automation& automation, AutomationWatch& watch, const CellGrid& grid,
                            const std::function<void(qint32)>& rowAtHand) {
    const AutomationRef word = automation.create(QStringLiteral("Word.Application"), watch);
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
        if (row > 0 && rowAtHand) {
            rowAtHand(row);
        }
        for (qint32 column = 0; column < columns; ++column) {
            if (row == rows - 1 && column == columns - 1 && rowAtHand) {
                rowAtHand(rows);
            }
            table->callObject(QStringLiteral("Cell"), {row + 1, column + 1})
                ->getObject(QStringLiteral("Range"))
                ->put(QStringLiteral("Text"), grid.cell(column, row));
        }
    }
}
