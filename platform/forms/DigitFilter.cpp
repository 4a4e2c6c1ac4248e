/*
 * Works in place: a passing key stays untouched, a rejected one is overwritten with the null
 * QChar.
 */
#include "platform/forms/DigitFilter.h"

namespace DigitFilter {

void apply(QChar& key, QChar alsoPassing) {
    const bool backspace = key == QChar(8);
    const bool digit = key >= u'0' && key <= u'9';
    if (!backspace && !digit && (alsoPassing.isNull() || key != alsoPassing)) {
        key = QChar();
    }
}

} // namespace DigitFilter
