// The printouts as the user waits for them, into a PDF file on A4 at the resolution of a printer
// in high resolution (1200 dpi), against bench_print_baseline, which draws the same pages' texts
// and lines with QPdfWriter and nothing else:
// - "Antrag drucken …": from the click, the print dialog confirmed at once, until the PDF file is
//   complete, at 1,000, 10,000, 100,000 and 499,999 receipts of one year (or the counts given);
// - "Drucken" in the ledger: from the click, the file confirmed at once, until the PDF file is
//   complete, at 100,000 and 499,999 data rows.
// The two run in turns; the baseline's figure is its own drawing and closing of the file, read
// from the pages this benchmark laid out beforehand (its reading of them is not timed). Also: the
// pages, the longest time the event loop of the program went without a pass while it printed
// (a 1 ms timer's longest gap), and the peak of the resident memory while it printed above the
// memory at rest just before the click (VmHWM reset through /proc/self/clear_refs).
// Run: build/bench/bench_print [receipts ...] [--rows ledger rows ...] [--runs n] [--keep folder]
// (--keep leaves the program's PDF file of each size in the folder, to compare with another
// build's).

#include "bench/LedgerBench.h"
#include "bench/ProcessStatus.h"
#include "exemption/ApplicationLayout.h"
#include "exemption/ApplicationPrinter.h"
#include "ledger/GridPrintLayout.h"
#include "platform/core/FreedMemory.h"
#include "platform/desktop/PagePainter.h"
#include "platform/desktop/PrinterCaps.h"
#include "platform/desktop/Printers.h"
#include "tests/exemption/SampleApplication.h"

#include <QFile>
#include <QFontInfo>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <memory>

using namespace LedgerBench;

namespace {

// A PDF printer chosen in the print dialog, which is confirmed at once, as is the file.
class PdfPrinters : public Printers {
public:
    explicit PdfPrinters(const QString& file)
        : m_printer(QPrinter::HighResolution)
        , m_scope(*this) {
        m_printer.setOutputFormat(QPrinter::PdfFormat);
        m_printer.setPageSize(QPageSize(QPageSize::A4));
        m_printer.setPageMargins(QMarginsF(4.2, 4.2, 4.2, 4.2), QPageLayout::Millimeter);
        m_printer.setOutputFileName(file);
    }

    QPrinter& current() override { return m_printer; }
    bool showPrintDialog(QWidget*, const QString&) override { return true; }
    bool chooseOutputFile(QWidget*) override { return true; }

private:
    QPrinter m_printer;
    Seam<Printers>::Scope m_scope;
};

void resetPeakResident() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) {
        clear.write("5");
    }
}

// One printout of the program as the user waits for it.
struct Run {
    double milliseconds = 0;
    double longestGap = 0;
    double peakAboveRest = 0;
};

Run timed(const std::function<void()>& click) {
    QElapsedTimer sinceLastPass;
    double longestGap = 0;
    QTimer passes;
    passes.setTimerType(Qt::PreciseTimer);
    QObject::connect(&passes, &QTimer::timeout, [&] {
        longestGap = qMax(longestGap, double(sinceLastPass.nsecsElapsed()) / 1e6);
        sinceLastPass.start();
    });
    passes.start(1);
    QCoreApplication::processEvents();
    // What laying out the pages file left in glibc's heap is no part of the rest.
    FreedMemory::giveBack();
    const double rest = statusMiB("VmRSS:");
    resetPeakResident();
    sinceLastPass.start();
    Run run;
    run.milliseconds = milliseconds(click);
    run.longestGap = qMax(longestGap, double(sinceLastPass.nsecsElapsed()) / 1e6);
    run.peakAboveRest = statusMiB("VmHWM:") - rest;
    return run;
}

// The baseline's drawing of the pages file, in a process of its own.
double baseline(const QString& pagesFile, const QString& pdf) {
    QProcess process;
    process.start(QStringLiteral(OBOLMETER_PRINT_BASELINE), {pagesFile, pdf});
    if (!process.waitForFinished(-1) || process.exitCode() != 0) {
        qFatal("the baseline failed: %s", process.readAllStandardError().constData());
    }
    return process.readAllStandardOutput().split(' ').first().toDouble();
}

