// Restores the calculator's inputs from arbitrary bytes, as opening the calculator does. Besides
// crashes it checks that restoring never throws, that a failure is a conversion error of a flag
// line, and that no restored text holds a byte that ends a line or the data.

#include "calculator/CalculatorStateFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool holdsLineEnd(const QString& text) {
    return text.contains(u'\r') || text.contains(QChar(0x1A));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const CalculatorStateFile::Restored restored =
        CalculatorStateFile::restore(bytes, CalculatorInputs{});
    if (restored.failure && restored.failure->kind() != AppError::Kind::Conversion) {
        std::abort();
    }
    const CalculatorInputs& inputs = restored.inputs;
    for (const QString* text :
         {&inputs.ownIncome, &inputs.partnerIncome, &inputs.children, &inputs.childrenIncome}) {
        if (text->isEmpty() || holdsLineEnd(*text)) {
            std::abort();
        }
    }
    return 0;
}
