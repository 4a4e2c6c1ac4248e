#pragma once

#include <QChar>
#include <QLineEdit>

// What a key typed into a fee cell becomes: Backspace, the digits and the decimal separator pass,
// every other character is discarded. "10.50" typed under German settings means 10,50 and not
// 1050: while the fee has no separator, the other convention's one stands for the user's.
namespace FeeKeyFilter {

void apply(QChar& key, const QLineEdit& editor, QChar separator);

} // namespace FeeKeyFilter
