#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// Fees and totals as text, with the decimal separator of the user's locale. Not QLocale's
// conversions: they read digit grouping, refuse the separator alone and round the binary value.
//
// Reading accepts optional blanks, an optional sign, digits with at most one separator before,
// among or after them (the separator alone reads as 0), an optional exponent ("E" or "e", an
// optional sign, digits) and optional blanks, nothing else: no digit grouping, no tab. A value
// beyond the range of a double does not convert; one too small for it reads as 0.
//
// Writing gives two decimals, no digit grouping, rounded half away from zero on the decimal value
// the user sees: the double taken to 15 significant digits, so "2,675" becomes "2,68" where the
// binary value 2.67499… would give "2,67".
namespace DecimalAmount {

std::optional<double> tryParse(QStringView text, QChar separator);
std::optional<double> tryParse(QStringView text);
// Throws the conversion error "'text' ist kein gültiger Gleitkommawert", a long text quoted by
// its start (AppError::quoted).
double parse(const QString& text);

QString format(double value, QChar separator);
QString format(double value);
// An amount counted in cents, written the same way and exact at any size.
QString formatCents(qint64 cents, QChar separator);

// The value as format() shows it, counted in cents, exact, for a finite value below 10^16 in
// magnitude.
qint64 toCents(double value);
// A fee read once for both its value and its cents as format() would show it, which are
// toCents(value) at the speed of a plain fee; none where the value reaches 10^16.
struct Fee {
    double value = 0;
    std::optional<qint64> cents;
};
std::optional<Fee> tryParseFee(QStringView text, QChar separator);

} // namespace DecimalAmount
