/*
 * Turns the lines of the user's years into BurdenYear values and back. Reading takes one line at a
 * time through yearOf, which accepts it whole or not at all, and collects the years in a map that
 * sorts them and exposes duplicates. A refused line does not stop the reading, but the result is
 * then Partial. figureOf holds the one rule for a valid figure, for the file as for the entry
 * fields.
 */
#include "calculator/OwnYearsFile.h"

#include "calculator/OwnFigures.h"
#include "platform/core/TextFileWriter.h"

#include <map>
#include <optional>

namespace {

constexpr QChar Separator = u';';
// "9999;999999;999999;999999": a longer line is no year of this file, whatever it holds.
constexpr qsizetype LongestLine = 25;

// A number as the file writes it: plain digits, no sign, no leading zero, within the bounds.
std::optional<qint32> numberOf(QStringView text, qint32 lowest, qint32 highest) {
    if (text.isEmpty() || text.front() == u'0') {
        return std::nullopt;
    }
    qint32 value = 0;
    for (const QChar digit : text) {
        // Tested before the digit is added, so the value cannot overflow: with 999999 as highest,
        // 99999 may take another digit, 100000 may not. The comparison also refuses digits of
        // other scripts, which digitValue would convert.
        if (digit < u'0' || digit > u'9' || value > highest / 10) {
            return std::nullopt;
        }
        value = value * 10 + digit.digitValue();
    }
    if (value < lowest || value > highest) {
        return std::nullopt;
    }
    return value;
}

std::optional<BurdenYear> yearOf(QByteArrayView line) {
    if (line.size() > LongestLine) {
        return std::nullopt;
    }
    // split keeps empty fields: "2027;;9756;563" has four and fails in figureOf, while a trailing
    // ";" makes five.
    const QStringList fields = QString::fromLatin1(line).split(Separator);
    if (fields.size() != 4) {
        return std::nullopt;
    }
    const auto year = numberOf(fields[0], OwnYearsFile::FirstYear, BurdenYears::LastNamedYear);
    const auto partner = OwnYearsFile::figureOf(fields[1]);
    const auto child = OwnYearsFile::figureOf(fields[2]);
    const auto rate = OwnYearsFile::figureOf(fields[3]);
    if (!year || !partner || !child || !rate) {
        return std::nullopt;
    }
    return OwnFigures::yearOf(*year, {*partner, *child, *rate});
}

} // namespace

namespace OwnYearsFile {

std::optional<qint32> figureOf(QStringView text) {
    return numberOf(text, 1, MaxFigure);
}

FileRead restore(QList<BurdenYear>& years, const QString& fileName) {
    return TextFileReader::readFile(fileName, years, restore);
}

FileRead restore(QList<BurdenYear>& years, TextFileReader& reader) {
    std::map<int, BurdenYear> read;
    bool whole = true;
    while (!reader.atEnd()) {
        const QByteArrayView line = reader.readLineView();
        // A line without its end may have been cut in the middle of a figure.
        const std::optional<BurdenYear> figures = reader.linesEnded() ? yearOf(line) : std::nullopt;
        // whole must stay last in the chain: put first, it would keep every line after a bad one
        // from being read. Of a year given twice the first line counts, as emplace does not
        // overwrite.
        whole = figures && read.emplace(figures->year, *figures).second && whole;
    }
    // Touched only after the loop, so an exception while reading leaves the caller's list as it
    // was.
    years.clear();
    for (const auto& [year, figures] : read) {
        years.append(figures);
    }
    return whole && reader.readWhole() ? FileRead::Whole : FileRead::Partial;
}

void save(const QList<BurdenYear>& years, const QString& fileName, FileAccess::OldFile old) {
    TextFileWriter::saveFile(fileName, old, years, writeLines);
}

// Each year needs all three figures: a missing standard rate becomes 0, and a line with 0 is left
// out when read again.
void writeLines(const QList<BurdenYear>& years, TextFileWriter& writer) {
    for (const BurdenYear& figures : years) {
        writer.writeLine(QStringList{QString::number(figures.year),
                                     QString::number(figures.partnerAllowance),
                                     QString::number(figures.childAllowance),
                                     QString::number(figures.standardRate.value_or(0))}
                             .join(Separator));
    }
}

} // namespace OwnYearsFile
