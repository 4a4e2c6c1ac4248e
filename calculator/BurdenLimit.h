#pragma once

#include "calculator/BurdenYears.h"
#include "calculator/CalculatorInputs.h"

#include <QChar>
#include <QString>
#include <QtGlobal>

// The calculator's work: the household from its inputs, then its allowances and its yearly
// burden limit by the rules of the chosen year.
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
    BurdenYear rules = BurdenYears::first();
    // Counts only where onStandardRate() says so; the incomes then are not converted.
    bool receivesBenefits = false;

    friend bool operator==(const Household&, const Household&) = default;
};

// The calculation line by line, for showing it or listing it in an application. Every amount is
// exact for every 32-bit input: sums and products are formed in 64 bits.
struct Result {
    BurdenYear rules;
    // Euros. By the 2004 rule the first dependant, partner or child, counts the partner
    // allowance and each further one the child allowance: a partner takes the first share, the
    // children the rest.
    qint64 partnerAllowance = 0;
    qint64 childrenAllowance = 0;
    // Their sum, as the calculator shows it.
    qint64 allowance = 0;
    // The household income that counts: the incomes, or 12 × the standard rate.
    qint64 income = 0;
    // 2, or 1 with a chronic illness.
    int ratePercent = 2;
    // The rate of income less allowances, in cents. By the 2004 rule whole euros rounded toward
    // minus infinity, so a multiple of 100 and possibly negative; from 2005 exact, never below 0.
    qint64 limitCents = 0;
};

// Whether the limit comes from the year's standard rate instead of the incomes: the household
// receives benefits in a year that has one (not 2004, whose rate varied by Land).
bool onStandardRate(const BurdenYear& rules, bool receivesBenefits);

// Converts the texts in the order children count, own income, partner income (only while a
// partner lives in the household), children's income; on the standard rate no income at all.
// The first text that is no integer throws its conversion error, so that error quotes it and
// nothing has been computed yet. A year without figures throws before any conversion.
Household householdOf(const CalculatorInputs& inputs);

Result of(const Household& household);

// The limit as the calculator shows it: whole euros by the 2004 rule ("283"), else euros and
// cents with the decimal separator ("133,69").
QString shownLimit(const Result& result, QChar decimalSeparator);

} // namespace BurdenLimit
