#pragma once

#include "calculator/CalculatorInputs.h"

#include <QtGlobal>

// The calculator's work: the household from the six inputs, then its allowance and its yearly
// burden limit.
namespace BurdenLimit {

// The household as the calculation sees it, after every field has been converted.
struct Household {
    bool partner = false;
    qint32 children = 0;
    qint32 ownIncome = 0;
    // Counts only while a partner lives in the household.
    qint32 partnerIncome = 0;
    qint32 childrenIncome = 0;
    bool chronic = false;

    friend bool operator==(const Household&, const Household&) = default;
};

// The household allowance and the yearly burden limit in whole euros. Both are exact for every
// 32-bit input: sums and products are formed in 64 bits, where none of them can overflow.
struct Result {
    qint64 allowance = 0;
    qint64 limit = 0;
};

// Converts the texts in the order children count, own income, partner income (only while a
// partner lives in the household), children's income. The first text that is no integer throws
// its conversion error, so that error quotes it and nothing has been computed yet.
Household householdOf(const CalculatorInputs& inputs);

Result of(const Household& household);

} // namespace BurdenLimit
