#pragma once

#include "calculator/BurdenLimit.h"
#include "calculator/CalculatorInputs.h"

#include <QString>

#include <optional>

// The burden limit of the inputs that the calculator last saved, for showing it elsewhere. Only
// reads: the file is neither written nor kept as a backup, and no error reaches the user.
namespace SavedBurdenLimit {

struct Saved {
    CalculatorInputs inputs;
    BurdenLimit::Household household;
    BurdenLimit::Result result;
};

// None when there is no such file, it cannot be read whole or its inputs do not calculate. The
// figures of a year after the table are the user's, from their file in the same folder.
std::optional<Saved> read(const QString& fileName);

} // namespace SavedBurdenLimit
