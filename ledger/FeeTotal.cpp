#include "ledger/FeeTotal.h"

#include "controls/StringGrid.h"
#include "platform/core/DecimalAmount.h"
#include "platform/core/DecimalSeparator.h"

#include <cmath>

// The grid's model holds data cell (c, r) at model index (r - 1, c - 1).
FeeTotal::FeeTotal(const StringGrid& grid, int feeColumn, QObject* parent)
    : QObject(parent)
    , m_grid(grid)
    , m_feeColumn(feeColumn) {
    const QAbstractItemModel* model = grid.model();
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                if (topLeft.column() + 1 <= m_feeColumn &&
                    m_feeColumn <= bottomRight.column() + 1) {
                    reread(topLeft.row() + 1, bottomRight.row() + 1);
                }
            });
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { insertRows(first, last); });
    connect(model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { removeRows(first, last); });
    connect(model, &QAbstractItemModel::columnsInserted, this, &FeeTotal::recount);
    connect(model, &QAbstractItemModel::columnsRemoved, this, &FeeTotal::recount);
    connect(model, &QAbstractItemModel::modelReset, this, &FeeTotal::recount);
    recount();
}

double FeeTotal::value() {
    if (m_separator != DecimalSeparator::current()) {
        recount();
    }
    if (m_overflowed) {
        double sum = 0;
        for (const double fee : std::as_const(m_fees)) {
            sum += fee;
        }
        return sum;
    }
    // The parts do not overlap, so adding them from the largest down is exact until the first
    // rounding; a rest of half a unit then goes the way the parts below it tip it.
    double sum = 0;
    double rest = 0;
    qsizetype part = m_parts.size();
    while (part > 0) {
        const double x = sum;
        const double y = m_parts[--part];
        sum = x + y;
        rest = y - (sum - x);
        if (rest != 0) {
            break;
        }
    }
    if (part > 0 && ((rest < 0 && m_parts[part - 1] < 0) || (rest > 0 && m_parts[part - 1] > 0))) {
        const double doubled = rest * 2;
        const double rounded = sum + doubled;
        if (doubled == rounded - sum) {
            sum = rounded;
        }
    }
    return sum;
}

void FeeTotal::recount() {
    m_separator = DecimalSeparator::current();
    m_parts.clear();
    m_overflowed = false;
    m_fees.fill(0, qMax(0, m_grid.rowCount() - 1));
    reread(1, m_grid.rowCount() - 1);
}

// Texts that do not convert count as nothing.
void FeeTotal::reread(int firstRow, int lastRow) {
    const QChar separator = DecimalSeparator::current();
    double* fees = m_fees.data();
    for (int row = firstRow; row <= lastRow && row - 1 < m_fees.size(); ++row) {
        const QStringView text = m_grid.text(m_feeColumn, row);
        const double fee =
            text.isEmpty() ? 0 : DecimalAmount::tryParse(text, separator).value_or(0);
        double& kept = fees[row - 1];
        if (fee != kept) {
            add(-kept);
            add(fee);
            kept = fee;
        }
    }
}

void FeeTotal::insertRows(int first, int last) {
    m_fees.insert(first, last - first + 1, 0);
}

void FeeTotal::removeRows(int first, int last) {
    for (int row = first; row <= last; ++row) {
        add(-m_fees[row]);
    }
    m_fees.remove(first, last - first + 1);
}

// Adds exactly: each part takes what the next larger one cannot hold (Shewchuk's sum).
void FeeTotal::add(double fee) {
    if (fee == 0 || m_overflowed) {
        return;
    }
    double x = fee;
    double* parts = m_parts.data();
    qsizetype kept = 0;
    for (qsizetype part = 0; part < m_parts.size(); ++part) {
        double y = parts[part];
        if (std::fabs(x) < std::fabs(y)) {
            std::swap(x, y);
        }
        const double high = x + y;
        const double low = y - (high - x);
        if (low != 0) {
            parts[kept++] = low;
        }
        x = high;
    }
    m_parts.resize(kept);
    if (!std::isfinite(x)) {
        m_overflowed = true;
        return;
    }
    if (x != 0) {
        m_parts.append(x);
    }
}
