#include "platform/desktop/PrintJob.h"

#include "platform/core/AppError.h"

#include <QPrinter>

namespace {

AppError unavailable() {
    return AppError::printer(QStringLiteral("Operation auf ausgewähltem Drucker nicht verfügbar"));
}

} // namespace

PrintJob::PrintJob(QPrinter& printer, const QString& title)
    : m_printer(printer) {
    m_printer.setDocName(title);
    if (!m_painter.begin(&m_printer)) {
        throw unavailable();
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
        throw unavailable();
    }
}

void PrintJob::finish() {
    if (!m_painter.end()) {
        throw unavailable();
    }
}
