#pragma once

#include <QChar>
#include <QLineEdit>

// What a key typed into a fee cell becomes: Backspace, the digits and the decimal separator pass,
// every other character is discarded. "10.50" typed under German settings means 10,50 and not
// 1050: while the fee has no separator, the other convention's one stands for the user's. A
// separator of either kind typed right after a separator and three digits shows that one to have
// been a thousands point, as in "1.000,50" or "1,000.50": it is dropped, and the one typed is the
// fee's separator, so the fee reads 1000,50.
namespace FeeKeyFilter {

// May take the earlier separator out of the editor, as an edit of the user's.
void apply(QChar& key, QLineEdit& editor, QChar separator);

} // namespace FeeKeyFilter
