/*
 * Keeps sums per year in step with a list of ledger rows, so that a year's total is a map lookup
 * instead of a pass over the rows. Rows are booked through add with sign 1 and taken back with
 * sign -1, under the year of their date or under 0 without one. A row must be taken back while its
 * old values are still there, or the sums drift from the list.
 */
#include "payments/YearFees.h"

#include "payments/ReceiptDate.h"

namespace {

// A hundred billion euros in cents: no payment comes near it, and half a million fees below it
// add up within 64 bits.
constexpr qint64 LargestFee = 10'000'000'000'000;

bool isBlank(QStringView text) {
    return text.trimmed().isEmpty();
}

} // namespace

YearFees::Row YearFees::Row::of(QStringView date, QStringView purpose, QStringView fee,
                                const std::optional<DecimalAmount::Fee>& read) {
    Row row;
    // A fee at or beyond either bound leaves cents at NoAmount, yet the row still counts as a
    // receipt.
    if (read && read->cents && *read->cents > -LargestFee && *read->cents < LargestFee) {
        row.cents = *read->cents;
    }
    row.day = ReceiptDate::dayOf(date).value_or(0);
    row.receipt = row.day != 0 || read || !isBlank(purpose) || !isBlank(fee) || !isBlank(date);
    return row;
}

QDate YearFees::Row::date() const {
    return day == 0 ? QDate() : QDate(day / 10000, day / 100 % 100, day % 100);
}

// With a limit of 0 one of the two early returns applies, so the division never meets 0. 4999 of
// 5000 cents with a full of 100 gives 99.
int YearFees::Standing::share(int full) const {
    if (reached()) {
        return full;
    }
    if (paidCents <= 0) {
        return 0;
    }
    // Below the limit, so the product stays far within 64 bits.
    return int(qMin<qint64>(full - 1, paidCents * full / limitCents));
}

YearFees::YearFees(QList<Row> rows)
    : m_rows(std::move(rows)) {
    for (const Row& row : std::as_const(m_rows)) {
        add(row, 1);
    }
}

bool YearFees::setRow(qsizetype index, const Row& row) {
    Row& kept = m_rows[index];
    // Row keeps no text, so a reworded purpose in a row that is already a receipt compares equal
    // and returns false.
    if (kept == row) {
        return false;
    }
    add(kept, -1);
    add(row, 1);
    kept = row;
    return true;
}

void YearFees::insertRows(qsizetype index, qsizetype count) {
    // Empty rows need no booking, as add ignores a row that is no receipt.
    m_rows.insert(index, count, Row());
}

void YearFees::removeRows(qsizetype index, qsizetype count) {
    for (qsizetype row = index; row < index + count; ++row) {
        add(m_rows.at(row), -1);
    }
    m_rows.remove(index, count);
}

YearFees::Year YearFees::year(int year) const {
    const auto found = m_years.find(year);
    return found == m_years.end() ? Year() : found->second;
}

YearFees::Standing YearFees::against(int year, qint64 limitCents) const {
    return {this->year(year).cents, qMax<qint64>(0, limitCents)};
}

qint32 YearFees::otherYearsFeeRows(int year) const {
    return m_feeRows - this->year(year).feeRows - this->year(0).feeRows;
}

YearFees::NotCounted YearFees::notCounted(int year) const {
    NotCounted rows;
    if (this->year(year).feeRows == m_feeRows) {
        return rows;
    }
    for (qsizetype index = 0; index < m_rows.size(); ++index) {
        const Row& row = m_rows.at(index);
        if (row.holdsFee() && row.year() != year) {
            (row.day == 0 ? rows.undated : rows.otherYears).append(int(index + 1));
        }
    }
    return rows;
}

QList<int> YearFees::years() const {
    QList<int> years;
    for (const auto& [number, sums] : m_years) {
        // Rows taken back leave their year's entry in the map with zero counts, which is filtered
        // out here.
        if (number != 0 && sums.receipts > 0) {
            years.append(number);
        }
    }
    return years;
}

void YearFees::add(const Row& row, int sign) {
    if (!row.receipt) {
        return;
    }
    Year& sums = m_years[row.year()];
    sums.receipts += sign;
    if (row.hasAmount()) {
        sums.cents += sign * row.cents;
    }
    if (row.holdsFee()) {
        sums.feeRows += sign;
        m_feeRows += sign;
    }
}
