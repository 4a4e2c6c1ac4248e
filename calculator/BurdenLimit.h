#pragma once

#include <QtGlobal>

// The household as the calculation sees it, after every field has been converted.
struct Household {
    bool partner = false;
    qint32 children = 0;
    qint32 ownIncome = 0;
    // Counts only while a partner lives in the household.
    qint32 partnerIncome = 0;
    qint32 childrenIncome = 0;
    bool chronic = false;
};

// The household allowance and the yearly burden limit in whole euros. Both are exact for every
// 32-bit input: sums and products are formed in 64 bits, where none of them can overflow.
struct BurdenLimit {
    qint64 allowance = 0;
    qint64 limit = 0;

    static BurdenLimit of(const Household& household);
};
