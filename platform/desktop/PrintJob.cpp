#include "platform/desktop/PrintJob.h"

#include "platform/core/AppError.h"

#include <QPrinter>
#include <QPrinterInfo>

PrintJob::PrintJob(QPrinter& printer, const QString& title)
    : m_printer(printer) {
    requireUsable(m_printer);
    m_printer.setDocName(title);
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
    if (!m_painter.end()) {
        throw AppError::printerUnavailable();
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
