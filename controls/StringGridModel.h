#pragma once

#include "platform/core/CellTable.h"

#include <QAbstractTableModel>

// The cells of a string grid for Qt's view. The grid's fixed row 0 and fixed column 0 are the
// model's header data, so that Qt's header views keep them in place while the data scrolls:
// grid cell (c, r) with c, r >= 1 is model index (r - 1, c - 1).
class StringGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit StringGridModel(QObject* parent = nullptr);

    const CellTable& cells() const { return m_cells; }

    void setGridColumnCount(int count);
    void setGridRowCount(int count);
    // A data row (grid row >= 1); the rows after it move up.
    void removeGridRow(int row);
    void setCell(int column, int row, const QString& text);
    void setRowTexts(int row, const QStringList& texts);
    // Every count and cell at once: the views are told once, by a reset.
    void setCells(CellTable cells);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

Q_SIGNALS:
    // The top-left cell, which belongs to neither header.
    void cornerChanged();

private:
    void announceChange(int column, int row);
    void announceFixedColumnChange(int section);
    void flushFixedColumnChanges();

    CellTable m_cells;
    // Sections of the fixed column written since its changes last went out; -1 for none.
    int m_fixedColumnFirst = -1;
    int m_fixedColumnLast = -1;
};
