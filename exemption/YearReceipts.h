#pragma once

#include "exemption/LedgerReceipts.h"

#include <QDate>
#include <QList>

#include <optional>

// The receipts of one calendar year out of a ledger's rows, for the statement: a receipt belongs
// to the year of its date. Rows with no text in any part are no receipts.
struct YearReceipts {
    struct Entry {
        Receipt receipt;
        // Counted from 1, as the ledger numbers its rows.
        int row = 0;
        // Invalid where the date is not recognised.
        QDate date;
        // The fee to the cent as the ledger shows it; none where it counts as no amount.
        std::optional<qint64> cents;
    };

    int year = 0;
    // The year's receipts by date; those of one day in the order of the rows.
    QList<Entry> dated;
    // Receipts without a recognisable date, in the order of the rows.
    QList<Entry> undated;

    // Reads the texts of these rows alone.
    static YearReceipts of(const LedgerReceipts& receipts, int year);
};
