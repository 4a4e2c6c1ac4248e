#include "ledger/BurdenProgress.h"

#include "platform/core/DecimalAmount.h"

#include <cmath>

namespace {

QString euros(double amount, QChar separator) {
    return DecimalAmount::format(amount, separator) + QStringLiteral(" €");
}

} // namespace

namespace BurdenProgress {

Progress of(std::optional<qint64> limit, double total, QChar separator) {
    if (!limit) {
        return {QStringLiteral("Belastungsgrenze noch nicht berechnet"), std::nullopt};
    }
    const double shown =
        DecimalAmount::tryParse(DecimalAmount::format(total, separator), separator).value_or(total);
    const double remaining = double(*limit) - shown;
    const QString limitText =
        QStringLiteral("Belastungsgrenze ") + euros(double(*limit), separator);
    if (!(remaining > 0)) {
        return {limitText + QStringLiteral(" erreicht – Befreiung bei der Krankenkasse beantragen"),
                FullShare};
    }
    const double share = std::floor(shown / double(*limit) * FullShare);
    return {limitText + QStringLiteral(" – noch ") + euros(remaining, separator) +
                QStringLiteral(" bis zur Befreiung"),
            int(qBound(0.0, share, double(FullShare - 1)))};
}

} // namespace BurdenProgress
