/*
 * Keeps a copy of every data row's fee and year, and from it one exact sum per year, in step with
 * the grid through its model's signals. Written cells are reread and only their difference is
 * booked; rows added or removed shift the copy; column changes and resets rebuild everything. The
 * kept fees depend on the decimal separator, so both queries compare it first and recount if it
 * has changed. Undated fees are booked under year 0.
 */
#include "ledger/FeeTotal.h"

#include "controls/StringGrid.h"
#include "exemption/ReceiptDate.h"
#include "platform/core/DecimalAmount.h"
#include "platform/core/DecimalSeparator.h"

// The grid's model holds data cell (c, r) at model index (r - 1, c - 1).
FeeTotal::FeeTotal(const StringGrid& grid, int feeColumn, int dateColumn, QObject* parent)
    : QObject(parent)
    , m_grid(grid)
    , m_feeColumn(feeColumn)
    , m_dateColumn(dateColumn) {
    const QAbstractItemModel* model = grid.model();
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                const auto covers = [&](int column) {
                    return topLeft.column() + 1 <= column && column <= bottomRight.column() + 1;
                };
                // A change that touches neither column alters no sum, so it is not signalled
                // either.
                if (covers(m_feeColumn) || covers(m_dateColumn)) {
                    reread(topLeft.row() + 1, bottomRight.row() + 1);
                    Q_EMIT changed();
                }
            });
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) {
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
    // The fee and date columns are fixed numbers, so after a column change they may show other
    // cells and every row has to be read again.
    connect(model, &QAbstractItemModel::columnsInserted, this, recountAll);
    connect(model, &QAbstractItemModel::columnsRemoved, this, recountAll);
    connect(model, &QAbstractItemModel::modelReset, this, recountAll);
    recount();
}

double FeeTotal::value() {
    if (m_separator != DecimalSeparator::current()) {
        recount();
    }
    // The sum of the years' sums, each of a few parts, is exact as well.
    ExactSum total;
    for (const auto& [year, sum] : m_years) {
        total.add(sum.sum);
    }
    // Where the exact sum has overflowed, plain addition in doubles takes its place.
    return total.overflowed() ? rowByRow(true, 0) : total.value();
}

FeeTotal::Year FeeTotal::ofYear(int year) {
    if (m_separator != DecimalSeparator::current()) {
        recount();
    }
    Year share;
    const YearSum& sum = yearSum(year);
    share.value = sum.sum.overflowed() ? rowByRow(false, year) : sum.sum.value();
    // If this year holds as many fee rows as the whole ledger, no other row can have a fee, and
    // the search is spared.
    if (sum.feeRows == m_feeRows) {
        return share;
    }
    for (qsizetype index = 0; index < m_rows.size(); ++index) {
        const Row& row = m_rows.at(index);
        if (row.fee != 0 && row.year != year) {
            (row.year == 0 ? share.undated : share.otherYears).append(int(index + 1));
        }
    }
    return share;
}

void FeeTotal::recount() {
    m_separator = DecimalSeparator::current();
    m_years.clear();
    // The pointer leads into the map just cleared and must not outlive its entries.
    m_lastYearSum = nullptr;
    m_datedRows = 0;
    m_feeRows = 0;
    // The counters are at zero, so the rows must start empty too; otherwise the rereading would
    // subtract old fees that are no longer in any sum.
    m_rows.fill(Row(), qMax(0, m_grid.rowCount() - 1));
    reread(1, m_grid.rowCount() - 1);
}

// Texts that do not convert count as nothing.
void FeeTotal::reread(int firstRow, int lastRow) {
    const QChar separator = DecimalSeparator::current();
    Row* rows = m_rows.data();
    for (int row = firstRow; row <= lastRow && row - 1 < m_rows.size(); ++row) {
        const QStringView text = m_grid.text(m_feeColumn, row);
        Row read;
        read.fee = text.isEmpty() ? 0 : DecimalAmount::tryParse(text, separator).value_or(0);
        read.year = ReceiptDate::yearOf(m_grid.text(m_dateColumn, row)).value_or(0);
        Row& kept = rows[row - 1];
        // Replacing a fee of 10 by 12 in the same year books -10 and +12, which leaves the row
        // counts as they were.
        if (read.fee != kept.fee || read.year != kept.year) {
            add(kept, -1);
            add(read, 1);
            kept = read;
        }
    }
}

// New rows start without fee or year and count once their cells are reread.
void FeeTotal::insertRows(int first, int last) {
    m_rows.insert(first, last - first + 1, Row());
}

// The rows are booked out first, while their fees and years can still be read.
void FeeTotal::removeRows(int first, int last) {
    for (int row = first; row <= last; ++row) {
        add(m_rows[row], -1);
    }
    m_rows.remove(first, last - first + 1);
}

// Books a row in with sign 1 and out with -1. A date counts even without a fee, but only a fee
// other than 0 reaches the sums.
void FeeTotal::add(const Row& row, int sign) {
    m_datedRows += row.year != 0 ? sign : 0;
    if (row.fee != 0) {
        YearSum& year = yearSum(row.year);
        year.sum.add(sign * row.fee);
        year.feeRows += sign;
        m_feeRows += sign;
    }
}

FeeTotal::YearSum& FeeTotal::yearSum(int year) {
    if (!m_lastYearSum || m_lastYear != year) {
        // Creates an empty sum for a year not met before. A std::map leaves its entries in place
        // when others are added, so the pointer holds until the map is cleared.
        m_lastYearSum = &m_years[year];
        m_lastYear = year;
    }
    return *m_lastYearSum;
}

double FeeTotal::rowByRow(bool anyYear, int year) const {
    double sum = 0;
    for (const Row& row : m_rows) {
        if (anyYear || row.year == year) {
            sum += row.fee;
        }
    }
    return sum;
}
