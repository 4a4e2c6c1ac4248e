#include "calculator/CalculatorStateFile.h"

#include "platform/core/IntegerConversion.h"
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

// The year line holds a year of the table exactly as the choice shows it; empty, it is the
// first year, as in a file of six lines.
const BurdenYear* yearOf(const QString& line) {
    if (line.isEmpty()) {
        return &BurdenYears::first();
    }
    const BurdenYear* rules = BurdenYears::find(line.toInt());
    return rules && QString::number(rules->year) == line ? rules : nullptr;
}

} // namespace

namespace CalculatorStateFile {

FileRead restore(CalculatorInputs& inputs, const QString& fileName) {
    std::optional<TextFileReader> reader = TextFileReader::ofFile(fileName);
    return reader ? restore(inputs, *reader) : FileRead::Absent;
}

FileRead restore(CalculatorInputs& inputs, TextFileReader& reader) {
    inputs.ownIncome = nextText(reader);
    inputs.partner = nextFlag(reader);
    inputs.partnerIncome = nextText(reader);
    inputs.children = nextText(reader);
    inputs.childrenIncome = nextText(reader);
    inputs.chronic = nextFlag(reader);
    inputs.rules = BurdenYears::first();
    inputs.receivesBenefits = false;
    const BurdenYear* rules = yearOf(reader.readTextLine());
    if (!rules) {
        return FileRead::Partial;
    }
    inputs.rules = *rules;
    inputs.receivesBenefits = nextFlag(reader);
    return reader.readWhole() ? FileRead::Whole : FileRead::Partial;
}

void save(const CalculatorInputs& inputs, const QString& fileName, FileAccess::OldFile old) {
    TextFileWriter writer(fileName);
    writeLines(inputs, writer);
    writer.commit(old);
}

void writeLines(const CalculatorInputs& inputs, TextFileWriter& writer) {
    writer.writeLine(inputs.ownIncome);
    writer.writeLine(flagText(inputs.partner));
    writer.writeLine(inputs.partnerIncome);
    writer.writeLine(inputs.children);
    writer.writeLine(inputs.childrenIncome);
    writer.writeLine(flagText(inputs.chronic));
    // The first year without benefits is what six lines mean, so such a file stays as it was.
    if (inputs.rules.year == BurdenYears::first().year && !inputs.receivesBenefits) {
        return;
    }
    writer.writeLine(QString::number(inputs.rules.year));
    writer.writeLine(flagText(inputs.receivesBenefits));
}

} // namespace CalculatorStateFile