// Writes the pages as bench_print_baseline reads them.
class PagesFile {
public:
    PagesFile(const QString& path, const QPrinter& printer)
        : m_file(path) {
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            qFatal("cannot write %s", qPrintable(path));
        }
        const QPageLayout layout = printer.pageLayout();
        const QSizeF sheet = layout.fullRect(QPageLayout::Millimeter).size();
        const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
        m_file.write(QStringLiteral("S %1 %2 %3 %4 %5 %6 %7\nF %8\n")
                         .arg(printer.resolution())
                         .arg(sheet.width())
                         .arg(sheet.height())
                         .arg(margins.left())
                         .arg(margins.top())
                         .arg(margins.right())
                         .arg(margins.bottom())
                         .arg(QFontInfo(QFont()).family())
                         .toUtf8());
    }

    void write(const PrintedPage::Page& page) {
        QByteArray lines = "P\n";
        for (const PrintedPage::Line& line : page.lines) {
            lines += QStringLiteral("L %1 %2 %3 %4 %5\n")
                         .arg(line.from.x())
                         .arg(line.from.y())
                         .arg(line.to.x())
                         .arg(line.to.y())
                         .arg(line.penWidth)
                         .toUtf8();
        }
        for (const PrintedPage::Text& text : page.texts) {
            lines += QStringLiteral("T %1 %2 %3 %4 %5\n")
                         .arg(text.height)
                         .arg(text.bold ? 1 : 0)
                         .arg(text.topLeft.x())
                         .arg(text.topLeft.y())
                         .arg(text.text)
                         .toUtf8();
        }
        m_file.write(lines);
        ++pages;
    }

    int pages = 0;

private:
    QFile m_file;
};

// Writes the pages of a layout as it hands them over.
class PagesFileSink : public PrintedPage::PageSink {
public:
    explicit PagesFileSink(PagesFile& file)
        : m_file(file) {}

    void counting(qint64, qint64) override {}
    void take(PrintedPage::Page&& page, int, int) override { m_file.write(page); }

private:
    PagesFile& m_file;
};

const QStringList Purposes{
    QStringLiteral("Praxisgebühr Hausärztin"),
    QStringLiteral("Arznei: Ibuprofen 400"),
    QStringLiteral("Krankengymnastik, 6 Übungen"),
    QStringLiteral("Fußpflege (Diabetes)"),
    QStringLiteral("Zuzahlung Krankenhaus, 10 Tage"),
    QStringLiteral("Hörgerätebatterien"),
    QStringLiteral("Apotheke"),
    QStringLiteral("Fahrt zur Dialyse und zurück, Taxi mit Genehmigung der Krankenkasse vom "
                   "12. März, Eigenanteil"),
};

ExemptionApplication applicationOf(int count) {
    QList<Receipt> receipts;
    receipts.reserve(count);
    for (int k = 1; k <= count; ++k) {
        // Now and then one whose date the ledger cannot read.
        const QDate date = QDate(2026, 1, 1).addDays(k % 365);
        receipts.append({k % 1000 == 500 ? QStringLiteral("Ende März")
                                         : date.toString(QStringLiteral("dd.MM.yy")),
                         Purposes.at(k % Purposes.size()),
                         QStringLiteral("%1,%2").arg(k % 97 + 1).arg(k % 100, 2, 10, QChar(u'0'))});
    }
    return applicationWith(receipts);
}

QList<QStringList> ledgerRows(int count) {
    QList<QStringList> rows;
    rows.reserve(count);
    for (int row = 1; row <= count; ++row) {
        rows.append({QString::number(row) + u'.',
                     QDate(2026, 1, 1).addDays(row % 365).toString(QStringLiteral("dd.MM.yy")),
                     Purposes.at(row % Purposes.size()),
                     QStringLiteral("%1,%2").arg(row % 97 + 1).arg(row % 100, 2, 10, QChar(u'0'))});
    }
    return rows;
}

void writeApplicationPages(const ExemptionApplication& application, QPrinter& printer,
                           PagesFile& file) {
    const PrinterMetrics metrics = PrinterCaps::of(printer);
    PagePainter painter(printer, metrics);
    PagesFileSink sink(file);
    ApplicationLayout::layOut(application, ApplicationLayout::contentOf(metrics),
                              painter.textWidth(), sink);
}

void writeLedgerPages(const StringGrid& grid, QPrinter& printer, PagesFile& file) {
    const PrinterMetrics metrics = PrinterCaps::of(printer);
    PagePainter painter(printer, metrics);
    const GridPrintLayout::Sheet sheet = GridPrintLayout::sheetOf(metrics, grid.rowCount());
    QList<int> widths;
    for (int column = 0; column < grid.columnCount(); ++column) {
        widths.append(grid.colWidth(column));
    }
    for (int number = 1; number <= sheet.pageCount; ++number) {
        file.write(GridPrintLayout::page(sheet, number, QStringLiteral("Bisherige Zuzahlungen"),
                                         grid, widths, painter.textWidth()));
    }
}

