#pragma once

#include <QString>

class CellGrid;
class TextFileReader;
class TextFileWriter;

// The ledger file: the column count, the row count, then one scrambled line per cell, column by
// column, header row and number column included.

// The most cells a file may ask for: 500,000 rows of the ledger's four columns. A larger count is
// refused before the grid grows, so a damaged file cannot exhaust the memory.
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
inline constexpr qint64 MaxLedgerCells = 2'000'000;
#else
// Small enough for the fuzzer to cross the bound often without spending its time on huge grids.
inline constexpr qint64 MaxLedgerCells = 20'000;
#endif

// Reads the file into the grid. No file of that name (a directory does not count): the grid keeps
// its content. Throws AppError on a count that is not a number or too large, or when the file
// cannot be read; what was set before the failure stays.
void LoadGridFromFile(CellGrid& grid, const QString& fileName);
// Reads what the file holds from an open reader.
void LoadGridFromReader(CellGrid& grid, TextFileReader& reader);

// Replaces the file with the grid, whole; the old file stays as it was when this fails.
void SaveGridToFile(const CellGrid& grid, const QString& fileName);
// Writes the lines of the file to a writer, without committing them.
void WriteGridLines(const CellGrid& grid, TextFileWriter& writer);
