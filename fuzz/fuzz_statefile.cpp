// Restores the calculator's inputs from arbitrary bytes, as opening the calculator does. Besides
// crashes it checks that a failure is a conversion error of a flag line, that no restored text
// is empty or holds a byte that ends a line or the data, and that what was restored saves into a
// file that restores whole to the same inputs.

#include "calculator/CalculatorStateFile.h"
#include "fuzz/StateFileRoundTrip.h"
#include "platform/core/AppError.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    CalculatorInputs inputs;
    TextFileReader reader = TextFileReader::fromBytes(bytes);
    try {
        CalculatorStateFile::restore(inputs, reader);
    } catch (const AppError& error) {
        if (error.kind() != AppError::Kind::Conversion) {
            std::abort();
        }
        return 0;
    }
    const std::initializer_list<const QString*> texts = {&inputs.ownIncome, &inputs.partnerIncome,
                                                         &inputs.children, &inputs.childrenIncome};
    for (const QString* text : texts) {
        if (text->isEmpty()) {
            std::abort();
        }
    }
    StateFileRoundTrip::requireNoLineEnd(texts);
    StateFileRoundTrip::requireSavedAsRestored<CalculatorInputs>(
        inputs, CalculatorStateFile::restore, CalculatorStateFile::writeLines);
    return 0;
}
