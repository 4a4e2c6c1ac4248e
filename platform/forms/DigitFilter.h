#pragma once

#include <QChar>

// The key filter of the number fields, for a typed-character hook: Backspace and the digits pass,
// and the one further character given (the decimal separator of a fee); every other character
// typed is discarded.
namespace DigitFilter {

void apply(QChar& key, QChar alsoPassing = QChar());

} // namespace DigitFilter