void compare(const QByteArray& what, int pages, const QList<Run>& runs,
             const QList<double>& baselines) {
    QList<double> times;
    QList<double> gaps;
    QList<double> peaks;
    for (const Run& run : runs) {
        times << run.milliseconds;
        gaps << run.longestGap;
        peaks << run.peakAboveRest;
    }
    std::printf("\n%s, %d pages, load %s\n", what.constData(), pages, loadAverage().constData());
    report("  program, click to PDF complete", times);
    report("  baseline, QPdfWriter alone", baselines);
    std::printf("  ratio of the medians %.2f\n", median(times) / median(baselines));
    report("  longest time without an event pass", gaps);
    std::printf("  peak resident above rest      median %8.1f MiB (max %.1f)\n", median(peaks),
                *std::max_element(peaks.begin(), peaks.end()));
}

// Receipts and rows as given, both the defaults where neither is.
struct Arguments {
    QList<int> receipts;
    QList<int> rows;
    int runs = 3;
    QString keep;
};

Arguments arguments() {
    const QStringList given = QCoreApplication::arguments().mid(1);
    Arguments parsed;
    QList<int>* into = &parsed.receipts;
    for (qsizetype index = 0; index < given.size(); ++index) {
        const QString& argument = given.at(index);
        if (argument == u"--runs" && index + 1 < given.size()) {
            parsed.runs = given.at(++index).toInt();
        } else if (argument == u"--keep" && index + 1 < given.size()) {
            parsed.keep = given.at(++index);
        } else if (argument == u"--rows") {
            into = &parsed.rows;
        } else {
            into->append(argument.toInt());
        }
    }
    if (parsed.receipts.isEmpty() && parsed.rows.isEmpty()) {
        parsed.receipts = {1000, 10000, 100000, 499999};
        parsed.rows = {100000, 499999};
    }
    return parsed;
}

// The program's PDF file of the last run, kept where asked, to compare it with another build's.
void keep(const QString& pdf, const QString& folder, const QString& name) {
    if (!folder.isEmpty()) {
        QFile::remove(QDir(folder).filePath(name));
        QFile::copy(pdf, QDir(folder).filePath(name));
    }
}

} // namespace

int main(int argc, char** argv) {
    const Session session(argc, argv);
    const ConfirmingDialogs dialogs;
    const Arguments given = arguments();
    const QTemporaryDir scratch;
    const QString programPdf = scratch.filePath(QStringLiteral("program.pdf"));
    const QString baselinePdf = scratch.filePath(QStringLiteral("baseline.pdf"));
    const QString pagesPath = scratch.filePath(QStringLiteral("pages.txt"));
    PdfPrinters printers(programPdf);
    std::printf("platform %s, load %s\n", qPrintable(QGuiApplication::platformName()),
                loadAverage().constData());

    // The first printout of a run pays for the faces and the engine once.
    ApplicationPrinter::print(applicationOf(10), nullptr);

    for (const int count : given.receipts) {
        ExemptionApplication application = applicationOf(count);
        PagesFile file(pagesPath, printers.current());
        writeApplicationPages(application, printers.current(), file);
        QList<Run> runs;
        QList<double> baselines;
        for (int run = 0; run < given.runs; ++run) {
            runs << timed([&] { ApplicationPrinter::print(application, nullptr); });
            baselines << baseline(pagesPath, baselinePdf);
        }
        compare(QByteArray::number(count) + " receipts, \"Antrag drucken\"", file.pages, runs,
                baselines);
        keep(programPdf, given.keep, QStringLiteral("antrag-%1.pdf").arg(count));
    }

    for (const int count : given.rows) {
        ProbeListDlg ledger;
        ledger.loadRows(ledgerRows(count));
        ledger.show();
        if (!QTest::qWaitForWindowExposed(&ledger)) {
            qFatal("the ledger was not shown");
        }
        const auto* grid = ledger.findChild<StringGrid*>(QStringLiteral("DataGrid"));
        PagesFile file(pagesPath, printers.current());
        writeLedgerPages(*grid, printers.current(), file);
        auto* button = ledger.findChild<QPushButton*>(QStringLiteral("btnPrint"));
        QList<Run> runs;
        QList<double> baselines;
        for (int run = 0; run < given.runs; ++run) {
            runs << timed([&] { button->click(); });
            baselines << baseline(pagesPath, baselinePdf);
        }
        compare(QByteArray::number(count) + " ledger rows, \"Drucken\"", file.pages, runs,
                baselines);
        keep(programPdf, given.keep, QStringLiteral("liste-%1.pdf").arg(count));
        ledger.hide();
    }
    return 0;
}
