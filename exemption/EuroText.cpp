#include "exemption/EuroText.h"

#include "platform/core/DecimalAmount.h"

namespace EuroText {

QString of(qint64 cents, QChar separator) {
    return DecimalAmount::format(double(cents) / 100, separator) + QStringLiteral(" €");
}

} // namespace EuroText
