/*
 * Opens a sibling of the target file for a PDF writer to fill, then either puts it in place after
 * a flush without error or drops it on destruction.
 */
#include "platform/desktop/PdfOutput.h"

#include "platform/core/AppError.h"

#include <QFileInfo>
#include <QPrinter>

PdfOutput::PdfOutput(const QPrinter& printer)
    : m_path(QFileInfo(printer.outputFileName()).absoluteFilePath())
    , m_replaces(QFileInfo::exists(m_path))
    , m_sibling(FileAccess::openSibling(m_path)) {
    // DontCloseHandle keeps the descriptor open past m_file.close(), as it belongs to m_sibling,
    // which is still handed to FileAccess afterwards.
    if (!m_file.open(m_sibling.descriptor, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
        // A constructor that throws gets no destructor call, so the sibling has to be dropped
        // here.
        FileAccess::dropSibling(m_sibling);
        throw AppError::inputOutput(5).aboutFile(m_path);
    }
    m_writer = std::make_unique<QPdfWriter>(&m_file);
    m_writer->setResolution(printer.resolution());
    m_writer->setPageLayout(printer.pageLayout());
    m_writer->setTitle(printer.docName());
    m_writer->setCreator(printer.creator());
}

PdfOutput::~PdfOutput() {
    // The writer goes first, while the file it writes to is still open.
    m_writer.reset();
    m_file.close();
    if (m_sibling.descriptor >= 0) {
        FileAccess::dropSibling(m_sibling);
    }
}

// Qt tells a write that failed for want of room apart from any other.
void PdfOutput::finish() {
    // Buffered data can fail as late as here; throwing before putInPlace leaves an existing file
    // untouched.
    m_file.flush();
    if (m_file.error() != QFileDevice::NoError) {
        const int code = m_file.error() == QFileDevice::ResourceError ? 101 : 29;
        throw AppError::inputOutput(code).aboutFile(m_path);
    }
    m_file.close();
    FileAccess::putInPlace(m_sibling, m_path);
}
