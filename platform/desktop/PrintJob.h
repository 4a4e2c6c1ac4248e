#pragma once

#include <QPainter>
#include <QString>

class QPrinter;

// One titled print job: started when made, ended by finish(). A job that is given up, by an
// error while drawing, is aborted, so none is left open. finish() throws
// AppError::printerUnavailable where the printer fails or the system's spooler refuses the job,
// which then leaves nothing queued, and an AppError that says so where the job waits in the queue
// of a stopped printer, where it stays and prints once the printer goes on. A printer that writes
// to a file makes a new one the user's alone (0600), as every file of the program that holds the
// user's data is.
class PrintJob {
public:
    // Throws as requireUsable() does, and AppError::printerUnavailable where the printer refuses
    // the job.
    PrintJob(QPrinter& printer, const QString& title);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    QPainter& painter() { return m_painter; }
    void newPage();
    void finish();

    // Throws AppError::noDefaultPrinter where the printer names none (no printer installed and
    // none chosen), and AppError::printerUnavailable where its queue has gone.
    static void requireUsable(const QPrinter& printer);

private:
    QPrinter& m_printer;
    QPainter m_painter;
};
