#include "calculator/BurdenLimit.h"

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

BurdenLimit BurdenLimit::of(const Household& household) {
    const qint64 dependants = qint64(household.partner ? 1 : 0) + household.children;
    const qint64 income = qint64(household.ownIncome) +
                          (household.partner ? household.partnerIncome : 0) +
                          household.childrenIncome;
    const qint64 ratePercent = household.chronic ? 1 : 2;

    BurdenLimit result;
    result.allowance = allowanceFor(dependants);
    result.limit = floorDivide((income - result.allowance) * ratePercent, 100);
    return result;
}
