#include "platform/core/AppError.h"
#include "platform/desktop/PrintJob.h"
#include "platform/desktop/PrinterCaps.h"
#include "platform/desktop/Printers.h"
#include "platform/forms/Application.h"
#include "tests/support/GuiTest.h"
#include "tests/support/PdfReadBack.h"
#include "tests/support/RecordingPrinters.h"
#include "tests/support/Umask.h"
#include "tests/support/Unprivileged.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <optional>

namespace {

// What the print dialog showed, read while it was open.
struct Shown {
    bool printDialog = false;
    QPrinter* printer = nullptr;
    bool offersPageRange = true;
    QString outputFile;
};

// Reads the open print dialog, lets the action fill it, then presses the button.
void answerPrintDialog(Shown& shown, QDialogButtonBox::StandardButton button,
                       const std::function<void(QPrintDialog&)>& fill = {}) {
    GuiTest::onNextModal([&shown, button, fill](QWidget* modal) {
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        shown.printDialog = dialog;
        if (!dialog) {
            return;
        }
        shown.printer = dialog->printer();
        shown.offersPageRange = dialog->testOption(QAbstractPrintDialog::PrintPageRange);
        if (fill) {
            fill(*dialog);
        }
        shown.outputFile = dialog->findChild<QLineEdit*>(QStringLiteral("filename"))->text();
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(button), Qt::LeftButton);
    });
}

// Chooses printing into a PDF file, the last printer the dialog offers, as a user would.
void chooseFile(QPrintDialog& dialog, const QString& path) {
    auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
    printers->setCurrentIndex(printers->count() - 1);
    dialog.findChild<QLineEdit*>(QStringLiteral("filename"))->setText(path);
}

} // namespace

class TestPrinters : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    // In this order: the real printers keep their state for the whole run.
    void currentIsTheSystemDefault();
    void cancelledDialogChangesNothing();
    void confirmedPrinterStaysCurrent();
    void proposedFileBesideTheLastOrInTheDocuments();
    void fileIsAskedForBeforeEachJob();
    void outputFileIsTheUsersAlone_data();
    void outputFileIsTheUsersAlone();
    void pdfFileGoesOnlyWhereTheUserChose_data();
    void pdfFileGoesOnlyWhereTheUserChose();
    void metricsOfAPrinter();
};

void TestPrinters::cleanup() {
    QVERIFY2(GuiTest::visibleWindows().isEmpty(), qPrintable(GuiTest::visibleWindows().join(u',')));
}

void TestPrinters::currentIsTheSystemDefault() {
    QPrinter& current = Printers::real().current();
    QCOMPARE(current.printerName(), QPrinterInfo::defaultPrinterName());
    QCOMPARE(&Printers::real().current(), &current);

    // A job on it needs no file: no dialog comes up, and one that did would be closed unanswered.
    bool asked = false;
    QTimer closer;
    closer.setSingleShot(true);
    QObject::connect(&closer, &QTimer::timeout, [&asked] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            asked = true;
            modal->close();
        }
    });
    closer.start(0);
    QVERIFY(Printers::real().chooseOutputFile(nullptr));
    QVERIFY(!asked);
}

void TestPrinters::cancelledDialogChangesNothing() {
    QPrinter& current = Printers::real().current();
    const QString name = current.printerName();
    const QPrinter::OutputFormat format = current.outputFormat();
    const QString file = current.outputFileName();

    QTemporaryDir directory;
    Shown shown;
    answerPrintDialog(shown, QDialogButtonBox::Cancel, [&directory](QPrintDialog& dialog) {
        chooseFile(dialog, directory.filePath(QStringLiteral("nie.pdf")));
    });
    QVERIFY(!Printers::real().showPrintDialog(nullptr, {}));

    QVERIFY(shown.printDialog);
    QCOMPARE(shown.printer, &current);
    QVERIFY(!shown.offersPageRange);
    QCOMPARE(current.printerName(), name);
    QCOMPARE(current.outputFormat(), format);
    QCOMPARE(current.outputFileName(), file);
}

