#include "platform/desktop/PrintJob.h"

#include "platform/core/AppError.h"
#include "platform/core/FileAccess.h"

#include <QPrinter>
#include <QPrinterInfo>

#ifndef Q_OS_WIN
#include <cups/cups.h>
#include <dlfcn.h>
#endif

namespace {

// Qt hands a job on a system printer to CUPS as the job ends and does not say whether CUPS took
// it; CUPS tells it in the status of that last request, which a queue refusing jobs fails. A
// queue that is stopped takes the job and holds it. The library is the one Qt's print plugin
// loaded for the job: without it, no job went to CUPS. On Windows the end of the job fails.
bool spoolerTook(const QPrinter& printer) {
#ifdef Q_OS_WIN
    Q_UNUSED(printer);
    return true;
#else
    const bool spooled =
        printer.outputFormat() == QPrinter::NativeFormat && printer.outputFileName().isEmpty();
    void* cups = spooled ? dlopen("libcups.so.2", RTLD_NOW | RTLD_NOLOAD) : nullptr;
    if (!cups) {
        return true;
    }
    const auto lastError = reinterpret_cast<decltype(&cupsLastError)>(dlsym(cups, "cupsLastError"));
    const bool took = !lastError || lastError() <= IPP_STATUS_OK_EVENTS_COMPLETE;
    dlclose(cups);
    return took;
#endif
}

// A stopped queue (cupsdisable, or one that CUPS stopped after a fault of the printer) takes the
// job and holds it until it runs again.
bool heldInStoppedQueue(const QPrinter& printer) {
    return printer.outputFormat() == QPrinter::NativeFormat && printer.outputFileName().isEmpty() &&
           QPrinterInfo::printerInfo(printer.printerName()).state() == QPrinter::Error;
}

} // namespace

PrintJob::PrintJob(QPrinter& printer, const QString& title)
    : m_printer(printer) {
    requireUsable(m_printer);
    m_printer.setDocName(title);
    // A printout holds the user's data: a file it makes is the user's alone, one that is there
    // keeps its mode.
    if (!m_printer.outputFileName().isEmpty()) {
        FileAccess::createPrivate(m_printer.outputFileName());
    }
    if (!m_painter.begin(&m_printer)) {
        throw AppError::printerUnavailable();
    }
}

PrintJob::~PrintJob() {
    if (m_painter.isActive()) {
        m_printer.abort();
        m_painter.end();
    }
}

void PrintJob::newPage() {
    if (!m_printer.newPage()) {
        throw AppError::printerUnavailable();
    }
}

void PrintJob::finish() {
    if (!m_painter.end() || !spoolerTook(m_printer)) {
        throw AppError::printerUnavailable();
    }
    if (heldInStoppedQueue(m_printer)) {
        throw AppError::printer(QStringLiteral("Der Druckauftrag „%1“ wartet in der Warteschlange "
                                               "des Druckers „%2“, denn der Drucker ist "
                                               "angehalten. Gedruckt wird er, sobald der Drucker "
                                               "fortgesetzt wird")
                                    .arg(m_printer.docName(), m_printer.printerName()));
    }
}

// A system printer is looked up again, since its queue may have been removed since it was chosen.
void PrintJob::requireUsable(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        if (printer.outputFileName().isEmpty()) {
            throw AppError::noDefaultPrinter();
        }
        return;
    }
    if (!printer.isValid() || QPrinterInfo::printerInfo(printer.printerName()).isNull()) {
        throw AppError::printerUnavailable();
    }
}
