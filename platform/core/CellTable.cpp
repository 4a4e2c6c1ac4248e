#include "platform/core/CellTable.h"

CellTable::CellTable(int columns, int rows) {
    setColumnCount(columns);
    setRowCount(rows);
}

void CellTable::setColumnCount(int count) {
    m_columns = qMax(0, count);
    for (QStringList& row : m_rows) {
        row.resize(m_columns);
    }
}

void CellTable::setRowCount(int count) {
    const qsizetype old = m_rows.size();
    m_rows.resize(qMax(0, count));
    for (qsizetype row = old; row < m_rows.size(); ++row) {
        m_rows[row].resize(m_columns);
    }
}

bool CellTable::contains(int column, int row) const {
    return column >= 0 && column < m_columns && row >= 0 && row < m_rows.size();
}

QString CellTable::cell(int column, int row) const {
    return text(column, row);
}

const QString& CellTable::text(int column, int row) const {
    static const QString outside;
    return contains(column, row) ? m_rows[row][column] : outside;
}

void CellTable::setCell(int column, int row, const QString& text) {
    if (contains(column, row)) {
        m_rows[row][column] = text;
    }
}

QStringList CellTable::rowTexts(int row) const {
    return row >= 0 && row < m_rows.size() ? m_rows[row] : QStringList();
}

void CellTable::setRowTexts(int row, const QStringList& texts) {
    if (row < 0 || row >= m_rows.size()) {
        return;
    }
    QStringList cells = texts.mid(0, m_columns);
    cells.resize(m_columns);
    m_rows[row] = std::move(cells);
}

void CellTable::insertRow(int row) {
    m_rows.insert(qBound(0, row, int(m_rows.size())), QStringList(m_columns));
}

void CellTable::removeRow(int row) {
    if (row >= 0 && row < m_rows.size()) {
        m_rows.removeAt(row);
    }
}
