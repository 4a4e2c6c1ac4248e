/*
 * Delegates the digits to DecimalAmount and adds only the currency suffix.
 */
#include "exemption/EuroText.h"

#include "platform/core/DecimalAmount.h"

namespace EuroText {

QString of(qint64 cents, QChar separator) {
    return DecimalAmount::formatCents(cents, separator) + QStringLiteral(" €");
}

} // namespace EuroText