void TestPrinters::confirmedPrinterStaysCurrent() {
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("gewählt.pdf"));
    Shown chosen;
    answerPrintDialog(chosen, QDialogButtonBox::Ok,
                      [&path](QPrintDialog& dialog) { chooseFile(dialog, path); });
    QVERIFY(Printers::real().showPrintDialog(nullptr, {}));
    QVERIFY(chosen.printDialog);

    QPrinter& current = Printers::real().current();
    QCOMPARE(current.outputFormat(), QPrinter::PdfFormat);
    QCOMPARE(current.outputFileName(), path);

    // The next dialog of the run starts from the chosen printer, and a job goes to it.
    Shown next;
    answerPrintDialog(next, QDialogButtonBox::Cancel);
    QVERIFY(!Printers::real().showPrintDialog(nullptr, {}));
    QCOMPARE(next.printer, &current);
    QCOMPARE(next.outputFile, path);
    {
        PrintJob job(current, QStringLiteral("Probe"), nullptr);
        job.painter().drawText(100, 100, QStringLiteral("gedruckt"));
        job.finish();
    }
    const PdfReadBack pdf = PdfReadBack::of(path);
    QVERIFY2(pdf.failure.isEmpty(), qPrintable(pdf.failure));
    QCOMPARE(pdf.title, QStringLiteral("Probe"));
    QCOMPARE(pdf.texts(), QStringList{QStringLiteral("gedruckt")});
}

// A file of the name the job proposes, in the folder of the last one; never in the current
// directory, where the program keeps its own files, but in the user's documents.
void TestPrinters::proposedFileBesideTheLastOrInTheDocuments() {
    const QString name = QStringLiteral("Antrag-Zuzahlungsbefreiung-2026.pdf");
    QTemporaryDir directory;
    QPrinter& current = Printers::real().current();
    current.setOutputFileName(directory.filePath(QStringLiteral("vorher.pdf")));
    Shown beside;
    answerPrintDialog(beside, QDialogButtonBox::Cancel);
    QVERIFY(!Printers::real().showPrintDialog(nullptr, name));
    QCOMPARE(beside.outputFile, directory.filePath(name));

    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QDir(documents).exists()) {
        documents = QDir::homePath();
    }
    current.setOutputFileName(QDir::current().filePath(QStringLiteral("print.pdf")));
    Shown inDocuments;
    answerPrintDialog(inDocuments, QDialogButtonBox::Cancel);
    QVERIFY(!Printers::real().showPrintDialog(nullptr, name));
    QCOMPARE(inDocuments.outputFile, QDir(documents).filePath(name));
    // No proposal: the dialog's own.
    Shown own;
    answerPrintDialog(own, QDialogButtonBox::Cancel);
    QVERIFY(!Printers::real().showPrintDialog(nullptr, {}));
    QCOMPARE(own.outputFile, QDir::current().filePath(QStringLiteral("print.pdf")));
}

// Printing into a file, as confirmedPrinterStaysCurrent left it, each job asks for the file, as a
// printer port to a file does, and asks before it replaces one.
void TestPrinters::fileIsAskedForBeforeEachJob() {
    QTemporaryDir directory;
    const QString last = directory.filePath(QStringLiteral("letzte.pdf"));
    QFile existing(last);
    QVERIFY(existing.open(QIODevice::WriteOnly) && existing.write("vorher") == 6);
    existing.close();
    QPrinter& current = Printers::real().current();
    current.setOutputFileName(last);

    QString title;
    QString offered;
    QString replaceQuestion;
    GuiTest::onNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        title = dialog->windowTitle();
        offered = dialog->selectedFiles().value(0);
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        // Taking the file offered, which exists, asks first; "Nein" goes back to the dialog.
        GuiTest::onNextModal([&replaceQuestion](QWidget* question) {
            auto* box = qobject_cast<QMessageBox*>(question);
            QVERIFY(box);
            replaceQuestion = box->text();
            QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
        });
        QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
        QVERIFY(dialog->isVisible());
        QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    QVERIFY(!Printers::real().chooseOutputFile(nullptr));

    QCOMPARE(title, QStringLiteral("Druckausgabe speichern unter"));
    QCOMPARE(offered, last);
    QCOMPARE(
        replaceQuestion,
        QStringLiteral("Die Datei letzte.pdf existiert bereits.\nSoll sie überschrieben werden?"));
    QCOMPARE(current.outputFileName(), last);

    // A name without extension gets ".pdf"; the printer writes there from now on.
    GuiTest::onNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        GuiTest::enterFileName(*dialog, QStringLiteral("neu"));
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))
                              ->button(QDialogButtonBox::Save),
                          Qt::LeftButton);
    });
    QVERIFY(Printers::real().chooseOutputFile(nullptr));
    QCOMPARE(current.outputFileName(), directory.filePath(QStringLiteral("neu.pdf")));
    QCOMPARE(current.outputFormat(), QPrinter::PdfFormat);
}

