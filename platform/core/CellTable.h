#pragma once

#include "platform/core/CellGrid.h"

#include <QList>
#include <QString>

#include <array>
#include <cstring>
#include <vector>

// Plain storage for a table of cells, column by column as the ledger file lists them and its total
// reads them, built for ledgers of half a million rows. A text of up to seven characters (a row
// number, a fee) lies in its cell; the texts a reader placed lie one after another in one buffer of
// the table's own; any other text is a QString of its own, shared with the caller's. So loading,
// renumbering and freeing a large table cost no allocation per cell, and moving rows moves sixteen
// bytes per cell. A QList<QString> per column, measured at 100,000 rows, opens the ledger in 29 ms
// instead of 17, deletes a row in 6.1 ms instead of 2.7, tears the closed dialog down in 10.6 ms
// instead of 1.3 and holds 43 MiB instead of 26 (bench_ledgerdialog, Release build).
class CellTable : public CellGrid {
public:
    CellTable() = default;
    CellTable(int columns, int rows);

    int columnCount() const override { return int(m_columns.size()); }
    int rowCount() const override { return m_rows; }
    void setColumnCount(int count) override;
    void setRowCount(int count) override;

    QString cell(int column, int row) const override;
    QStringView text(int column, int row) const override {
        return contains(column, row) ? view(at(column, row)) : QStringView();
    }
    void setCell(int column, int row, const QString& text) override;

    QStringList rowTexts(int row) const override;
    void setRowTexts(int row, const QStringList& texts) override;
    void setCells(CellTable cells) override;

    void removeRow(int row);

    // For a reader that decodes straight into the table: room for that many characters of texts
    // to come, then the place of a cell's text of that length, for the reader to fill. While the
    // texts placed fit the room reserved, every place stays where it is, so a reader may take
    // several before it fills them. The room of a placed text comes back only with the table.
    void reserveTexts(qsizetype characters);
    char16_t* placeText(int column, int row, qsizetype length);

private:
    static constexpr qsizetype InlineLength = 7;

    // The text itself, or where it lies: for a placed text its start and length in m_placed, for
    // an owned one its slot in m_owned, each number in two of the characters.
    struct Cell {
        static constexpr quint16 Placed = 0xFFFF;
        static constexpr quint16 Owned = 0xFFFE;

        std::array<char16_t, InlineLength> chars{};
        // The length of a text held in the cell, or Placed or Owned.
        quint16 kind = 0;
    };
    static_assert(sizeof(Cell) == 16);

    static quint32 number(const Cell& cell, int index) {
        quint32 value;
        std::memcpy(&value, cell.chars.data() + 2 * index, sizeof value);
        return value;
    }
    static void setNumber(Cell& cell, int index, quint32 value) {
        std::memcpy(cell.chars.data() + 2 * index, &value, sizeof value);
    }

    bool contains(int column, int row) const {
        return column >= 0 && column < columnCount() && row >= 0 && row < m_rows;
    }
    Cell& at(int column, int row) { return m_columns[column][row]; }
    const Cell& at(int column, int row) const { return m_columns[column][row]; }
    QStringView view(const Cell& cell) const {
        if (cell.kind <= InlineLength) {
            return QStringView(cell.chars.data(), cell.kind);
        }
        if (cell.kind == Cell::Placed) {
            return QStringView(m_placed.constData() + number(cell, 0), number(cell, 1));
        }
        return m_owned[number(cell, 0)];
    }
    void write(Cell& cell, const QString& text);
    // Empties the cell, giving its slot back.
    void release(Cell& cell) {
        if (cell.kind == Cell::Owned) {
            releaseSlot(number(cell, 0));
        }
        cell = Cell();
    }
    void releaseSlot(quint32 slot);
    void releaseCells(int column, int first, int end);

    int m_rows = 0;
    std::vector<std::vector<Cell>> m_columns;
    // The placed texts fill the first m_placedLength characters; the rest is room reserved.
    QString m_placed;
    qsizetype m_placedLength = 0;
    QList<QString> m_owned;
    std::vector<quint32> m_freeSlots;
};
