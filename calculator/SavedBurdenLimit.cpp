#include "calculator/SavedBurdenLimit.h"

#include "calculator/BurdenLimit.h"
#include "calculator/CalculatorStateFile.h"
#include "platform/core/AppError.h"

namespace SavedBurdenLimit {

// A file not read whole may hold other inputs than those the calculator last worked with.
std::optional<qint64> read(const QString& fileName) {
    try {
        CalculatorInputs inputs;
        if (CalculatorStateFile::restore(inputs, fileName) != FileRead::Whole) {
            return std::nullopt;
        }
        return BurdenLimit::of(BurdenLimit::householdOf(inputs)).limit;
    } catch (const AppError&) {
        return std::nullopt;
    }
}

} // namespace SavedBurdenLimit
