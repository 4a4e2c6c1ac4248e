#include "ledger/LedgerFile.h"

#include "ledger/CellScrambler.h"
#include "platform/core/AppError.h"
#include "platform/core/CellGrid.h"
#include "platform/core/Cp1252.h"
#include "platform/core/FileAccess.h"
#include "platform/core/TextFileReader.h"
#include "platform/core/TextFileWriter.h"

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
    return AppError::limit(QStringLiteral("Die Datei verlangt eine zu große Tabelle: %1 "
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

// The cells column by column, as the file holds them; cells whose lines the file lacks are left
// out.
QList<QString> readCells(TextFileReader& reader, qsizetype count) {
    QList<QString> cells;
    cells.reserve(count);
    QByteArray plain;
    while (cells.size() < count && !reader.atEnd()) {
        const QByteArrayView line = reader.readLineView();
        plain.resize(line.size());
        DecryptBuffer(line.data(), qint32(line.size()), plain.data(), qint32(plain.size()),
                      LedgerCryptKey);
        cells.append(Cp1252::decode(plain));
    }
    return cells;
}

// A widget grid is far quicker filled a row at a time than a cell at a time.
void assignRows(CellGrid& grid, QList<QString>& cells, int columns, int rows) {
    QStringList texts(columns);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const qsizetype cell = qsizetype(column) * rows + row;
            texts[column] = cell < cells.size() ? std::move(cells[cell]) : QString();
        }
        grid.setRowTexts(row, texts);
    }
}

// The cell lines, column by column, each but the last followed by CR LF, and where each starts
// (with one start more after the end). Code page 1252 gives one byte for every character.
struct CellLines {
    QByteArray bytes;
    QList<qsizetype> starts;
};

CellLines joinCells(const CellGrid& grid, int columns, int rows) {
    const qsizetype count = qsizetype(columns) * rows;
    if (count == 0) {
        return {};
    }
    QList<QStringList> texts;
    texts.reserve(rows);
    qsizetype length = 2 * (count - 1);
    for (int row = 0; row < rows; ++row) {
        texts.append(grid.rowTexts(row));
        const QStringList& cells = texts.last();
        for (qsizetype column = 0; column < qMin(qsizetype(columns), cells.size()); ++column) {
            length += cells[column].size();
        }
    }

    QString joined(length, Qt::Uninitialized);
    QChar* out = joined.data();
    CellLines lines;
    lines.starts.reserve(count + 1);
    for (int column = 0; column < columns; ++column) {
        for (int row = 0; row < rows; ++row) {
            if (!lines.starts.isEmpty()) {
                *out++ = u'\r';
                *out++ = u'\n';
            }
            lines.starts.append(out - joined.constData());
            const QStringList& cells = texts.at(row);
            if (column < cells.size()) {
                out = std::copy(cells[column].cbegin(), cells[column].cend(), out);
            }
        }
    }
    Q_ASSERT(out == joined.constData() + length);
    lines.starts.append(length + 2);
    lines.bytes = Cp1252::encode(joined);
    return lines;
}

// The first cell whose scrambled line holds a CR or 0x1A, which would split the file or cut it
// short and shift every later cell; -1 when there is none. Only a control character, which no
// cell editor lets in, can scramble into one of them.
qsizetype firstBreakingCell(const CellLines& lines) {
    const qsizetype count = lines.starts.size() - 1;
    if (count <= 0 || (lines.bytes.count('\r') == count - 1 && !lines.bytes.contains('\x1A'))) {
        return -1;
    }
    for (qsizetype cell = 0; cell < count; ++cell) {
        const QByteArrayView line =
            QByteArrayView(lines.bytes)
                .sliced(lines.starts[cell], lines.starts[cell + 1] - lines.starts[cell] - 2);
        if (line.contains('\r') || line.contains('\x1A')) {
            return cell;
        }
    }
    return -1;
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

    const int columnCount = grid.columnCount();
    const int rowCount = grid.rowCount();
    QList<QString> cells = readCells(reader, qsizetype(columnCount) * rowCount);
    assignRows(grid, cells, columnCount, rowCount);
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

    // Encoded, scrambled and handed to the writer in one piece, which is many times quicker
    // than a line at a time; the writer ends the last line.
    CellLines lines = joinCells(grid, columns, rows);
    const qsizetype count = lines.starts.size() - 1;
    for (qsizetype cell = 0; cell < count; ++cell) {
        char* line = lines.bytes.data() + lines.starts[cell];
        const auto length = qint32(lines.starts[cell + 1] - lines.starts[cell] - 2);
        EncryptBuffer(line, length, line, length, LedgerCryptKey);
    }
    if (const qsizetype cell = firstBreakingCell(lines); cell >= 0) {
        throw AppError::conversion(QStringLiteral("Die Zelle in Spalte %1, Zeile %2 enthält ein "
                                                  "Steuerzeichen und kann nicht gespeichert werden")
                                       .arg(cell / rows + 1)
                                       .arg(cell % rows));
    }
    if (!lines.starts.isEmpty()) {
        writer.writeLine(QByteArrayView(lines.bytes));
    }
}
