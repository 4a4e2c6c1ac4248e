#pragma once

#include "platform/core/CellGrid.h"

#include <QList>

// Plain storage for a table of cells, held row by row so that rows move cheaply.
class CellTable : public CellGrid {
public:
    CellTable() = default;
    CellTable(int columns, int rows);

    int columnCount() const override { return m_columns; }
    int rowCount() const override { return int(m_rows.size()); }
    void setColumnCount(int count) override;
    void setRowCount(int count) override;

    QString cell(int column, int row) const override;
    // The same without a copy, for loops over many cells; an empty text outside the table.
    const QString& text(int column, int row) const;
    void setCell(int column, int row, const QString& text) override;

    QStringList rowTexts(int row) const override;
    void setRowTexts(int row, const QStringList& texts) override;

    void insertRow(int row);
    void removeRow(int row);

private:
    bool contains(int column, int row) const;

    int m_columns = 0;
    QList<QStringList> m_rows;
};
