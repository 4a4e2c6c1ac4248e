/*
 * Takes a print request from the dialog to the finished job. print() settles the user's choice,
 * the printer's usability and the page area before it opens a PrintJob; the layout then hands
 * finished pages to JobPages, which paints each into that job. The file name and the job title
 * come from the same request, so both follow its year and kind.
 */
#include "exemption/ApplicationPrinter.h"

#include "exemption/ApplicationLayout.h"
#include "exemption/ApplicationLetter.h"
#include "platform/core/Seam.h"
#include "platform/desktop/PagePainter.h"
#include "platform/desktop/PrintJob.h"
#include "platform/desktop/PrinterCaps.h"
#include "platform/desktop/Printers.h"

#include <QPrinter>

namespace {

// Draws each page as soon as it is laid out.
class JobPages : public PrintedPage::PageSink {
public:
    // Keeps references only, so the job and the painter have to outlive it.
    JobPages(PrintJob& job, PagePainter& painter)
        : m_job(job)
        , m_painter(painter) {}

    void counting(qint64 done, qint64 all) override { m_job.preparing(done, all); }
    void take(PrintedPage::Page&& page, int number, int count) override {
        m_job.beginPage(number, count);
        m_painter.draw(m_job.painter(), page);
    }

private:
    PrintJob& m_job;
    PagePainter& m_painter;
};

} // namespace

namespace ApplicationPrinter {

bool print(const ExemptionApplication& application, QWidget* parent) {
    Printers& printers = Seam<Printers>::get();
    QPrinter& printer = printers.current();
    // A letter, which the dialog may turn; cancelled, the printer stays as it was.
    const QPageLayout::Orientation before = printer.pageLayout().orientation();
    // Set ahead of the dialog so that it opens in portrait. The printer object is shared through
    // Printers: a cancel puts the old orientation back, a confirmed choice stays on it.
    printer.setPageOrientation(QPageLayout::Portrait);
    if (!printers.showPrintDialog(parent, fileName(application.request))) {
        printer.setPageOrientation(before);
        return false;
    }
    PrintJob::requireUsable(printer);
    // Known before the job starts, so that a sheet too small leaves none open.
    const PrinterMetrics metrics = PrinterCaps::of(printer);
    const QRect content = ApplicationLayout::contentOf(metrics);
    PagePainter painter(printer, metrics);

    PrintJob job(printer, jobTitle(application.request), parent);
    JobPages pages(job, painter);
    // Text is measured by the same painter that later draws it.
    ApplicationLayout::layOut(application, content, painter.textWidth(), pages);
    job.finish();
    return true;
}

QString fileName(const ExemptionRequest& request) {
    // A past year has no exemption, even where nothing is refunded, so its file is always named
    // "erstattung".
    const bool refundAlone = request.exemption == ExemptionRequest::Exemption::None;
    return QStringLiteral("Antrag-Zuzahlungs%1-%2.pdf")
        .arg(refundAlone ? QStringLiteral("erstattung") : QStringLiteral("befreiung"))
        .arg(request.year);
}

QString jobTitle(const ExemptionRequest& request) {
    return QStringLiteral("%1 %2").arg(ApplicationLetter::title(request)).arg(request.year);
}

} // namespace ApplicationPrinter
