#include "ledger/LedgerFile.h"

#include "ledger/CellScrambler.h"
#include "platform/core/AppError.h"
#include "platform/core/CellTable.h"
#include "platform/core/Cp1252.h"
#include "platform/core/FileAccess.h"
#include "platform/core/TextFileWriter.h"

#include <algorithm>
#include <utility>

namespace {

using LedgerFile::MaxCells;

// The fixed header row and number column plus one row and one column of data.
constexpr int MinimumCount = 2;

bool fits(qint64 columns, qint64 rows) {
    return qMax<qint64>(columns, MinimumCount) * qMax<qint64>(rows, MinimumCount) <= MaxCells;
}

AppError tooLarge(int columns, int rows) {
    return AppError::limit(QStringLiteral("Die Datei verlangt eine zu große Tabelle: %1 "
                                          "Spalten und %2 Zeilen, möglich sind höchstens %3 "
                                          "Zellen")
                               .arg(columns)
                               .arg(rows)
                               .arg(MaxCells));
}

bool isBlank(QByteArrayView text) {
    return std::all_of(text.begin(), text.end(),
                       [](char byte) { return static_cast<unsigned char>(byte) <= 0x20; });
}

struct Count {
    int value = 0;
    // Nothing but blanks after the number on its line, so nothing of the line is dropped.
    bool alone = true;
};

Count readCount(TextFileReader& reader) {
    Count count;
    count.value = reader.readInteger();
    count.alone = isBlank(reader.readLineView());
    return count;
}

// A failing row count leaves the column count set, as long as the grid can hold it.
Count readRowCount(CellGrid& grid, TextFileReader& reader, int columns) {
    try {
        const Count rows = readCount(reader);
        if (columns > 0 && rows.value > 0 && !fits(columns, rows.value)) {
            throw tooLarge(columns, rows.value);
        }
        return rows;
    } catch (const AppError&) {
        if (columns > 0 && fits(columns, grid.rowCount())) {
            grid.setColumnCount(qMax(columns, MinimumCount));
        }
        throw;
    }
}

struct Cells {
    CellTable table;
    // The file held a line for every cell.
    bool everyLine = false;
};

// The cells column by column, as the file holds them, into a table of the file's counts (raised
// to the fixed row and column and one of data); cells whose lines the file lacks stay empty. Each
// line is unscrambled and decoded in one pass straight into the table's room for it, two lines
// at a time; the room reserved holds every line, so the places of both stay put while they fill.
Cells readCells(TextFileReader& reader, int columns, int rows) {
    const auto decoded = [](unsigned char byte) { return Cp1252::characterOf(byte); };
    Cells cells{CellTable(qMax(columns, MinimumCount), qMax(rows, MinimumCount))};
    cells.table.reserveTexts(reader.bytesLeft());
    qint64 lines = 0;
    for (int column = 0; column < columns && !reader.atEnd(); ++column) {
        int row = 0;
        for (; row + 1 < rows && !reader.atEnd(); row += 2) {
            const QByteArrayView first = reader.readLineView();
            // Past the end of the data the second line reads as empty, though the file lacks it.
            lines += reader.atEnd() ? 1 : 2;
            const QByteArrayView second = reader.readLineView();
            char16_t* firstOut = cells.table.placeText(column, row, first.size());
            unscrambleTwoLines(first, firstOut, second,
                               cells.table.placeText(column, row + 1, second.size()), decoded);
        }
        if (row < rows && !reader.atEnd()) {
            const QByteArrayView line = reader.readLineView();
            unscrambleLine(line, cells.table.placeText(column, row, line.size()), decoded);
            ++lines;
        }
    }
    cells.everyLine = lines == qint64(columns) * rows;
    return cells;
}

// Encodes, scrambles and copies one cell's text in one pass; false when a scrambled byte is a CR
// or 0x1A, which would split the file or cut it short and shift every later cell. Only a control
// character, which no cell editor lets in, can scramble into one of them, so only a cell that
// holds one is looked at again.
static_assert(LedgerKeyBytesBelowSpace);
bool scrambleInto(QStringView text, char*& out) {
    unsigned char lowest = 0xFF;
    char* const line = out;
    scrambleLine(text, out, [&lowest](QChar character) {
        const unsigned char plain = Cp1252::byteOf(character);
        lowest = std::min(lowest, plain);
        return plain;
    });
    out += text.size();
    return lowest >= 0x20 ||
           std::none_of(line, out, [](char byte) { return byte == '\r' || byte == '\x1A'; });
}

} // namespace

namespace LedgerFile {

FileRead LoadGridFromFile(CellGrid& grid, const QString& fileName) {
    return TextFileReader::readFile(fileName, grid, loadGridFromReader);
}

FileRead loadGridFromReader(CellGrid& grid, TextFileReader& reader) {
    const Count columns = readCount(reader);
    const Count rows = readRowCount(grid, reader, columns.value);
    if (columns.value <= 0 || rows.value <= 0) {
        // Nothing a ledger can show: the grid stays as it would without a file.
        return FileRead::Partial;
    }
    Cells cells = readCells(reader, columns.value, rows.value);
    grid.setCells(std::move(cells.table));

    const bool fitted = columns.value < MinimumCount || rows.value < MinimumCount;
    const bool whole = columns.alone && rows.alone && !fitted && cells.everyLine &&
                       reader.linesEnded() && reader.readWhole();
    return whole ? FileRead::Whole : FileRead::Partial;
}

void SaveGridToFile(const CellGrid& grid, const QString& fileName, FileAccess::OldFile old) {
    TextFileWriter::saveFile(fileName, old, grid, writeGridLines);
}

void SaveGridToFile(const CellGrid& grid, const QString& fileName, FileReading& reading) {
    TextFileWriter::saveFile(fileName, reading, grid, writeGridLines);
}

QByteArray linesOf(const CellGrid& grid) {
    return TextFileWriter::linesOf(grid, writeGridLines);
}

// Every line goes straight into one buffer of the file's size, known before a byte is written.
void writeGridLines(const CellGrid& grid, TextFileWriter& writer) {
    const int columns = grid.columnCount();
    const int rows = grid.rowCount();
    writer.writeLine(QByteArrayView(QByteArray::number(columns)));
    writer.writeLine(QByteArrayView(QByteArray::number(rows)));

    // Code page 1252 gives one byte for every character.
    qint64 length = 0;
    for (int column = 0; column < columns; ++column) {
        for (int row = 0; row < rows; ++row) {
            length += grid.text(column, row).size() + 2;
        }
    }
    const qsizetype countLines = writer.contents().size();
    if (const qint64 bytes = countLines + length; bytes > FileAccess::MaxFileBytes) {
        throw FileAccess::tooLargeToSave(bytes);
    }

    char* out = writer.extend(qsizetype(length));
    qsizetype breaking = -1;
    for (int column = 0; column < columns; ++column) {
        for (int row = 0; row < rows; ++row) {
            if (!scrambleInto(grid.text(column, row), out) && breaking < 0) {
                breaking = qsizetype(column) * rows + row;
            }
            *out++ = '\r';
            *out++ = '\n';
        }
    }
    if (breaking >= 0) {
        writer.truncate(countLines);
        throw AppError::conversion(QStringLiteral("Die Zelle in Spalte %1, Zeile %2 enthält ein "
                                                  "Steuerzeichen und kann nicht gespeichert werden")
                                       .arg(breaking / rows + 1)
                                       .arg(breaking % rows));
    }
}

} // namespace LedgerFile
