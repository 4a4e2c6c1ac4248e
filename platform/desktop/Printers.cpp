/*
 * Holds the one QPrinter of the run, which both dialogs change in place: what the user sets in the
 * print dialog or the save dialog is what the next job and the next dialog find. The file name
 * last set on it also decides which folder is proposed next.
 */
#include "platform/desktop/Printers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

#include <memory>

namespace {

QString proposedPath(const QPrinter& printer, const QString& name) {
    const QString last = printer.outputFileName();
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A bare file name resolves against the current directory and so counts as lying there:
    // "a.pdf" keeps the documents folder, "/tmp/x/a.pdf" gives "/tmp/x".
    if (!last.isEmpty() && QFileInfo(last).absoluteDir() != QDir::current()) {
        folder = QFileInfo(last).absolutePath();
    }
    // The empty case needs its own test, since QDir takes an empty path for the current directory,
    // which exists.
    if (folder.isEmpty() || !QDir(folder).exists()) {
        folder = QDir::homePath();
    }
    return QDir(folder).filePath(name);
}

class SystemPrinters : public Printers {
public:
    QPrinter& current() override {
        if (!m_printer) {
            // Made on first use, since a printer needs the application object; the printer
            // goes with the application object.
            m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            // A post routine is a plain function pointer, so the lambda can capture nothing and
            // reaches the printer through real().
            qAddPostRoutine([] { static_cast<SystemPrinters&>(real()).m_printer.reset(); });
        }
        return *m_printer;
    }

    bool showPrintDialog(QWidget* parent, const QString& proposedFile) override {
        QPrintDialog dialog(&current(), parent);
        // Jobs print the whole document, so the dialog offers no page range to choose.
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        // The dialog takes the file it offers from its field of that name.
        auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
        // Without such a field the dialog still opens, with its own offer.
        if (file && !proposedFile.isEmpty()) {
            file->setText(proposedPath(current(), proposedFile));
        }
        return dialog.exec() == QDialog::Accepted;
    }

    bool chooseOutputFile(QWidget* parent) override {
        QPrinter& printer = current();
        // PDF output without a file name, as with no printer installed, passes without a dialog.
        if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty()) {
            return true;
        }
        QFileDialog dialog(parent, QStringLiteral("Druckausgabe speichern unter"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(QStringLiteral("PDF-Dateien (*.pdf)"));
        // A name typed without a suffix gets one: "Liste" becomes "Liste.pdf".
        dialog.setDefaultSuffix(QStringLiteral("pdf"));
        dialog.selectFile(printer.outputFileName());
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return false;
        }
        printer.setOutputFileName(dialog.selectedFiles().constFirst());
        return true;
    }

private:
    std::unique_ptr<QPrinter> m_printer;
};

} // namespace

Printers& Printers::real() {
    static SystemPrinters printers;
    return printers;
}
