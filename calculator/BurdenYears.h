#pragma once

#include <QChar>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <span>

// The figures of the law that a year's burden limit is computed from, one row a year. Next
// year's figures are one more row in BurdenYears.cpp.
struct BurdenYear {
    enum class Rule {
        // The first dependant, partner or child, counts partnerAllowance and each further one
        // childAllowance; the limit is whole euros rounded down and may be negative.
        Of2004,
        // partnerAllowance for a partner plus childAllowance per child; the limit is exact to the
        // cent and never below 0.
        From2005,
    };

    int year = 0;
    Rule rule = Rule::From2005;
    // Euros a year.
    qint32 partnerAllowance = 0;
    qint32 childAllowance = 0;
    // The monthly standard rate of level 1 on 1 January, in euros; none where it varied by Land.
    std::optional<qint32> standardRate;

    friend bool operator==(const BurdenYear&, const BurdenYear&) = default;
};

namespace BurdenYears {

// Every year of the table, oldest first, one row per year without a gap.
std::span<const BurdenYear> all();
// The year the program starts with where no other is chosen: its rule is the 2004 one.
const BurdenYear& first();
// The row of the year; null for a year the table does not hold.
const BurdenYear* find(int year);

// The year's figures for the user, with digit grouping opposite to the decimal separator:
// "2026: Ehepartner 7.119 €, je Kind 9.756 €, Regelbedarf 563 €".
QString describe(const BurdenYear& figures, QChar decimalSeparator);

} // namespace BurdenYears
