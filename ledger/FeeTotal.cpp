/*
 * Keeps three records of the same data rows in step: the list of fees, their exact sum and the
 * figures by year, the lists counted from 0 at the first data row. The constructor counts
 * everything once; after that, cell edits and row changes adjust the records in place, while
 * column changes and resets recount them. Both readers first check that the decimal separator is
 * still the one the fees were read with.
 */
#include "ledger/FeeTotal.h"

#include "controls/StringGrid.h"
#include "platform/core/DecimalAmount.h"
#include "platform/core/DecimalSeparator.h"

// The grid's model holds data cell (c, r) at model index (r - 1, c - 1).
FeeTotal::FeeTotal(const StringGrid& grid, Columns columns, QObject* parent)
    : QObject(parent)
    , m_grid(grid)
    , m_columns(columns) {
    const QAbstractItemModel* model = grid.model();
    connect(
        model, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
            const auto covers = [&](int column) {
                return topLeft.column() + 1 <= column && column <= bottomRight.column() + 1;
            };
            if ((covers(m_columns.fee) || covers(m_columns.date) || covers(m_columns.purpose)) &&
                reread(topLeft.row() + 1, bottomRight.row() + 1)) {
                Q_EMIT changed();
            }
        });
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) {
                // Model rows already count from 0 at the first data row, as m_fees does, so they
                // need no shift here, unlike the grid rows reread takes.
                insertRows(first, last);
                Q_EMIT changed();
            });
    connect(model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) {
                removeRows(first, last);
                Q_EMIT changed();
            });
    const auto recountAll = [this] {
        recount();
        Q_EMIT changed();
    };
    connect(model, &QAbstractItemModel::columnsInserted, this, recountAll);
    connect(model, &QAbstractItemModel::columnsRemoved, this, recountAll);
    connect(model, &QAbstractItemModel::modelReset, this, recountAll);
    recount();
}

double FeeTotal::value() {
    followSeparator();
    return m_sum.overflowed() ? rowByRow() : m_sum.value();
}

const YearFees& FeeTotal::years() {
    followSeparator();
    return m_years;
}

// Another separator can change what any fee cell reads as, so all rows are read anew. No changed()
// is sent, since this runs while a caller is asking for the figures.
void FeeTotal::followSeparator() {
    if (m_separator != DecimalSeparator::current()) {
        recount();
    }
}

void FeeTotal::recount() {
    m_separator = DecimalSeparator::current();
    // Grid row 0 holds no data; the floor of 0 keeps a grid without rows from giving a negative
    // size.
    const int rows = qMax(0, m_grid.rowCount() - 1);
    m_sum = ExactSum();
    m_fees.fill(0, rows);
    QList<YearFees::Row> read(rows);
    double* fees = m_fees.data();
    YearFees::Row* rowsRead = read.data();
    for (int row = 1; row <= rows; ++row) {
        rowsRead[row - 1] = readRow(row, fees[row - 1]);
        m_sum.add(fees[row - 1]);
    }
    m_years = YearFees(std::move(read));
}

// A fee that does not convert counts as nothing.
YearFees::Row FeeTotal::readRow(int row, double& fee) const {
    const QStringView text = m_grid.text(m_columns.fee, row);
    const std::optional<DecimalAmount::Fee> read =
        text.isEmpty() ? std::nullopt : DecimalAmount::tryParseFee(text, m_separator);
    fee = read ? read->value : 0;
    return YearFees::Row::of(m_grid.text(m_columns.date, row), m_grid.text(m_columns.purpose, row),
                             text, read);
}

bool FeeTotal::reread(int firstRow, int lastRow) {
    bool changed = false;
    for (int row = firstRow; row <= lastRow && row - 1 < m_fees.size(); ++row) {
        double value = 0;
        const YearFees::Row read = readRow(row, value);
        double& kept = m_fees[row - 1];
        if (value != kept) {
            // An edit from 10 to 12.5 adds -10, then 12.5, so the other rows need no reading.
            m_sum.add(-kept);
            m_sum.add(value);
            kept = value;
            changed = true;
        }
        // setRow stands left of the ||, so it runs even when the fee has already set changed; the
        // other way round, the year figures would miss that row.
        changed = m_years.setRow(row - 1, read) || changed;
    }
    return changed;
}

void FeeTotal::insertRows(int first, int last) {
    // New rows enter as 0 without their cells being read, so the sum stays as it is.
    m_fees.insert(first, last - first + 1, 0);
    m_years.insertRows(first, last - first + 1);
}

void FeeTotal::removeRows(int first, int last) {
    // The fees leave the sum before the list forgets them.
    for (int row = first; row <= last; ++row) {
        m_sum.add(-m_fees.at(row));
    }
    m_fees.remove(first, last - first + 1);
    m_years.removeRows(first, last - first + 1);
}

double FeeTotal::rowByRow() const {
    double sum = 0;
    for (const double fee : m_fees) {
        sum += fee;
    }
    return sum;
}
