#pragma once

#include "payments/YearFees.h"
#include "platform/core/ExactSum.h"

#include <QList>
#include <QObject>

class StringGrid;

// The ledger's running total, the sum of every fee cell that reads as a number with the present
// decimal separator, and its fees by year for the burden limit. It follows the grid's changes
// and reads only the rows that changed, so a keystroke costs the same at any row count. The total
// is kept exact and rounded once, so fees that come and go leave no trace in it.
class FeeTotal : public QObject {
    Q_OBJECT

public:
    // The columns a row is read from.
    struct Columns {
        int date;
        int purpose;
        int fee;
    };

    FeeTotal(const StringGrid& grid, Columns columns, QObject* parent);

    double value();
    const YearFees& years();

Q_SIGNALS:
    // After every change of the grid that changed what it holds: a fee, a date or whether a row
    // is empty, rows added or removed, the cells or the columns replaced.
    void changed();

private:
    void followSeparator();
    void recount();
    YearFees::Row readRow(int row, double& fee) const;
    bool reread(int firstRow, int lastRow);
    void insertRows(int first, int last);
    void removeRows(int first, int last);
    // The total added up row by row, where the exact sum cannot be held.
    double rowByRow() const;

    const StringGrid& m_grid;
    Columns m_columns;
    QChar m_separator;
    // From the first data row on: each fee as a number, 0 for none, and each row as the year's
    // sums take it.
    QList<double> m_fees;
    ExactSum m_sum;
    YearFees m_years;
};
