#pragma once

#include "calculator/BurdenLimit.h"
#include "exemption/ExemptionApplication.h"
#include "payments/YearFees.h"

#include <QChar>

#include <optional>

// The figures of an application: the household's burden limit by the rules of its year, worked
// out line by line, what was paid toward it and what follows.
namespace ExemptionCalculation {

// The application for the year, all but the applicant, the date, the request and the statement;
// none for a year whose figures the program does not hold. A limit below 0, as the 2004 rule
// may give, counts as 0: nothing beyond what was paid is refunded.
std::optional<ExemptionApplication> of(BurdenLimit::Household household, const YearFees& fees,
                                       int year, QChar separator);

// Paid as much as the limit or more.
bool reached(const ExemptionApplication& application);

} // namespace ExemptionCalculation
