#pragma once

#include "calculator/BurdenYears.h"
#include "platform/core/FileAccess.h"
#include "platform/core/TextFileReader.h"

#include <QList>
#include <QString>

#include <optional>

class TextFileWriter;

// The file that keeps the figures the user entered for years after the table, beside the other
// files: one line a year, oldest first, "2027;7119;9756;563": the year, the allowance for a
// spouse or registered partner, the allowance per child and the monthly standard rate of level 1,
// whole euros in plain digits separated by ";".
namespace OwnYearsFile {

// In the current directory, as the program keeps all its files.
inline const QString FileName = QStringLiteral("werte.obm");

// The largest figure the user may enter: six digits.
inline constexpr qint32 MaxFigure = 999999;
// A figure as the file and the fields hold it: plain digits without a leading zero, 1 to
// MaxFigure euros; none otherwise.
std::optional<qint32> figureOf(QStringView text);
// The first year a line may name: any after the first rule, so that a later program whose table
// holds the year still reads it.
inline constexpr int FirstYear = 2005;

// Reads the years into `years`, oldest first, each with the source Own. A line that is not a year
// as written, a year given twice, or a last line without its line end, is left out and leaves
// the file not read whole. No file of that name (a directory does not count): `years` stays as it
// is. Throws AppError when the file cannot be read.
FileRead restore(QList<BurdenYear>& years, const QString& fileName);
// The same from an open reader; never Absent.
FileRead restore(QList<BurdenYear>& years, TextFileReader& reader);

// Replaces the file safely (see FileAccess::replace); throws AppError when it cannot.
void save(const QList<BurdenYear>& years, const QString& fileName,
          FileAccess::OldFile old = FileAccess::OldFile::Replace);
// Writes the lines of the file to a writer, without committing them.
void writeLines(const QList<BurdenYear>& years, TextFileWriter& writer);

} // namespace OwnYearsFile
