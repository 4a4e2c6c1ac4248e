#include "ledger/LedgerFile.h"

#include "ledger/CellScrambler.h"
#include "platform/AppError.h"
#include "platform/CellGrid.h"
#include "platform/Cp1252.h"
#include "platform/FileAccess.h"
#include "platform/TextFileReader.h"
#include "platform/TextFileWriter.h"

#include <QList>
#include <QStringList>

#include <algorithm>

namespace {

// The fixed header row and number column plus one row and one column of data.
constexpr int MinimumCount = 2;

bool fits(qint64 columns, qint64 rows) {
    return columns * rows <= MaxLedgerCells;
}

AppError tooLarge(int columns, int rows) {
    return AppError::conversion(QStringLiteral("Die Datei verlangt eine zu große Tabelle: %1 "
                                               "Spalten und %2 Zeilen, möglich sind höchstens %3 "
                                               "Zellen")
                                    .arg(columns)
                                    .arg(rows)
                                    .arg(MaxLedgerCells));
}

int readCount(TextFileReader& reader) {
    const int count = reader.readInteger();
    reader.readLine();
    return qMax(count, MinimumCount);
}

// A failing row count leaves the column count set, as long as the grid can hold it.
int readRowCount(CellGrid& grid, TextFileReader& reader, int columns) {
    try {
        const int rows = readCount(reader);
        if (!fits(columns, rows)) {
            throw tooLarge(columns, rows);
        }
        return rows;
    } catch (const AppError&) {
        if (fits(columns, grid.rowCount())) {
            grid.setColumnCount(columns);
        }
        throw;
    }
}

// Shrinks before it grows, so the grid never holds more cells than before or after.
void resize(CellGrid& grid, int columns, int rows) {
    if (rows < grid.rowCount()) {
        grid.setRowCount(rows);
        grid.setColumnCount(columns);
    } else {
        grid.setColumnCount(columns);
        grid.setRowCount(rows);
    }
}

// The cells as rows of texts. Cells whose lines the file lacks are left out: assigning a short
// row empties them.
QList<QStringList> readCells(TextFileReader& reader, int columns, int rows) {
    QList<QStringList> texts(rows);
    for (int column = 0; column < columns; ++column) {
        for (int row = 0; row < rows; ++row) {
            if (reader.atEnd()) {
                return texts;
            }
            texts[row].append(Cp1252::decode(CryptString(reader.readLine(), false)));
        }
    }
    return texts;
}

bool endsOrCutsLine(char byte) {
    return byte == '\r' || byte == '\x1A';
}

// Only a control character, which no cell editor lets in, can scramble into a line end or the end
// of the data; such a cell is refused rather than written where it would shift every later cell.
QByteArray scrambledCell(const QString& text, int column, int row) {
    QByteArray line = CryptString(Cp1252::encode(text), true);
    if (std::any_of(line.cbegin(), line.cend(), endsOrCutsLine)) {
        throw AppError::conversion(QStringLiteral("Die Zelle in Spalte %1, Zeile %2 enthält ein "
                                                  "Steuerzeichen und kann nicht gespeichert werden")
                                       .arg(column + 1)
                                       .arg(row));
    }
    return line;
}

} // namespace

void LoadGridFromFile(CellGrid& grid, const QString& fileName) {
    if (!FileAccess::isFile(fileName)) {
        return;
    }
    TextFileReader reader(fileName);
    LoadGridFromReader(grid, reader);
}

void LoadGridFromReader(CellGrid& grid, TextFileReader& reader) {
    const int columns = readCount(reader);
    const int rows = readRowCount(grid, reader, columns);
    resize(grid, columns, rows);

    const int rowCount = grid.rowCount();
    const QList<QStringList> texts = readCells(reader, grid.columnCount(), rowCount);
    for (int row = 0; row < rowCount; ++row) {
        grid.setRowTexts(row, texts[row]);
    }
}

void SaveGridToFile(const CellGrid& grid, const QString& fileName) {
    TextFileWriter writer(fileName);
    WriteGridLines(grid, writer);
    writer.commit();
}

void WriteGridLines(const CellGrid& grid, TextFileWriter& writer) {
    const int columns = grid.columnCount();
    const int rows = grid.rowCount();
    writer.writeLine(QByteArrayView(QByteArray::number(columns)));
    writer.writeLine(QByteArrayView(QByteArray::number(rows)));

    QList<QStringList> texts;
    texts.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        texts.append(grid.rowTexts(row));
    }
    for (int column = 0; column < columns; ++column) {
        for (int row = 0; row < rows; ++row) {
            writer.writeLine(QByteArrayView(scrambledCell(texts[row].value(column), column, row)));
        }
    }
}
