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
class RecordingPrinters : public Printers {
public:
    static constexpr int Resolution = 600;
    static constexpr int UnprintableStrip = 100;

    RecordingPrinters();

    QPrinter& current() override { return printer; }
    bool showPrintDialog(QWidget* parent) override;

    void answerNextDialog(bool confirm) { m_answers.append(confirm); }
    QString pdfPath() const { return m_directory.filePath(QStringLiteral("printed.pdf")); }

    QPrinter printer;
    QList<QPointer<QWidget>> dialogParents;

private:
    QTemporaryDir m_directory;
    QList<bool> m_answers;
    Seam<Printers>::Scope m_scope;
};
