#pragma once

#include "platform/desktop/WorkProgress.h"

#include <QPainter>
#include <QString>

#include <memory>

class PdfOutput;
class QPrinter;
class QWidget;

// One titled print job: started when made, ended by finish(), with the progress of its pages for
// the user and "Abbrechen" (WorkProgress) once it takes long. A job that is given up, because the
// user cancelled it or by an error while drawing, leaves nothing behind: on a printer nothing is
// printed, not even the pages drawn before, and a PDF file is made, or a file that was there
// replaced, only by a finished job (PdfOutput), so that no half-written file is left. A printer
// that writes to a file makes a new one the user's alone (0600), as every file of the program that
// holds the user's data is, and never writes through a symbolic link. finish() throws
// AppError::printerUnavailable where the printer fails or the system's spooler refuses the job,
// which then leaves nothing queued, and an AppError that says so where the job waits in the queue
// of a stopped printer, where it stays and prints once the printer goes on.
class PrintJob {
public:
    // `window`: the one the job is printed for, where its progress shows. Throws as
    // requireUsable() does, AppError about the file where a PDF file may not be written there,
    // and AppError::printerUnavailable where the printer refuses the job.
    PrintJob(QPrinter& printer, const QString& title, QWidget* window);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    QPainter& painter() { return m_painter; }
    // While the pages are counted before the first is drawn: how far the counting has come.
    // Throws AppError::cancelled, with what came of the job, once the user has cancelled it; the
    // job is given up then.
    void preparing(qint64 done, qint64 all);
    // Before page `number` (from 1) of `count` is drawn; begins the page. Throws as preparing()
    // does.
    void beginPage(int number, int count);
    void finish();

    // Throws AppError::noDefaultPrinter where the printer names none (no printer installed and
    // none chosen), and AppError::printerUnavailable where its queue has gone.
    static void requireUsable(const QPrinter& printer);

private:
    void stopIfCancelled(bool goOn);
    // Leaves nothing of the job; what was done, for the user.
    QString giveUp();

    QPrinter& m_printer;
    WorkProgress m_progress;
    std::unique_ptr<PdfOutput> m_pdf;
    QPainter m_painter;
    int m_pageCount = -1;
};
