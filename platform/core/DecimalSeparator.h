#pragma once

#include <QChar>

class QLocale;

// The decimal separator of fees and totals: the user's locale's, taken on first use and again
// whenever the application reports a locale change (QEvent::LocaleChange).
namespace DecimalSeparator {

// "," under German settings; "." where the locale gives no single-character separator.
QChar current();
QChar of(const QLocale& locale);
// Makes the locale's separator the current one until the next locale change.
void adopt(const QLocale& locale);

} // namespace DecimalSeparator
