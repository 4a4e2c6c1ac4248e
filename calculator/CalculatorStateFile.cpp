#include "calculator/CalculatorStateFile.h"

#include "platform/core/IntegerConversion.h"
#include "platform/core/TextFileReader.h"
#include "platform/core/TextFileWriter.h"

namespace {

QString nextText(TextFileReader& reader) {
    const QString line = reader.readTextLine();
    return line.isEmpty() ? QStringLiteral("0") : line;
}

bool nextFlag(TextFileReader& reader) {
    return (IntegerConversion::toInt32(nextText(reader)) & 0xFF) != 0;
}

QStringView flagText(bool flag) {
    return flag ? QStringView(u"1") : QStringView(u"0");
}

} // namespace

QString CalculatorStateFile::name() {
    return QStringLiteral("berech.obm");
}

CalculatorStateFile::Restored CalculatorStateFile::restore(const QByteArray& bytes,
                                                           CalculatorInputs initial) {
    Restored restored{std::move(initial), std::nullopt};
    CalculatorInputs& inputs = restored.inputs;
    TextFileReader reader = TextFileReader::fromBytes(bytes);
    try {
        inputs.ownIncome = nextText(reader);
        inputs.partner = nextFlag(reader);
        inputs.partnerIncome = nextText(reader);
        inputs.children = nextText(reader);
        inputs.childrenIncome = nextText(reader);
        inputs.chronic = nextFlag(reader);
    } catch (const AppError& error) {
        restored.failure = error;
    }
    return restored;
}

void CalculatorStateFile::save(const QString& path, const CalculatorInputs& inputs) {
    TextFileWriter writer(path);
    writer.writeLine(inputs.ownIncome);
    writer.writeLine(flagText(inputs.partner));
    writer.writeLine(inputs.partnerIncome);
    writer.writeLine(inputs.children);
    writer.writeLine(inputs.childrenIncome);
    writer.writeLine(flagText(inputs.chronic));
    writer.commit();
}