void TestPrinters::outputFileIsTheUsersAlone_data() {
    QTest::addColumn<bool>("existing");
    QTest::addColumn<int>("mode");

    QTest::newRow("a new file") << false << 0600;
    QTest::newRow("a file that is there keeps its mode") << true << 0644;
    QTest::newRow("also one the user made private") << true << 0600;
}

// A printout holds the user's data, the ledger or the application with name, date of birth and
// insurance number: a file the job makes is the user's alone, also under a terminal's umask 022.
void TestPrinters::outputFileIsTheUsersAlone() {
    QFETCH(bool, existing);
    QFETCH(int, mode);
    const Umask umask(022);
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("ausdruck.pdf"));
    if (existing) {
        QFile before(path);
        QVERIFY(before.open(QIODevice::WriteOnly) && before.write("vorher") == 6);
        before.close();
        QCOMPARE(chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
    }
    RecordingPrinters printers;
    printers.printer.setOutputFileName(path);
    {
        PrintJob job(printers.current(), QStringLiteral("Probe"), nullptr);
        job.painter().drawText(100, 100, QStringLiteral("gedruckt"));
        job.finish();
    }
    QCOMPARE(Umask::modeOf(path), mode_t(mode));
    const PdfReadBack pdf = PdfReadBack::of(path);
    QVERIFY2(pdf.failure.isEmpty(), qPrintable(pdf.failure));
    QCOMPARE(pdf.texts(), QStringList{QStringLiteral("gedruckt")});
}

void TestPrinters::pdfFileGoesOnlyWhereTheUserChose_data() {
    // Makes what stands at the name in the folder, beside another folder.
    QTest::addColumn<std::function<void(const QDir& folder, const QDir& other)>>("place");
    QTest::addColumn<QString>("said");
    // Root may write anything: these are tried with the rights of an ordinary user.
    QTest::addColumn<bool>("unprivileged");

    const auto forAnyone = [](const QString& folder, QFileDevice::Permissions write) {
        return QFile::setPermissions(folder, write | QFileDevice::ReadOwner |
                                                 QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                 QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                 QFileDevice::ExeOther);
    };
    QTest::newRow("a link to another file")
        << std::function([](const QDir& folder, const QDir& other) {
               QFile notes(other.filePath(QStringLiteral("notizen.txt")));
               QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write("Notizen") == 7);
               notes.close();
               QVERIFY(QFile::link(notes.fileName(), folder.filePath(QStringLiteral("a.pdf"))));
           })
        << QStringLiteral("Die Datei a.pdf ist eine symbolische Verknüpfung. Durch eine "
                          "Verknüpfung schreibt das Programm nicht, denn die Datei, auf die sie "
                          "zeigt, würde überschrieben. Wählen Sie bitte einen anderen Namen.")
        << false;
    QTest::newRow("a link into another folder that leads nowhere")
        << std::function([](const QDir& folder, const QDir& other) {
               QVERIFY(QFile::link(other.filePath(QStringLiteral("neu.pdf")),
                                   folder.filePath(QStringLiteral("a.pdf"))));
           })
        << QStringLiteral("Die Datei a.pdf ist eine symbolische Verknüpfung. Durch eine "
                          "Verknüpfung schreibt das Programm nicht, denn die Datei, auf die sie "
                          "zeigt, würde überschrieben. Wählen Sie bitte einen anderen Namen.")
        << false;
    QTest::newRow("a folder of that name")
        << std::function([](const QDir& folder, const QDir&) {
               QVERIFY(folder.mkdir(QStringLiteral("a.pdf")));
           })
        << QStringLiteral("An der Stelle der Datei a.pdf steht ein Ordner gleichen Namens. "
                          "Benennen Sie den Ordner um oder verschieben Sie ihn, damit die Datei "
                          "gespeichert werden kann.")
        << false;
    QTest::newRow("a folder that may not be written")
        << std::function([forAnyone](const QDir& folder, const QDir&) {
               QVERIFY(forAnyone(folder.path(), {}));
           })
        << QStringLiteral("Dateizugriff verweigert.") << true;
    QTest::newRow("a file that may not be written")
        << std::function([forAnyone](const QDir& folder, const QDir&) {
               QFile file(folder.filePath(QStringLiteral("a.pdf")));
               QVERIFY(file.open(QIODevice::WriteOnly) && file.write("alt") == 3);
               file.close();
               QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadOther));
               QVERIFY(forAnyone(folder.path(), QFileDevice::WriteOther | QFileDevice::WriteOwner));
           })
        << QStringLiteral("Dateizugriff verweigert.") << true;
}

