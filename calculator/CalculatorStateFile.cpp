#include "calculator/CalculatorStateFile.h"

#include "platform/core/Cp1252.h"
#include "platform/core/IntegerConversion.h"
#include "platform/core/TextFileWriter.h"

#include <optional>

namespace {

// Reads the lines of the file, cut where they are too long for a field.
class LineReader {
public:
    explicit LineReader(TextFileReader& reader)
        : m_reader(reader) {}

    QString nextLine() {
        QByteArrayView line = m_reader.readLineView();
        if (line.size() > CalculatorStateFile::MaxLineLength) {
            line.truncate(CalculatorStateFile::MaxLineLength);
            m_cut = true;
        }
        return Cp1252::decode(line);
    }

    // An empty line counts as "0".
    QString nextText() {
        const QString line = nextLine();
        return line.isEmpty() ? QStringLiteral("0") : line;
    }

    bool nextFlag() { return (IntegerConversion::toInt32(nextText()) & 0xFF) != 0; }

    bool readWhole() const { return !m_cut && m_reader.readWhole(); }

private:
    TextFileReader& m_reader;
    bool m_cut = false;
};

QStringView flagText(bool flag) {
    return flag ? QStringView(u"1") : QStringView(u"0");
}

// The year line holds a year exactly as the choice shows it; empty, it is the first year, as in a
// file of six lines. A year after the table, as a later program writes it, is kept without its
// figures, which the table cannot give.
std::optional<BurdenYear> yearOf(const QString& line) {
    if (line.isEmpty()) {
        return BurdenYears::first();
    }
    bool isNumber = false;
    const int year = line.toInt(&isNumber);
    if (!isNumber || QString::number(year) != line) {
        return std::nullopt;
    }
    if (const BurdenYear* rules = BurdenYears::find(year)) {
        return *rules;
    }
    if (year > BurdenYears::last().year && year <= BurdenYears::LastNamedYear) {
        return BurdenYears::missing(year);
    }
    return std::nullopt;
}

} // namespace

namespace CalculatorStateFile {

FileRead restore(CalculatorInputs& inputs, const QString& fileName) {
    return TextFileReader::readFile(fileName, inputs, restore);
}

FileRead restore(CalculatorInputs& inputs, TextFileReader& reader) {
    LineReader lines(reader);
    inputs.ownIncome = lines.nextText();
    inputs.partner = lines.nextFlag();
    inputs.partnerIncome = lines.nextText();
    inputs.children = lines.nextText();
    inputs.childrenIncome = lines.nextText();
    inputs.chronic = lines.nextFlag();
    inputs.rules = BurdenYears::first();
    inputs.receivesBenefits = false;
    const std::optional<BurdenYear> rules = yearOf(lines.nextLine());
    if (!rules) {
        return FileRead::Partial;
    }
    inputs.rules = *rules;
    inputs.receivesBenefits = lines.nextFlag();
    return lines.readWhole() ? FileRead::Whole : FileRead::Partial;
}

void save(const CalculatorInputs& inputs, const QString& fileName, FileAccess::OldFile old) {
    TextFileWriter::saveFile(fileName, old, inputs, writeLines);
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
