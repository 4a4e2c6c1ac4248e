#include "exemption/YearReceipts.h"

#include <algorithm>

namespace {

YearReceipts::Entry entryOf(const LedgerReceipts& receipts, qsizetype index) {
    const YearFees::Row& row = receipts.fees.rows().at(index);
    return {receipts.receipt(int(index + 1)), int(index + 1), row.date(),
            row.hasAmount() ? std::optional<qint64>(row.cents) : std::nullopt};
}

} // namespace

// The dated rows are put in order by their day numbers first, so that the texts are read once
// each, in the order they are printed.
YearReceipts YearReceipts::of(const LedgerReceipts& receipts, int year) {
    YearReceipts result;
    result.year = year;
    const QList<YearFees::Row>& rows = receipts.fees.rows();
    const YearFees::Year dated = receipts.fees.year(year);
    // The day number and the row's index together, so that one day keeps the order of the rows.
    QList<qint64> order;
    order.reserve(dated.receipts);
    result.undated.reserve(receipts.fees.year(0).receipts);
    for (qsizetype index = 0; index < rows.size(); ++index) {
        const YearFees::Row& row = rows.at(index);
        if (row.day != 0 && row.year() == year) {
            order.append(qint64(row.day) << 32 | index);
        } else if (row.day == 0 && row.receipt) {
            result.undated.append(entryOf(receipts, index));
        }
    }
    std::sort(order.begin(), order.end());
    result.dated.reserve(order.size());
    for (const qint64 key : std::as_const(order)) {
        result.dated.append(entryOf(receipts, qsizetype(key & 0xFFFFFFFF)));
    }
    return result;
}
