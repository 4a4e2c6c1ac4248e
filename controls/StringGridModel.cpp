/*
 * Holds one table of cells and presents it to Qt with row 0 and column 0 as header data, so
 * indices shift by one between the grid and the model. Writes change the table first and then
 * signal what they touched: a data cell, a header section or the corner. Changes of the counts
 * happen between Qt's begin and end calls. Single writes to the fixed column only widen a pending
 * range, which a queued call sends out as one signal.
 */
#include "controls/StringGridModel.h"

StringGridModel::StringGridModel(QObject* parent)
    : QAbstractTableModel(parent) {}

void StringGridModel::setGridColumnCount(int count) {
    const int old = m_cells.columnCount();
    count = qMax(1, count);
    // The first column is the fixed one, which is no model column, so the insert range below would
    // start at -1; a reset covers this case.
    if (old == 0) {
        beginResetModel();
        m_cells.setColumnCount(count);
        endResetModel();
    } else if (count > old) {
        // Model columns lie one below grid columns: growing from 3 to 5 inserts model columns 2 to
        // 3, after the existing 0 and 1.
        beginInsertColumns({}, old - 1, count - 2);
        m_cells.setColumnCount(count);
        endInsertColumns();
    } else if (count < old) {
        beginRemoveColumns({}, count - 1, old - 2);
        m_cells.setColumnCount(count);
        endRemoveColumns();
    }
}

void StringGridModel::setGridRowCount(int count) {
    const int old = m_cells.rowCount();
    count = qMax(1, count);
    if (old == 0) {
        beginResetModel();
        m_cells.setRowCount(count);
        endResetModel();
    } else if (count > old) {
        beginInsertRows({}, old - 1, count - 2);
        m_cells.setRowCount(count);
        endInsertRows();
    } else if (count < old) {
        beginRemoveRows({}, count - 1, old - 2);
        m_cells.setRowCount(count);
        endRemoveRows();
    }
}

void StringGridModel::removeGridRow(int row) {
    if (row < 1 || row >= m_cells.rowCount()) {
        return;
    }
    beginRemoveRows({}, row - 1, row - 1);
    m_cells.removeRow(row);
    endRemoveRows();
}

void StringGridModel::setCell(int column, int row, const QString& text) {
    if (column < 0 || column >= m_cells.columnCount() || row < 0 || row >= m_cells.rowCount()) {
        return;
    }
    m_cells.setCell(column, row, text);
    announceChange(column, row);
}

void StringGridModel::setRowTexts(int row, const QStringList& texts) {
    if (row < 0 || row >= m_cells.rowCount()) {
        return;
    }
    m_cells.setRowTexts(row, texts);
    const int lastColumn = m_cells.columnCount() - 1;
    if (row == 0) {
        Q_EMIT cornerChanged();
        if (lastColumn > 0) {
            Q_EMIT headerDataChanged(Qt::Horizontal, 0, lastColumn - 1);
        }
        return;
    }
    announceFixedColumnChange(row - 1);
    if (lastColumn > 0) {
        Q_EMIT dataChanged(index(row - 1, 0), index(row - 1, lastColumn - 1), {Qt::DisplayRole});
    }
}

void StringGridModel::setCells(CellTable cells) {
    beginResetModel();
    m_cells = std::move(cells);
    // The reset makes the views read everything again, so the pending range is dropped; a flush
    // already queued finds -1 and sends nothing, unless new writes have come in.
    m_fixedColumnFirst = m_fixedColumnLast = -1;
    endResetModel();
    Q_EMIT cornerChanged();
}

void StringGridModel::announceChange(int column, int row) {
    if (column == 0 && row == 0) {
        Q_EMIT cornerChanged();
    } else if (row == 0) {
        Q_EMIT headerDataChanged(Qt::Horizontal, column - 1, column - 1);
    } else if (column == 0) {
        announceFixedColumnChange(row - 1);
    } else {
        const QModelIndex changed = index(row - 1, column - 1);
        Q_EMIT dataChanged(changed, changed, {Qt::DisplayRole});
    }
}

// The header view takes each change of a section slowly, and renumbering a long ledger changes
// every section, so the changes go out together once control is back in the event loop. Painting
// reads the cells themselves, so nothing shows an old text meanwhile.
void StringGridModel::announceFixedColumnChange(int section) {
    // A negative first section means that no range is pending. Writes to sections 4, 7 and 2 thus
    // queue one call and leave the range 2 to 7, unchanged sections between them included.
    if (m_fixedColumnFirst < 0) {
        m_fixedColumnFirst = m_fixedColumnLast = section;
        QMetaObject::invokeMethod(this, &StringGridModel::flushFixedColumnChanges,
                                  Qt::QueuedConnection);
        return;
    }
    m_fixedColumnFirst = qMin(m_fixedColumnFirst, section);
    m_fixedColumnLast = qMax(m_fixedColumnLast, section);
}

void StringGridModel::flushFixedColumnChanges() {
    const int first = m_fixedColumnFirst;
    // Rows may have gone since the range was noted: with 3 to 9 pending and 5 model rows left,
    // only 3 to 4 goes out.
    const int last = qMin(m_fixedColumnLast, rowCount() - 1);
    // Cleared before the signal, so that a slot writing to the fixed column starts a new range and
    // queues its own flush.
    m_fixedColumnFirst = m_fixedColumnLast = -1;
    if (first >= 0 && first <= last) {
        Q_EMIT headerDataChanged(Qt::Vertical, first, last);
    }
}

int StringGridModel::rowCount(const QModelIndex& parent) const {
    // A table's cells have no children, and an empty table would give -1 without the lower bound.
    return parent.isValid() ? 0 : qMax(0, m_cells.rowCount() - 1);
}

int StringGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : qMax(0, m_cells.columnCount() - 1);
}

QVariant StringGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) {
        return {};
    }
    return m_cells.cell(index.column() + 1, index.row() + 1);
}

QVariant StringGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) {
        return {};
    }
    return orientation == Qt::Horizontal ? m_cells.cell(section + 1, 0)
                                         : m_cells.cell(0, section + 1);
}

Qt::ItemFlags StringGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}
