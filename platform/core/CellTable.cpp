/*
 * Stores each column as a vector of small cells and chooses for each text where it lies: in the
 * cell, in the placed buffer or in a slot of m_owned. Code that drops cells releases them first,
 * because a slot's number is held only by its cell. Freed slots are refilled before m_owned grows.
 */
#include "platform/core/CellTable.h"

#include <algorithm>
#include <limits>

// m_rows is declared before m_columns, so it already holds the clamped count when the columns are
// built.
CellTable::CellTable(int columns, int rows)
    : m_rows(qMax(0, rows))
    , m_columns(std::size_t(qMax(0, columns)), std::vector<Cell>(std::size_t(m_rows))) {}

void CellTable::setColumnCount(int count) {
    count = qMax(0, count);
    for (int column = count; column < columnCount(); ++column) {
        releaseCells(column, 0, m_rows);
    }
    m_columns.resize(std::size_t(count), std::vector<Cell>(std::size_t(m_rows)));
}

void CellTable::setRowCount(int count) {
    count = qMax(0, count);
    for (int column = 0; column < columnCount(); ++column) {
        // Going from 5 rows to 3 releases rows 3 and 4; growing gives an empty range, so no row
        // past the end is touched.
        releaseCells(column, qMin(count, m_rows), m_rows);
        m_columns[column].resize(std::size_t(count));
    }
    m_rows = count;
}

QString CellTable::cell(int column, int row) const {
    if (!contains(column, row)) {
        return {};
    }
    const Cell& found = at(column, row);
    return found.kind == Cell::Owned ? m_owned[number(found, 0)] : view(found).toString();
}

void CellTable::setCell(int column, int row, const QString& text) {
    if (contains(column, row)) {
        write(at(column, row), text);
    }
}

void CellTable::write(Cell& cell, const QString& text) {
    if (text.size() <= InlineLength) {
        release(cell);
        std::memcpy(cell.chars.data(), text.constData(), sizeof(char16_t) * text.size());
        cell.kind = quint16(text.size());
        return;
    }
    if (cell.kind == Cell::Owned) {
        m_owned[number(cell, 0)] = text;
        return;
    }
    release(cell);
    quint32 slot;
    if (m_freeSlots.empty()) {
        slot = quint32(m_owned.size());
        m_owned.append(text);
    } else {
        slot = m_freeSlots.back();
        m_freeSlots.pop_back();
        m_owned[slot] = text;
    }
    setNumber(cell, 0, slot);
    cell.kind = Cell::Owned;
}

void CellTable::releaseSlot(quint32 slot) {
    // The entry stays in the list, emptied, because removing it would shift the slot numbers other
    // cells hold.
    m_owned[slot] = QString();
    m_freeSlots.push_back(slot);
}

void CellTable::releaseCells(int column, int first, int end) {
    // Equal sizes mean every slot is free, which spares the walk over the cells.
    if (m_owned.size() == qsizetype(m_freeSlots.size())) {
        return; // no cell owns a text
    }
    for (int row = first; row < end; ++row) {
        release(at(column, row));
    }
}

QStringList CellTable::rowTexts(int row) const {
    QStringList texts;
    if (row < 0 || row >= m_rows) {
        return texts;
    }
    texts.reserve(columnCount());
    for (int column = 0; column < columnCount(); ++column) {
        texts.append(cell(column, row));
    }
    return texts;
}

void CellTable::setRowTexts(int row, const QStringList& texts) {
    if (row < 0 || row >= m_rows) {
        return;
    }
    for (int column = 0; column < columnCount(); ++column) {
        write(at(column, row), column < texts.size() ? texts[column] : QString());
    }
}

void CellTable::setCells(CellTable cells) {
    *this = std::move(cells);
}

void CellTable::removeRow(int row) {
    if (row < 0 || row >= m_rows) {
        return;
    }
    for (int column = 0; column < columnCount(); ++column) {
        releaseCells(column, row, row + 1);
        m_columns[column].erase(m_columns[column].begin() + row);
    }
    --m_rows;
}

void CellTable::reserveTexts(qsizetype characters) {
    // Room counts from the texts already placed: with 100 characters used, asking for 50 twice
    // before placing needs 150, not 200.
    if (m_placed.size() < m_placedLength + characters) {
        m_placed.reserve(m_placedLength + characters);
        m_placed.resize(m_placedLength + characters);
    }
}

char16_t* CellTable::placeText(int column, int row, qsizetype length) {
    Cell& cell = at(column, row);
    release(cell);
    if (length <= InlineLength) {
        cell.kind = quint16(length);
        return cell.chars.data();
    }
    const qsizetype start = m_placedLength;
    // Cells store start and length as 32-bit numbers, so the end has to fit one.
    if (start + length > std::numeric_limits<quint32>::max()) {
        qBadAlloc();
    }
    // Doubling keeps repeated growth cheap. It may move the buffer and invalidate places handed
    // out earlier, while cells stay right because they hold offsets.
    if (start + length > m_placed.size()) {
        m_placed.resize(qMax(2 * m_placed.size(), start + length));
    }
    m_placedLength += length;
    setNumber(cell, 0, quint32(start));
    setNumber(cell, 1, quint32(length));
    cell.kind = Cell::Placed;
    return reinterpret_cast<char16_t*>(m_placed.data()) + start;
}
