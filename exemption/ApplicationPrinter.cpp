#include "exemption/ApplicationPrinter.h"

#include "exemption/ApplicationLayout.h"
#include "platform/core/Seam.h"
#include "platform/desktop/PagePainter.h"
#include "platform/desktop/PrintJob.h"
#include "platform/desktop/PrinterCaps.h"
#include "platform/desktop/Printers.h"

#include <QPrinter>

namespace ApplicationPrinter {

bool print(const ExemptionApplication& application, QWidget* parent) {
    Printers& printers = Seam<Printers>::get();
    QPrinter& printer = printers.current();
    // A letter, which the dialog may turn; cancelled, the printer stays as it was.
    const QPageLayout::Orientation before = printer.pageLayout().orientation();
    printer.setPageOrientation(QPageLayout::Portrait);
    if (!printers.showPrintDialog(parent)) {
        printer.setPageOrientation(before);
        return false;
    }
    PrintJob::requireUsable(printer);
    // Laid out before the job starts, so that a sheet too small leaves none open.
    const PrinterMetrics metrics = PrinterCaps::of(printer);
    PagePainter painter(printer, metrics);
    const QList<PrintedPage::Page> pages = ApplicationLayout::pages(
        application, ApplicationLayout::contentOf(metrics), painter.textWidth());

    PrintJob job(printer, jobTitle(application.year));
    for (qsizetype index = 0; index < pages.size(); ++index) {
        if (index > 0) {
            job.newPage();
        }
        painter.draw(job.painter(), pages.at(index));
    }
    job.finish();
    return true;
}

QString jobTitle(int year) {
    return QStringLiteral("Antrag auf Befreiung von Zuzahlungen %1").arg(year);
}

} // namespace ApplicationPrinter
