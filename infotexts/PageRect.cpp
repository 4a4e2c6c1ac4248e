/*
 * Turns page margins in millimetres into a rectangle in printer pixels, and such a rectangle into
 * twips, each axis with its own resolution.
 */
#include "infotexts/PageRect.h"

#include "platform/core/PrinterUnits.h"

using PrinterUnits::pixelsOfMillimetres;

namespace {

// Two's complement wrap, as 32-bit arithmetic without overflow checks gives.
qint32 wrapped(qint64 value) {
    // The unsigned steps keep the low 32 bits: 2147483648 becomes -2147483648.
    return qint32(quint32(quint64(value)));
}

qint32 toTwips(qint32 coordinate, int dpi) {
    return wrapped(PrinterUnits::fromPixels(coordinate, dpi, PrinterUnits::TwipsPerInch));
}

} // namespace

PageRect MarginsToPageRect(const PrinterMetrics& printer, double left, double top, double right,
                           double bottom) {
    // Margins count from the paper's edge, coordinates from the printable area's: with an offset
    // of 30 pixels, a width of 2000 and margins of 100, left is 70 and right 1930.
    return {wrapped(pixelsOfMillimetres(left, printer.dpiX) - printer.offsetX),
            wrapped(pixelsOfMillimetres(top, printer.dpiY) - printer.offsetY),
            wrapped(qint64(printer.printableWidth) + printer.offsetX -
                    pixelsOfMillimetres(right, printer.dpiX)),
            wrapped(qint64(printer.printableHeight) + printer.offsetY -
                    pixelsOfMillimetres(bottom, printer.dpiY))};
}

PageRect pageRectInTwips(const PageRect& rect, int dpiX, int dpiY) {
    return {toTwips(rect.left, dpiX), toTwips(rect.top, dpiY), toTwips(rect.right, dpiX),
            toTwips(rect.bottom, dpiY)};
}
