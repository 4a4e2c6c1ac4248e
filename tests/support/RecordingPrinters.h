#pragma once

#include "platform/core/Seam.h"
#include "platform/desktop/Printers.h"

#include <QList>
#include <QPointer>
#include <QPrinter>
#include <QTemporaryDir>
#include <QWidget>

// Stands in for the printers while it lives. The current printer writes a PDF file into a
// temporary folder: A4 at 600 dpi with unprintable strips of 100 pixels on every side, as a
// laser printer has them. The print dialog is answered from a queue, confirmed when the queue
// is empty, and every dialog shown is recorded with its parent.
//
// It stands for a printer, which prints at once, unless told that it writes to a file: then a job
// without a print dialog first asks for the file, which is recorded with its parent and the file
// offered and answered from a queue of its own, an empty name cancelling, the offered file taken
// when the queue is empty.
class RecordingPrinters : public Printers {
public:
    static constexpr int Resolution = 600;
    static constexpr int UnprintableStrip = 100;

    struct FileQuestion {
        QPointer<QWidget> parent;
        QString offered;
    };

    RecordingPrinters();

    QPrinter& current() override { return printer; }
    bool showPrintDialog(QWidget* parent, const QString& proposedFile) override;
    bool chooseOutputFile(QWidget* parent) override;

    void answerNextDialog(bool confirm) { m_answers.append(confirm); }
    void answerNextFileQuestion(const QString& path) { m_files.append(path); }
    QString pdfPath() const { return m_directory.filePath(QStringLiteral("printed.pdf")); }

    QPrinter printer;
    bool writesToFile = false;
    QList<QPointer<QWidget>> dialogParents;
    // The file each dialog proposed.
    QStringList proposedFiles;
    QList<FileQuestion> fileQuestions;

private:
    QTemporaryDir m_directory;
    QList<bool> m_answers;
    QStringList m_files;
    Seam<Printers>::Scope m_scope;
};