// A printout into a PDF file holds the user's data: it goes to the file the user named, never to
// one a link leads to (in a shared folder it would be anyone's). Where it cannot go, the user is
// told why, about the file, and nothing is written anywhere.
void TestPrinters::pdfFileGoesOnlyWhereTheUserChose() {
    using Place = std::function<void(const QDir&, const QDir&)>;
    QFETCH(Place, place);
    QFETCH(QString, said);
    QFETCH(bool, unprivileged);

    const QTemporaryDir folder;
    const QTemporaryDir other;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("a.pdf"));
    place(QDir(folder.path()), QDir(other.path()));
    const auto listing = [](const QString& where) {
        return QDir(where).entryList(QDir::AllEntries | QDir::System | QDir::Hidden |
                                     QDir::NoDotAndDotDot);
    };
    const QStringList inFolder = listing(folder.path());
    const QStringList inOther = listing(other.path());
    const QByteArray notes = QDir(other.path()).exists(QStringLiteral("notizen.txt"))
                                 ? QByteArray("Notizen")
                                 : QByteArray();
    RecordingPrinters printers;
    printers.printer.setOutputFileName(path);
    QString shown;
    QString about;
    {
        const std::optional<Unprivileged> user =
            unprivileged ? std::make_optional<Unprivileged>() : std::nullopt;
        try {
            PrintJob job(printers.current(), QStringLiteral("Probe"), nullptr);
            job.finish();
        } catch (const AppError& error) {
            shown = error.message() + u'.';
            about = error.path();
        }
    }
    QFile::setPermissions(folder.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QCOMPARE(shown, said);
    QCOMPARE(about, path);
    QCOMPARE(listing(folder.path()), inFolder);
    QCOMPARE(listing(other.path()), inOther);
    if (!notes.isEmpty()) {
        QFile file(QDir(other.path()).filePath(QStringLiteral("notizen.txt")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), notes);
    }
}

void TestPrinters::metricsOfAPrinter() {
    RecordingPrinters printers;
    const PrinterMetrics metrics = PrinterCaps::of(printers.current());

    QCOMPARE(metrics.dpiX, 600);
    QCOMPARE(metrics.dpiY, 600);
    // Qt takes A4 as 595 × 842 points.
    QCOMPARE(metrics.physicalWidth, 4958);
    QCOMPARE(metrics.physicalHeight, 7017);
    QCOMPARE(metrics.offsetX, 100);
    QCOMPARE(metrics.offsetY, 100);
    QCOMPARE(metrics.printableWidth, 4958 - 200);
    QCOMPARE(metrics.printableHeight, 7017 - 200);
}

// The program's application object, so that Qt's own dialogs speak German as the user sees them.
int main(int argc, char* argv[]) {
    Application application(argc, argv);
    TestPrinters test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_printers.moc"
