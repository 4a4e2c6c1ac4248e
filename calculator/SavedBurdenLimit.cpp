#include "calculator/SavedBurdenLimit.h"

#include "calculator/CalculatorStateFile.h"
#include "calculator/KnownYears.h"
#include "calculator/OwnYearsFile.h"
#include "platform/core/AppError.h"

#include <QDir>
#include <QFileInfo>

namespace SavedBurdenLimit {

// A file not read whole may hold other inputs than those the calculator last worked with.
std::optional<Saved> read(const QString& fileName) {
    try {
        Saved saved;
        if (CalculatorStateFile::restore(saved.inputs, fileName) != FileRead::Whole) {
            return std::nullopt;
        }
        const QString ownYears = QFileInfo(fileName).dir().filePath(OwnYearsFile::FileName);
        saved.inputs.rules = KnownYears::ofFile(ownYears).of(saved.inputs.rules.year);
        saved.household = BurdenLimit::householdOf(saved.inputs);
        saved.result = BurdenLimit::of(saved.household);
        return saved;
    } catch (const AppError&) {
        return std::nullopt;
    }
}

} // namespace SavedBurdenLimit
