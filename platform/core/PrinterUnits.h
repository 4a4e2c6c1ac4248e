#pragma once

#include <QtGlobal>

// Lengths on a printer between its pixels and the units printouts are laid out in, all reckoned
// one way: tenths of a millimetre (the ledger's printout and the application), twentieths of a
// point, twips (the rich-text view's page rectangle), and millimetres (margins). A length across
// the sheet goes with the printer's horizontal resolution, one down it with the vertical one.
namespace PrinterUnits {

inline constexpr int TenthsOfMillimetrePerInch = 254;
inline constexpr int TwipsPerInch = 1440;

// The pixels in units of which `perInch` make an inch, truncated toward zero; 0 where the
// resolution is not positive.
qint64 fromPixels(qint64 pixels, int dpi, int perInch);
// Such units in pixels, unrounded.
double toPixels(double units, int perInch, int dpi);
// Millimetres in whole pixels, the nearest, a half to the even one; clamped to 32 bits.
qint64 pixelsOfMillimetres(double millimetres, int dpi);

// A length of the sheet or its printable area in tenths of a millimetre, truncated. Throws
// AppError::printerUnavailable where the printer gives no resolution or a length that no sheet
// has, which also keeps every position of a layout in 32 bits.
int sheetTenths(int pixels, int dpi);

} // namespace PrinterUnits
