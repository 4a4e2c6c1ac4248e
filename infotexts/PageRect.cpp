#include "infotexts/PageRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Half to even, as the default rounding mode of the floating-point unit does (not qRound, which
// rounds half away from zero). Margins of any size give a rectangle, never undefined behaviour.
qint64 pixels(int dpi, double millimetres) {
    constexpr double Limit = double(std::numeric_limits<qint32>::max());
    return qint64(std::clamp(std::nearbyint(dpi * millimetres / 25.4), -Limit, Limit));
}

// Two's complement wrap, as 32-bit arithmetic without overflow checks gives.
qint32 wrapped(qint64 value) {
    return qint32(quint32(quint64(value)));
}

qint32 toTwips(qint32 coordinate, int dpi) {
    return dpi > 0 ? wrapped(qint64(coordinate) * 1440 / dpi) : 0;
}

} // namespace

PageRect MarginsToPageRect(const PrinterMetrics& printer, double left, double top, double right,
                           double bottom) {
    return {
        wrapped(pixels(printer.dpiX, left) - printer.offsetX),
        wrapped(pixels(printer.dpiY, top) - printer.offsetY),
        wrapped(qint64(printer.printableWidth) + printer.offsetX - pixels(printer.dpiX, right)),
        wrapped(qint64(printer.printableHeight) + printer.offsetY - pixels(printer.dpiY, bottom))};
}

PageRect pageRectInTwips(const PageRect& rect, int dpiX, int dpiY) {
    return {toTwips(rect.left, dpiX), toTwips(rect.top, dpiY), toTwips(rect.right, dpiX),
            toTwips(rect.bottom, dpiY)};
}
