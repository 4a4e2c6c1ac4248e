#pragma once

#include "calculator/CalculatorInputs.h"
#include "platform/core/FileAccess.h"
#include "platform/core/TextFileReader.h"

#include <QString>

class TextFileWriter;

// The file that keeps the calculator's inputs between openings: six lines of text, the flags as
// "1" or "0", the texts exactly as the fields hold them; then, unless the year is the first and
// the household receives no benefits, the year ("2026") and the benefits flag. A reader that
// knows only the six lines still reads them.
namespace CalculatorStateFile {

// In the current directory, as the program keeps all its files.
inline const QString FileName = QStringLiteral("berech.obm");

// The longest line a field gets: far more than anyone types or a hand-edited file holds, yet
// little for the field to lay out and show. A longer line is cut there.
inline constexpr qsizetype MaxLineLength = 65536;

// Reads the inputs line by line in the order of the file into `inputs`. An empty line counts as
// "0", an empty year line as the first year; a flag is set when the lowest eight bits of its
// value are not all zero. Lines missing at the end read as empty. A year after the table is read
// as missing its figures (BurdenYears::missing), for the caller to find them elsewhere. A year
// line that is no year of BurdenYears or after it, as written, ends the reading with the first
// year and no benefits; it and the lines after the eighth are ignored and, like a line cut to
// MaxLineLength, leave the file not read whole. No file of that name (a directory does not count):
// the inputs stay as they are. Throws AppError when the file cannot be read or a flag line is no
// integer; the lines read before stay read.
FileRead restore(CalculatorInputs& inputs, const QString& fileName);
// The same from an open reader; never Absent.
FileRead restore(CalculatorInputs& inputs, TextFileReader& reader);

// Replaces the file safely (see FileAccess::replace); throws AppError when it cannot.
void save(const CalculatorInputs& inputs, const QString& fileName,
          FileAccess::OldFile old = FileAccess::OldFile::Replace);
// Writes the lines of the file to a writer, without committing them.
void writeLines(const CalculatorInputs& inputs, TextFileWriter& writer);

} // namespace CalculatorStateFile
