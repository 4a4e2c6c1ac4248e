#pragma once

#include "platform/core/FileAccess.h"

#include <QFile>
#include <QPdfWriter>
#include <QString>

#include <memory>

class QPrinter;

// A printout into the PDF file of a printer that writes to a file, written beside the file and
// put in its place only once it is whole (FileAccess::openSibling), so that a job given up leaves
// nothing behind: no new file, and a file that was there as it was. The writer is set as the
// printer is: its resolution, its page layout, the title of the job.
class PdfOutput {
public:
    // Throws AppError about the file where it may not be written there (a link, a folder, a
    // folder that may not be written).
    explicit PdfOutput(const QPrinter& printer);
    ~PdfOutput();
    PdfOutput(const PdfOutput&) = delete;
    PdfOutput& operator=(const PdfOutput&) = delete;

    QPdfWriter& writer() { return *m_writer; }
    const QString& path() const { return m_path; }
    // Whether the job replaces a file that is there, rather than making one.
    bool replaces() const { return m_replaces; }

    // Once the painter on the writer has ended: the file in place. Throws AppError about the file.
    void finish();

private:
    QString m_path;
    bool m_replaces;
    FileAccess::Sibling m_sibling;
    QFile m_file;
    std::unique_ptr<QPdfWriter> m_writer;
};
