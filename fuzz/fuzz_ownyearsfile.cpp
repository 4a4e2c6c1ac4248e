// Restores the user's own years from arbitrary bytes, as the calculator does at its start. Besides
// crashes it checks that every year read is one a line may name, once and oldest first, with the
// user's three figures within their bounds, and that what was restored saves into a file that
// restores whole to the same years.

#include "calculator/OwnYearsFile.h"
#include "fuzz/StateFileRoundTrip.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool isFigure(qint32 euros) {
    return euros >= 1 && euros <= OwnYearsFile::MaxFigure;
}

bool isOwnYear(const BurdenYear& figures) {
    return figures.year >= OwnYearsFile::FirstYear && figures.year <= BurdenYears::LastNamedYear &&
           figures.source == BurdenYear::Source::Own &&
           figures.rule == BurdenYear::Rule::From2005 && isFigure(figures.partnerAllowance) &&
           isFigure(figures.childAllowance) && figures.standardRate &&
           isFigure(*figures.standardRate);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QList<BurdenYear> years;
    TextFileReader reader = TextFileReader::fromBytes(bytes);
    OwnYearsFile::restore(years, reader);
    int before = 0;
    for (const BurdenYear& figures : years) {
        if (!isOwnYear(figures) || figures.year <= before) {
            std::abort();
        }
        before = figures.year;
    }
    StateFileRoundTrip::requireSavedAsRestored<QList<BurdenYear>>(years, OwnYearsFile::restore,
                                                                  OwnYearsFile::writeLines);
    return 0;
}
