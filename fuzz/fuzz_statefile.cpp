// Restores the calculator's inputs from arbitrary bytes, as opening the calculator does. Besides
// crashes it checks that a failure is a conversion error of a flag line, that no restored text
// holds a byte that ends a line or the data, and that what was restored saves into a file that
// restores whole to the same inputs.

#include "calculator/CalculatorStateFile.h"
#include "platform/core/AppError.h"
#include "platform/core/TextFileWriter.h"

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
    for (const QString* text :
         {&inputs.ownIncome, &inputs.partnerIncome, &inputs.children, &inputs.childrenIncome}) {
        if (text->isEmpty() || holdsLineEnd(*text)) {
            std::abort();
        }
    }
    TextFileWriter writer(QStringLiteral("unused"));
    CalculatorStateFile::writeLines(inputs, writer);
    CalculatorInputs again;
    TextFileReader saved = TextFileReader::fromBytes(writer.contents());
    if (CalculatorStateFile::restore(again, saved) != FileRead::Whole || again != inputs) {
        std::abort();
    }
    return 0;
}
