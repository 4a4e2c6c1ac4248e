#pragma once

#include "calculator/BurdenLimit.h"
#include "calculator/CalculatorInputs.h"
#include "calculator/KnownYears.h"

#include <QString>

#include <optional>

// The burden limits of the inputs that the calculator last saved, for showing them elsewhere, in
// the year the calculator chose or in another. Only reads: the files are neither written nor kept
// as a backup, and no error reaches the user.
namespace SavedBurdenLimit {

struct Saved {
    CalculatorInputs inputs;
    BurdenLimit::Household household;
    BurdenLimit::Result result;
};

// The saved inputs with the figures of every year the program knows, the user's from their file
// in the same folder.
struct Inputs {
    // With the saved year's figures, the table's, the user's or none.
    CalculatorInputs inputs;
    KnownYears known;

    // The inputs' limit by the rules and figures of the year, converted anew for it, so that the
    // benefits box counts only in a year that has a standard rate; none where the year has no
    // figures or the inputs do not convert.
    std::optional<Saved> inYear(int year) const;
};

// None when there is no such file, it cannot be read whole or a flag is no integer.
std::optional<Inputs> readInputs(const QString& fileName);

} // namespace SavedBurdenLimit
