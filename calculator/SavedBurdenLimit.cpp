/*
 * Loads the calculator's saved inputs together with the user's own years and works out their
 * burden limit for a requested year. readInputs comes first and pairs the inputs with the known
 * years; inYear then puts a year's rules into a copy, so one Inputs can be asked for several
 * years. An AppError on either path becomes an empty result.
 */
#include "calculator/SavedBurdenLimit.h"

#include "calculator/CalculatorStateFile.h"
#include "calculator/OwnYearsFile.h"
#include "platform/core/AppError.h"

#include <QDir>
#include <QFileInfo>

namespace SavedBurdenLimit {

std::optional<Saved> Inputs::inYear(int year) const {
    Saved saved;
    saved.inputs = inputs;
    saved.inputs.rules = known.of(year);
    try {
        saved.household = BurdenLimit::householdOf(saved.inputs);
    } catch (const AppError&) {
        return std::nullopt;
    }
    saved.result = BurdenLimit::of(saved.household);
    return saved;
}

// A file not read whole may hold other inputs than those the calculator last worked with.
std::optional<Inputs> readInputs(const QString& fileName) {
    Inputs read;
    try {
        if (CalculatorStateFile::restore(read.inputs, fileName) != FileRead::Whole) {
            return std::nullopt;
        }
    } catch (const AppError&) {
        return std::nullopt;
    }
    // The folder comes from fileName, not from the current directory, so both files belong
    // together.
    read.known = KnownYears::ofFile(QFileInfo(fileName).dir().filePath(OwnYearsFile::FileName));
    // The state file settles which year is meant, the known years its figures; hence they are read
    // first.
    read.inputs.rules = read.known.of(read.inputs.rules.year);
    return read;
}

} // namespace SavedBurdenLimit
