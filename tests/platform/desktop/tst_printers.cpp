#include "platform/desktop/PrintJob.h"
#include "platform/desktop/PrinterCaps.h"
#include "platform/desktop/Printers.h"
#include "tests/support/GuiTest.h"
#include "tests/support/PdfReadBack.h"
#include "tests/support/RecordingPrinters.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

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
    void metricsOfAPrinter();
};

void TestPrinters::cleanup() {
    QVERIFY2(GuiTest::visibleWindows().isEmpty(), qPrintable(GuiTest::visibleWindows().join(u',')));
}

void TestPrinters::currentIsTheSystemDefault() {
    QPrinter& current = Printers::real().current();
    QCOMPARE(current.printerName(), QPrinterInfo::defaultPrinterName());
    QCOMPARE(&Printers::real().current(), &current);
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
    QVERIFY(!Printers::real().showPrintDialog(nullptr));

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
    QVERIFY(Printers::real().showPrintDialog(nullptr));
    QVERIFY(chosen.printDialog);

    QPrinter& current = Printers::real().current();
    QCOMPARE(current.outputFormat(), QPrinter::PdfFormat);
    QCOMPARE(current.outputFileName(), path);

    // The next dialog of the run starts from the chosen printer, and a job goes to it.
    Shown next;
    answerPrintDialog(next, QDialogButtonBox::Cancel);
    QVERIFY(!Printers::real().showPrintDialog(nullptr));
    QCOMPARE(next.printer, &current);
    QCOMPARE(next.outputFile, path);
    {
        PrintJob job(current, QStringLiteral("Probe"));
        job.painter().drawText(100, 100, QStringLiteral("gedruckt"));
        job.finish();
    }
    const PdfReadBack pdf = PdfReadBack::of(path);
    QVERIFY2(pdf.failure.isEmpty(), qPrintable(pdf.failure));
    QCOMPARE(pdf.title, QStringLiteral("Probe"));
    QCOMPARE(pdf.texts(), QStringList{QStringLiteral("gedruckt")});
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

QTEST_MAIN(TestPrinters)
#include "tst_printers.moc"
