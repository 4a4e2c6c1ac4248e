#include "exemption/YearReceipts.h"

#include "exemption/ReceiptDate.h"
#include "platform/core/DecimalAmount.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// A hundred billion euros: any larger fee is a slip, and the sums stay exact in 64 bits.
constexpr double LargestFee = 1e11;

bool isBlank(const QString& text) {
    return text.trimmed().isEmpty();
}

bool isReceipt(const Receipt& receipt) {
    return !isBlank(receipt.date) || !isBlank(receipt.purpose) || !isBlank(receipt.fee);
}

} // namespace

YearReceipts YearReceipts::of(const QList<Receipt>& receipts, int year, QChar separator) {
    YearReceipts result;
    result.year = year;
    for (qsizetype index = 0; index < receipts.size(); ++index) {
        const Receipt& receipt = receipts.at(index);
        if (!isReceipt(receipt)) {
            continue;
        }
        const Entry entry{receipt, int(index + 1),
                          ReceiptDate::recognise(receipt.date).value_or(QDate()),
                          centsOf(receipt.fee, separator)};
        if (!entry.date.isValid()) {
            result.undated.append(entry);
        } else if (entry.date.year() != year) {
            result.otherYears.append(entry);
        } else {
            result.dated.append(entry);
            result.cents += entry.cents.value_or(0);
        }
    }
    std::stable_sort(result.dated.begin(), result.dated.end(),
                     [](const Entry& a, const Entry& b) { return a.date < b.date; });
    return result;
}

QList<int> YearReceipts::yearsIn(const QList<Receipt>& receipts) {
    std::set<int> years;
    for (const Receipt& receipt : receipts) {
        if (const std::optional<QDate> date = ReceiptDate::recognise(receipt.date)) {
            years.insert(date->year());
        }
    }
    return QList<int>(years.begin(), years.end());
}

// Rounded as the ledger shows the fee, so that the sum is that of the amounts the user reads.
std::optional<qint64> YearReceipts::centsOf(QStringView fee, QChar separator) {
    const std::optional<double> value = DecimalAmount::tryParse(fee, separator);
    if (!value || !(std::abs(*value) < LargestFee)) {
        return std::nullopt;
    }
    return DecimalAmount::toCents(*value);
}
