#pragma once

#include <QList>
#include <QObject>

class StringGrid;

// The ledger's running total: the sum of every fee cell that reads as a number with the present
// decimal separator. It follows the grid's changes and reads only the cells that changed, so a
// keystroke costs the same at any row count. The sum is kept exact and rounded once, so fees that
// come and go leave no trace in it.
class FeeTotal : public QObject {
public:
    FeeTotal(const StringGrid& grid, int feeColumn, QObject* parent);

    double value();

private:
    void recount();
    void reread(int firstRow, int lastRow);
    void insertRows(int first, int last);
    void removeRows(int first, int last);
    void add(double fee);

    const StringGrid& m_grid;
    int m_feeColumn;
    QChar m_separator;
    // The value of each data row's fee as last read, from the first data row on.
    QList<double> m_fees;
    // Non-overlapping parts whose sum is the exact sum of the fees, smallest first.
    QList<double> m_parts;
    // Once a sum left the range of a double, it is no longer exact: from then on, until the next
    // recount, the total adds the fees up row by row.
    bool m_overflowed = false;
};
