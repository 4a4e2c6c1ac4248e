#pragma once

#include "exemption/LedgerReceipts.h"
#include "platform/core/DecimalAmount.h"
#include "platform/core/DecimalSeparator.h"

#include <QList>

// Receipts as a ledger of these rows hands them to the application: their fees and dates counted
// with the present decimal separator, and each row's texts.
inline LedgerReceipts receiptsOf(const QList<Receipt>& receipts) {
    QList<YearFees::Row> rows;
    rows.reserve(receipts.size());
    for (const Receipt& receipt : receipts) {
        rows.append(YearFees::Row::of(
            receipt.date, receipt.purpose, receipt.fee,
            DecimalAmount::tryParseFee(receipt.fee, DecimalSeparator::current())));
    }
    return {YearFees(std::move(rows)), [receipts](int row) { return receipts.at(row - 1); }};
}
