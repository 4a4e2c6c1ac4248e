#include "platform/core/CellTable.h"

#include <algorithm>
#include <limits>

CellTable::CellTable(int columns, int rows)
    : m_columns(qMax(0, columns))
    , m_rows(qMax(0, rows))
    , m_cells(std::size_t(m_columns) * m_rows) {}

void CellTable::setColumnCount(int count) {
    count = qMax(0, count);
    if (count == m_columns) {
        return;
    }
    std::vector<Cell> cells(std::size_t(count) * m_rows);
    const int kept = qMin(count, m_columns);
    for (int row = 0; row < m_rows; ++row) {
        for (int column = kept; column < m_columns; ++column) {
            release(at(column, row));
        }
        std::copy_n(m_cells.begin() + std::ptrdiff_t(row) * m_columns, kept,
                    cells.begin() + std::ptrdiff_t(row) * count);
    }
    m_cells = std::move(cells);
    m_columns = count;
}

void CellTable::setRowCount(int count) {
    count = qMax(0, count);
    releaseRows(qMin(count, m_rows), m_rows);
    m_cells.resize(std::size_t(count) * m_columns);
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
    m_owned[slot] = QString();
    m_freeSlots.push_back(slot);
}

void CellTable::releaseRows(int first, int end) {
    if (m_owned.size() == qsizetype(m_freeSlots.size())) {
        return; // no cell owns a text
    }
    for (int row = first; row < end; ++row) {
        for (int column = 0; column < m_columns; ++column) {
            release(at(column, row));
        }
    }
}

QStringList CellTable::rowTexts(int row) const {
    QStringList texts;
    if (row < 0 || row >= m_rows) {
        return texts;
    }
    texts.reserve(m_columns);
    for (int column = 0; column < m_columns; ++column) {
        texts.append(cell(column, row));
    }
    return texts;
}

void CellTable::setRowTexts(int row, const QStringList& texts) {
    if (row < 0 || row >= m_rows) {
        return;
    }
    for (int column = 0; column < m_columns; ++column) {
        write(at(column, row), column < texts.size() ? texts[column] : QString());
    }
}

void CellTable::setCells(CellTable cells) {
    *this = std::move(cells);
}

void CellTable::insertRow(int row) {
    row = qBound(0, row, m_rows);
    m_cells.insert(m_cells.begin() + std::ptrdiff_t(row) * m_columns, std::size_t(m_columns),
                   Cell());
    ++m_rows;
}

void CellTable::removeRow(int row) {
    if (row < 0 || row >= m_rows) {
        return;
    }
    releaseRows(row, row + 1);
    const auto first = m_cells.begin() + std::ptrdiff_t(row) * m_columns;
    m_cells.erase(first, first + m_columns);
    --m_rows;
}

void CellTable::reserveTexts(qsizetype characters) {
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
    if (start + length > std::numeric_limits<quint32>::max()) {
        qBadAlloc();
    }
    if (start + length > m_placed.size()) {
        m_placed.resize(qMax(2 * m_placed.size(), start + length));
    }
    m_placedLength += length;
    setNumber(cell, 0, quint32(start));
    setNumber(cell, 1, quint32(length));
    cell.kind = Cell::Placed;
    return reinterpret_cast<char16_t*>(m_placed.data()) + start;
}
