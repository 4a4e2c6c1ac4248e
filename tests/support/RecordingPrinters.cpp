/*
 * Sets up one PDF printer that current() hands out by reference, so a file name taken in
 * chooseOutputFile stays in force and is the one offered next time.
 */
#include "tests/support/RecordingPrinters.h"

RecordingPrinters::RecordingPrinters()
    : printer(QPrinter::HighResolution)
    , m_scope(*this) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(Resolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // Pixels to millimetres: 100 * 25.4 / 600 is about 4.23 mm.
    const qreal strip = UnprintableStrip * 25.4 / Resolution;
    printer.setPageMargins(QMarginsF(strip, strip, strip, strip), QPageLayout::Millimeter);
    // Needs m_directory, which is constructed after printer, hence set in the body.
    printer.setOutputFileName(pdfPath());
}

bool RecordingPrinters::showPrintDialog(QWidget* parent, const QString& proposedFile) {
    dialogParents.append(parent);
    proposedFiles.append(proposedFile);
    return m_answers.isEmpty() || m_answers.takeFirst();
}

bool RecordingPrinters::chooseOutputFile(QWidget* parent) {
    if (!writesToFile) {
        return true;
    }
    fileQuestions.append({parent, printer.outputFileName()});
    const QString answer = m_files.isEmpty() ? printer.outputFileName() : m_files.takeFirst();
    if (answer.isEmpty()) {
        return false;
    }
    printer.setOutputFileName(answer);
    return true;
}
