#include "ledger/LedgerFile.h"

#include "ledger/CellScrambler.h"
#include "platform/core/AppError.h"
#include "platform/core/CellTable.h"
#include "platform/core/Cp1252.h"
#include "platform/core/FileAccess.h"
#include "platform/core/TextFileWriter.h"

#include <QList>
#include <QStringList>

#include <algorithm>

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

// Cell lines unscrambled and decoded in one pass, straight into the table's room for them.
char16_t unscrambled(CellKeyStream& stream, char byte) {
    const auto plain = static_cast<unsigned char>(static_cast<unsigned char>(byte) ^ stream.key());
    stream.feed(plain);
    return Cp1252::characterOf(plain);
}

void unscrambleInto(QByteArrayView line, char16_t* out, CellKeyStream stream = {}) {
    for (const char byte : line) {
        *out++ = unscrambled(stream, byte);
    }
}

// Each step of a cell waits for the one before, and nothing of one cell waits for another: two
// cells side by side keep the processor nearly twice as busy.
void unscrambleInto(QByteArrayView first, char16_t* firstOut, QByteArrayView second,
                    char16_t* secondOut) {
    CellKeyStream firstStream;
    CellKeyStream secondStream;
    const qsizetype common = qMin(first.size(), second.size());
    for (qsizetype i = 0; i < common; ++i) {
        firstOut[i] = unscrambled(firstStream, first[i]);
        secondOut[i] = unscrambled(secondStream, second[i]);
    }
    unscrambleInto(first.sliced(common), firstOut + common, firstStream);
    unscrambleInto(second.sliced(common), secondOut + common, secondStream);
}

// The cells column by column, as the file holds them, into a table of the file's counts (raised
// to the fixed row and column and one of data); cells whose lines the file lacks stay empty. The
// room reserved holds every line, so the places of two cells stay put while both are filled.
CellTable readCells(TextFileReader& reader, int columns, int rows) {
    CellTable cells(qMax(columns, MinimumCount), qMax(rows, MinimumCount));
    cells.reserveTexts(reader.bytesLeft());
    for (int column = 0; column < columns && !reader.atEnd(); ++column) {
        int row = 0;
        for (; row + 1 < rows && !reader.atEnd(); row += 2) {
            const QByteArrayView first = reader.readLineView();
            const QByteArrayView second = reader.readLineView();
            char16_t* firstOut = cells.placeText(column, row, first.size());
            unscrambleInto(first, firstOut, second,
                           cells.placeText(column, row + 1, second.size()));
        }
        if (row < rows && !reader.atEnd()) {
            const QByteArrayView line = reader.readLineView();
            unscrambleInto(line, cells.placeText(column, row, line.size()));
        }
    }
    return cells;
}

// The cell lines, column by column, each but the last followed by CR LF, and where each starts
// (with one start more after the end). Code page 1252 gives one byte for every character.
struct CellLines {
    QByteArray bytes;
    QList<qsizetype> starts;
};

// Refuses a file above the size bound before its bytes are put together; `countLines` holds the
// bytes of the two count lines.
CellLines joinCells(const CellGrid& grid, int columns, int rows, qsizetype countLines) {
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
    if (const qint64 bytes = qint64(countLines) + length + 2; bytes > FileAccess::MaxFileBytes) {
        throw FileAccess::tooLargeToSave(bytes);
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

namespace LedgerFile {

FileRead LoadGridFromFile(CellGrid& grid, const QString& fileName) {
    std::optional<TextFileReader> reader = TextFileReader::ofFile(fileName);
    return reader ? LoadGridFromReader(grid, *reader) : FileRead::Absent;
}

FileRead LoadGridFromReader(CellGrid& grid, TextFileReader& reader) {
    const Count columns = readCount(reader);
    const Count rows = readRowCount(grid, reader, columns.value);
    if (columns.value <= 0 || rows.value <= 0) {
        // Nothing a ledger can show: the grid stays as it would without a file.
        return FileRead::Partial;
    }
    grid.setCells(readCells(reader, columns.value, rows.value));

    const bool fitted = columns.value < MinimumCount || rows.value < MinimumCount;
    const bool whole = columns.alone && rows.alone && !fitted && reader.readWhole();
    return whole ? FileRead::Whole : FileRead::Partial;
}

void SaveGridToFile(const CellGrid& grid, const QString& fileName, FileAccess::OldFile old) {
    TextFileWriter writer(fileName);
    WriteGridLines(grid, writer);
    writer.commit(old);
}

void WriteGridLines(const CellGrid& grid, TextFileWriter& writer) {
    const int columns = grid.columnCount();
    const int rows = grid.rowCount();
    writer.writeLine(QByteArrayView(QByteArray::number(columns)));
    writer.writeLine(QByteArrayView(QByteArray::number(rows)));

    // Encoded, scrambled and handed to the writer in one piece, which is many times quicker
    // than a line at a time; the writer ends the last line.
    CellLines lines = joinCells(grid, columns, rows, writer.contents().size());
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

} // namespace LedgerFile
