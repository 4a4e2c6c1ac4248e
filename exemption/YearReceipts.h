#pragma once

#include "exemption/Receipt.h"

#include <QChar>
#include <QDate>
#include <QList>

#include <optional>

// The receipts of one calendar year out of a ledger's rows: a receipt belongs to the year of its
// date. Rows with no text in any part are no receipts.
struct YearReceipts {
    struct Entry {
        Receipt receipt;
        // Counted from 1 in the rows handed in, as the ledger numbers them.
        int row = 0;
        // Invalid where the date is not recognised.
        QDate date;
        // The fee to the cent as the ledger shows it; none where it reads as no amount.
        std::optional<qint64> cents;
    };

    int year = 0;
    // The year's receipts by date; those of one day in the order of the rows.
    QList<Entry> dated;
    // Receipts without a recognisable date, in the order of the rows.
    QList<Entry> undated;
    // Receipts dated in another year.
    QList<Entry> otherYears;
    // The sum of the year's fees.
    qint64 cents = 0;

    static YearReceipts of(const QList<Receipt>& receipts, int year, QChar separator);
    // The years the recognised dates name, ascending, each once.
    static QList<int> yearsIn(const QList<Receipt>& receipts);
    // A fee as the ledger shows it after leaving its cell, to the cent; none for a text that is no
    // amount, an empty one included, or one beyond any real payment.
    static std::optional<qint64> centsOf(QStringView fee, QChar separator);
};
