#pragma once

#include "exemption/Receipt.h"
#include "payments/YearFees.h"

#include <functional>

// The ledger's rows as the application takes them, without a copy of their cells: the fees and
// dates as the ledger's line counts them, and each row's texts, read only for the statement.
struct LedgerReceipts {
    YearFees fees;
    // The texts of a row, counted from 1 as the ledger numbers them.
    std::function<Receipt(int row)> receipt;
};
