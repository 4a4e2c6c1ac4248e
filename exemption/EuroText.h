#pragma once

#include <QChar>
#include <QString>

// An amount in cents as the program shows money: two decimals with the decimal separator, no digit
// grouping, a blank and "€".
namespace EuroText {

QString of(qint64 cents, QChar separator);

} // namespace EuroText
