#pragma once

#include "platform/core/FileAccess.h"
#include "platform/core/TextFileReader.h"

#include <QString>

class CellGrid;
class TextFileWriter;

// The ledger file: the column count, the row count, then one scrambled line per cell, column by
// column, header row and number column included.
namespace LedgerFile {

// In the current directory, as the program keeps all its files.
inline const QString FileName = QStringLiteral("data.obm");

// The most cells a file may ask for: 500,000 rows of the ledger's four columns. A larger count is
// refused before the grid grows, so a damaged file cannot exhaust the memory; the ledger never
// grows beyond it, so every file it writes reads back.
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
inline constexpr qint64 MaxCells = 2'000'000;
#else
// Small enough for the fuzzer to cross the bound often without spending its time on huge grids.
inline constexpr qint64 MaxCells = 20'000;
#endif

// Reads the file into the grid: the cells as the file's counts lay them out, in a grid of at least
// the fixed row and column and one of data. No file of that name (a directory does not count): the
// grid keeps its content. Counts of 0 or less leave the grid as it is as well, and count as not
// read whole, like counts of 1, text after a count, fewer cell lines than the counts ask for, a
// last line without its line end and anything after the last cell line. Throws
// AppError on a count that is not a number or too large, or when the file cannot be read; what
// was set before the failure stays.
FileRead LoadGridFromFile(CellGrid& grid, const QString& fileName);
// The same from an open reader; never Absent.
FileRead loadGridFromReader(CellGrid& grid, TextFileReader& reader);

// Replaces the file with the grid, whole; the old file stays as it was when this fails, and with
// KeepAsBackup it is kept beside the new one. A cell that would break the file and a file above
// the size bound are refused before anything is written.
void SaveGridToFile(const CellGrid& grid, const QString& fileName,
                    FileAccess::OldFile old = FileAccess::OldFile::Replace);
// The same for the dialog that read the file (see TextFileWriter::saveFile).
void SaveGridToFile(const CellGrid& grid, const QString& fileName, FileReading& reading);
// The lines SaveGridToFile writes of the grid; throws as it does before writing.
QByteArray linesOf(const CellGrid& grid);
// Writes the lines of the file to a writer, without committing them.
void writeGridLines(const CellGrid& grid, TextFileWriter& writer);

} // namespace LedgerFile
