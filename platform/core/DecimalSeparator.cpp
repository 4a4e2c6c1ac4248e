/*
 * Holds one process-wide separator, which starts as the system locale's and which adopt()
 * overwrites through the reference that separatorSlot() returns.
 */
#include "platform/core/DecimalSeparator.h"

#include <QLocale>

namespace {

QChar& separatorSlot() {
    static QChar separator = DecimalSeparator::of(QLocale::system());
    return separator;
}

} // namespace

namespace DecimalSeparator {

QChar of(const QLocale& locale) {
    const QString separator = locale.decimalPoint();
    // A separator of several characters cannot fit the single QChar.
    return separator.size() == 1 ? separator.front() : QChar(u'.');
}

QChar current() {
    return separatorSlot();
}

void adopt(const QLocale& locale) {
    separatorSlot() = of(locale);
}

} // namespace DecimalSeparator
