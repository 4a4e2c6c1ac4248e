#include "calculator/BurdenLimit.h"

#include "platform/core/IntegerConversion.h"

namespace {

constexpr qint64 FirstDependantAllowance = 4347;
constexpr qint64 FurtherDependantAllowance = 3648;

qint64 allowanceFor(qint64 dependants) {
    if (dependants <= 0) {
        return 0;
    }
    return (dependants - 1) * FurtherDependantAllowance + FirstDependantAllowance;
}

// Integer division rounded toward minus infinity, as the limit of a negative difference needs.
qint64 floorDivide(qint64 dividend, qint64 divisor) {
    const qint64 quotient = dividend / divisor;
    const bool inexact = quotient * divisor != dividend;
    return inexact && (dividend < 0) != (divisor < 0) ? quotient - 1 : quotient;
}

} // namespace

namespace BurdenLimit {

Household householdOf(const CalculatorInputs& inputs) {
    Household household;
    household.partner = inputs.partner;
    household.children = IntegerConversion::toInt32(inputs.children);
    household.chronic = inputs.chronic;
    household.ownIncome = IntegerConversion::toInt32(inputs.ownIncome);
    if (household.partner) {
        household.partnerIncome = IntegerConversion::toInt32(inputs.partnerIncome);
    }
    household.childrenIncome = IntegerConversion::toInt32(inputs.childrenIncome);
    return household;
}

Result of(const Household& household) {
    const qint64 dependants = qint64(household.partner ? 1 : 0) + household.children;
    const qint64 income = qint64(household.ownIncome) +
                          (household.partner ? household.partnerIncome : 0) +
                          household.childrenIncome;
    const qint64 ratePercent = household.chronic ? 1 : 2;

    Result result;
    result.allowance = allowanceFor(dependants);
    result.limit = floorDivide((income - result.allowance) * ratePercent, 100);
    return result;
}

} // namespace BurdenLimit
