#pragma once

#include <QString>

class QPrinter;
class QWidget;

// The program's current printer and the system's print dialog for it. Reached through
// Seam<Printers>.
class Printers {
public:
    virtual ~Printers() = default;

    // The printer that jobs of this run go to: the system's default printer until a print dialog
    // of this run confirms another, which then stays current for the rest of the run, with
    // everything set on it. Where no printer is installed and none was chosen, it names none
    // (PDF output without a file), and no job on it can start.
    virtual QPrinter& current() = 0;

    // Shows the print dialog for the current printer, modal to the parent; true when the user
    // confirmed. A cancelled dialog leaves the current printer as it was. Where the user chooses
    // to print into a PDF file, the dialog offers a file of the proposed name, if one is given: in
    // the folder of the printer's last file, unless that is the current directory, where the
    // program keeps its own files, else in the user's documents.
    virtual bool showPrintDialog(QWidget* parent, const QString& proposedFile) = 0;

    // Before a job that no print dialog came before. Where the current printer writes to a file,
    // asks for that file as a printer port to a file does: a save dialog modal to the parent,
    // offering the file of the last job and asking before an existing file is replaced. True once
    // the user chose a file, which the printer then writes to; false when the user cancelled. Any
    // other printer prints at once: true without a dialog.
    virtual bool chooseOutputFile(QWidget* parent) = 0;

    static Printers& real();
};
