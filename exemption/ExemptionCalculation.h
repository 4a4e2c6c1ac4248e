#pragma once

#include "calculator/BurdenLimit.h"
#include "exemption/ExemptionApplication.h"
#include "payments/YearFees.h"

#include <QChar>

// The figures of an application: the household's burden limit by the rules of its year, worked
// out line by line, what was paid toward it and what follows.
namespace ExemptionCalculation {

// The application for the year of the household's rules, all but the applicant, the date, the
// request and the statement. The household is the one its year's rules convert the calculator's
// inputs to (SavedBurdenLimit::Inputs::inYear). A limit below 0, as the 2004 rule may give,
// counts as 0: nothing beyond what was paid is refunded. Figures the user entered are stated.
ExemptionApplication of(const BurdenLimit::Household& household, const YearFees& fees,
                        QChar separator);

} // namespace ExemptionCalculation
