/*
 * Turns a printer's current page layout into device pixels; the result is a snapshot, so a later
 * change of paper or margins needs a new call.
 */
#include "platform/desktop/PrinterCaps.h"

#include <QPrinter>

namespace PrinterCaps {

PrinterMetrics of(const QPrinter& printer) {
    const QPageLayout layout = printer.pageLayout();
    const int resolution = printer.resolution();
    // Both rectangles use one resolution, so subtracting their origins gives the left and top
    // margins in pixels.
    const QRect sheet = layout.fullRectPixels(resolution);
    const QRect printable = layout.paintRectPixels(resolution);
    return {printer.logicalDpiX(),
            printer.logicalDpiY(),
            sheet.width(),
            sheet.height(),
            printable.width(),
            printable.height(),
            printable.x() - sheet.x(),
            printable.y() - sheet.y()};
}

} // namespace PrinterCaps
