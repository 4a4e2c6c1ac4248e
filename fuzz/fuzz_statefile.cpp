// Reads six lines of a calculator state file from arbitrary bytes, as the restore does, and
// converts the two flag lines. Besides crashes it checks that a line decodes without loss and that
// both forms of the integer conversion agree.

#include "platform/AppError.h"
#include "platform/Cp1252.h"
#include "platform/IntegerConversion.h"
#include "platform/TextFileReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void checkConversion(const QString& text) {
    const std::optional<qint32> value = IntegerConversion::tryToInt32(text);
    try {
        if (IntegerConversion::toInt32(text) != value.value_or(~0)) {
            std::abort();
        }
        if (!value) {
            std::abort();
        }
    } catch (const AppError& error) {
        if (value || !error.message().contains(text)) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    TextFileReader textReader = TextFileReader::fromBytes(bytes);
    TextFileReader byteReader = TextFileReader::fromBytes(bytes);
    for (int line = 1; line <= 6; ++line) {
        QString text = textReader.readTextLine();
        const QByteArray raw = byteReader.readLine();
        if (Cp1252::encode(text) != raw || raw.contains('\r') || raw.contains('\x1A')) {
            std::abort();
        }
        if (text.isEmpty()) {
            text = QStringLiteral("0");
        }
        if (line == 2 || line == 6) {
            checkConversion(text);
        }
    }
    return 0;
}
