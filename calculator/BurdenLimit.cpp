/*
 * Turns the calculator's texts into a yearly burden limit in three steps: householdOf() converts
 * them to numbers, of() computes allowances, income and limit, and shownLimit() formats the limit
 * by the same rule that produced it. householdOf() and of() both ask onStandardRate(), so incomes
 * left unconverted by the one are not read by the other. No state is kept between calls.
 */
#include "calculator/BurdenLimit.h"

#include "platform/core/AppError.h"
#include "platform/core/DecimalAmount.h"
#include "platform/core/IntegerConversion.h"

namespace {

constexpr qint64 MonthsPerYear = 12;

// Integer division rounded toward minus infinity, as the limit of a negative difference needs.
qint64 floorDivide(qint64 dividend, qint64 divisor) {
    const qint64 quotient = dividend / divisor;
    const bool inexact = quotient * divisor != dividend;
    // C++ division truncates toward zero, so only an inexact quotient with operands of different
    // sign needs lowering: -8694 by 100 gives -86, then -87.
    return inexact && (dividend < 0) != (divisor < 0) ? quotient - 1 : quotient;
}

// By the 2004 rule the first dependant, partner or child, counts the partner allowance and each
// further one the child allowance; a count of 0 or less gives none.
void allowancesOf2004(const BurdenLimit::Household& household, BurdenLimit::Result& result) {
    // Widened before adding, since a partner plus the largest 32-bit count of children would
    // overflow. A negative count offsets the partner: -1 child and a partner give 0 dependants and
    // no allowance.
    const qint64 dependants = qint64(household.partner ? 1 : 0) + household.children;
    if (dependants <= 0) {
        return;
    }
    // With a partner and two children in 2004: 2 × 3648 + 4347 = 11643.
    result.allowance =
        (dependants - 1) * household.rules.childAllowance + household.rules.partnerAllowance;
    result.partnerAllowance = household.partner ? household.rules.partnerAllowance : 0;
    // Taken as the remainder, so the two shares add up to the allowance; without a partner the
    // children's share includes the first dependant's higher amount.
    result.childrenAllowance = result.allowance - result.partnerAllowance;
}

void allowancesFrom2005(const BurdenLimit::Household& household, BurdenLimit::Result& result) {
    result.partnerAllowance = household.partner ? household.rules.partnerAllowance : 0;
    result.childrenAllowance = qMax<qint64>(0, household.children) * household.rules.childAllowance;
    result.allowance = result.partnerAllowance + result.childrenAllowance;
}

} // namespace

namespace BurdenLimit {

bool onStandardRate(const BurdenYear& rules, bool receivesBenefits) {
    return receivesBenefits && rules.standardRate.has_value();
}

Household householdOf(const CalculatorInputs& inputs) {
    if (!inputs.rules.hasFigures()) {
        throw AppError::refused(BurdenYears::missingText(inputs.rules.year));
    }
    Household household;
    household.partner = inputs.partner;
    household.children = IntegerConversion::toInt32(inputs.children);
    household.chronic = inputs.chronic;
    household.rules = inputs.rules;
    household.receivesBenefits = inputs.receivesBenefits;
    // Leaves before the incomes, so an unreadable income text cannot stop a calculation that does
    // not use it.
    if (onStandardRate(inputs.rules, inputs.receivesBenefits)) {
        return household;
    }
    household.ownIncome = IntegerConversion::toInt32(inputs.ownIncome);
    if (household.partner) {
        household.partnerIncome = IntegerConversion::toInt32(inputs.partnerIncome);
    }
    household.childrenIncome = IntegerConversion::toInt32(inputs.childrenIncome);
    return household;
}

Result of(const Household& household) {
    Result result;
    result.rules = household.rules;
    result.ratePercent = household.chronic ? 1 : 2;
    if (onStandardRate(household.rules, household.receivesBenefits)) {
        // The dereference relies on onStandardRate() having found a value. For 2005: 12 × 345 =
        // 4140 euros, at 2 % 8280 cents.
        result.income = MonthsPerYear * *household.rules.standardRate;
        result.limitCents = result.income * result.ratePercent;
        return result;
    }
    result.income = qint64(household.ownIncome) +
                    (household.partner ? household.partnerIncome : 0) + household.childrenIncome;
    // Whole euros times a rate in per cent are cents, so the limit from 2005 is exact.
    if (household.rules.rule == BurdenYear::Rule::Of2004) {
        allowancesOf2004(household, result);
        result.limitCents =
            floorDivide((result.income - result.allowance) * result.ratePercent, 100) * 100;
    } else {
        allowancesFrom2005(household, result);
        result.limitCents =
            qMax<qint64>(0, (result.income - result.allowance) * result.ratePercent);
    }
    return result;
}

QString shownLimit(const Result& result, QChar decimalSeparator) {
    if (result.rules.rule == BurdenYear::Rule::Of2004) {
        // Nothing is lost here for a limit from the 2004 formula, a multiple of 100 even when
        // negative: -8700 shows as "-87".
        return QString::number(result.limitCents / 100);
    }
    return DecimalAmount::formatCents(result.limitCents, decimalSeparator);
}

} // namespace BurdenLimit
