#pragma once

#include "platform/core/DecimalAmount.h"

#include <QChar>
#include <QDate>
#include <QList>
#include <QStringView>

#include <limits>
#include <map>
#include <optional>

// A ledger's fees by the year of their dates, and how one year's stand against that year's burden
// limit: the one answer that the ledger's line and the application for exemption both give.
//
// A fee counts as the cent amount its cell shows once left (two decimals, half away from zero),
// so that a sum is the sum of the amounts the user reads and the insurer finds on the receipts. A
// text that is no amount counts nothing, and so does an amount of a hundred billion euros or
// more: no payment is that large, and the sums of half a million of them stay exact. A row counts
// toward the year of its date; one without a recognisable date counts toward no year, as the
// insurer takes only receipts of the year applied for.
//
// The ledger keeps one row for row and follows each change at the cost of the rows changed; the
// application reads one year of it whole.
class YearFees {
public:
    // One row of the ledger as the sums take it.
    struct Row {
        static constexpr qint64 NoAmount = std::numeric_limits<qint64>::min();

        qint64 cents = NoAmount;
        // The day of the date as JJJJMMTT, which orders as the days do; 0 without a date.
        qint32 day = 0;
        // Whether the row holds any text besides its number: an empty row is no receipt.
        bool receipt = false;

        // `read` is the fee as DecimalAmount::tryParseFee reads it, which the reader needs as well.
        static Row of(QStringView date, QStringView purpose, QStringView fee,
                      const std::optional<DecimalAmount::Fee>& read);
        int year() const { return day / 10000; }
        // Invalid without a date.
        QDate date() const;
        bool hasAmount() const { return cents != NoAmount; }
        // A fee other than 0: where it does not count, the ledger says so.
        bool holdsFee() const { return hasAmount() && cents != 0; }

        friend bool operator==(const Row&, const Row&) = default;
    };

    // The rows of one year, or, as the year 0, those without a date.
    struct Year {
        qint64 cents = 0;
        // Its rows that are receipts.
        qint32 receipts = 0;
        // Its rows that hold a fee other than 0.
        qint32 feeRows = 0;
    };

    // A year's fees against its limit; a limit below 0, as the rule of 2004 may give, counts as 0.
    struct Standing {
        qint64 paidCents = 0;
        qint64 limitCents = 0;

        bool reached() const { return paidCents >= limitCents; }
        // Paid beyond the limit; below 0, what is still to pay.
        qint64 aboveCents() const { return paidCents - limitCents; }
        // The share of the limit paid, of `full`, rounded down and full only once reached.
        int share(int full) const;
    };

    // The rows, by their numbers from 1, that hold a fee but count toward another year or none.
    struct NotCounted {
        QList<int> otherYears;
        QList<int> undated;
    };

    YearFees() = default;
    // The rows in the ledger's order, summed at once.
    explicit YearFees(QList<Row> rows);

    // Counted from 0, as the ledger's data rows from 1.
    const QList<Row>& rows() const { return m_rows; }
    // Whether the row read differently before.
    bool setRow(qsizetype index, const Row& row);
    // New rows are empty.
    void insertRows(qsizetype index, qsizetype count);
    void removeRows(qsizetype index, qsizetype count);

    Year year(int year) const;
    Standing against(int year, qint64 limitCents) const;
    // How many rows of other years and without a date hold a fee, as notCounted names them.
    qint32 otherYearsFeeRows(int year) const;
    // Reads every row.
    NotCounted notCounted(int year) const;
    // The years the dates name, ascending, each once.
    QList<int> years() const;

private:
    void add(const Row& row, int sign);

    QList<Row> m_rows;
    std::map<int, Year> m_years;
    qint32 m_feeRows = 0;
};
