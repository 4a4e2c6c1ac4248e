#include "platform/core/PrinterUnits.h"

#include "platform/core/AppError.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace PrinterUnits {

namespace {

constexpr double MillimetresPerInch = 25.4;
// A hundred metres: longer is no printer's sheet.
constexpr qint64 LongestSheetTenths = 1'000'000;

} // namespace

qint64 fromPixels(qint64 pixels, int dpi, int perInch) {
    return dpi > 0 ? pixels * perInch / dpi : 0;
}

double toPixels(double units, int perInch, int dpi) {
    return units * dpi / perInch;
}

// Half to even, as the default rounding mode of the floating-point unit does (not qRound, which
// rounds half away from zero).
qint64 pixelsOfMillimetres(double millimetres, int dpi) {
    constexpr double Limit = double(std::numeric_limits<qint32>::max());
    return qint64(
        std::clamp(std::nearbyint(dpi * millimetres / MillimetresPerInch), -Limit, Limit));
}

int sheetTenths(int pixels, int dpi) {
    const qint64 tenths = fromPixels(pixels, dpi, TenthsOfMillimetrePerInch);
    if (dpi <= 0 || std::abs(tenths) > LongestSheetTenths) {
        throw AppError::printerUnavailable();
    }
    return int(tenths);
}

} // namespace PrinterUnits
