#include "ledger/BurdenProgress.h"

#include "platform/core/DecimalAmount.h"

#include <cmath>

namespace {

const QString ApplyForExemption = QStringLiteral("Befreiung bei der Krankenkasse beantragen");

QString euros(double amount, QChar separator) {
    return DecimalAmount::format(amount, separator) + QStringLiteral(" €");
}

} // namespace

namespace BurdenProgress {

Progress of(const std::optional<BurdenLimit::Result>& limit, double total, QChar separator) {
    if (!limit) {
        return {QStringLiteral("Belastungsgrenze noch nicht berechnet"), std::nullopt};
    }
    const bool of2004 = limit->rules.rule == BurdenYear::Rule::Of2004;
    const QString limitText =
        (of2004 ? QStringLiteral("Belastungsgrenze ")
                : QStringLiteral("Belastungsgrenze %1: ").arg(limit->rules.year)) +
        DecimalAmount::formatCents(limit->limitCents, separator) + QStringLiteral(" €");
    const double limitEuros = double(limit->limitCents) / 100;
    const double shown =
        DecimalAmount::tryParse(DecimalAmount::format(total, separator), separator).value_or(total);
    const double remaining = limitEuros - shown;
    if (!(remaining > 0) || (!of2004 && limit->limitCents <= 0)) {
        // With the year and the cents, " erreicht" would push a limit of four digits out of the
        // line; the full bar says it.
        return {limitText + (of2004 ? QStringLiteral(" erreicht – ") : QStringLiteral(" – ")) +
                    ApplyForExemption,
                FullShare};
    }
    const double share = std::floor(shown / limitEuros * FullShare);
    return {limitText + QStringLiteral(" – noch ") + euros(remaining, separator) +
                QStringLiteral(" bis zur Befreiung"),
            int(qBound(0.0, share, double(FullShare - 1)))};
}

} // namespace BurdenProgress
