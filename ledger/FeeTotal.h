#pragma once

#include "platform/core/ExactSum.h"

#include <QList>
#include <QObject>

#include <map>

class StringGrid;

// The ledger's running total: the sum of every fee cell that reads as a number with the present
// decimal separator, and the same for the rows dated in one year. It follows the grid's changes
// and reads only the cells that changed, so a keystroke costs the same at any row count. The sums
// are kept exact and rounded once, so fees that come and go leave no trace in them.
class FeeTotal : public QObject {
    Q_OBJECT

public:
    FeeTotal(const StringGrid& grid, int feeColumn, int dateColumn, QObject* parent);

    double value();

    // The rows' share in one calendar year: the fees of the rows dated in it, and the rows, by
    // their numbers, that hold a fee but are not: dated in another year, or without a
    // recognisable date.
    struct Year {
        double value = 0;
        QList<int> otherYears;
        QList<int> undated;
    };
    Year ofYear(int year);
    // Whether any row has a recognisable date.
    bool anyDated() const { return m_datedRows > 0; }

Q_SIGNALS:
    // After every change of the grid that it has taken in: a fee or a date written, rows added or
    // removed, the cells or the columns replaced.
    void changed();

private:
    // A data row's fee as last read, and the year of its date; 0 for none.
    struct Row {
        double fee = 0;
        int year = 0;
    };

    void recount();
    void reread(int firstRow, int lastRow);
    void insertRows(int first, int last);
    void removeRows(int first, int last);
    void add(const Row& row, int sign);
    // The sum of the rows of one year, or of all with `anyYear`, added up row by row.
    double rowByRow(bool anyYear, int year) const;

    const StringGrid& m_grid;
    int m_feeColumn;
    int m_dateColumn;
    QChar m_separator;
    // From the first data row on.
    QList<Row> m_rows;
    // The fees of one year and the rows that hold them, so that a ledger of one year is not
    // searched for rows of others.
    struct YearSum {
        ExactSum sum;
        int feeRows = 0;
    };
    YearSum& yearSum(int year);

    int m_feeRows = 0;
    int m_datedRows = 0;
    std::map<int, YearSum> m_years;
    // The year last added to: rows of one year tend to follow each other.
    YearSum* m_lastYearSum = nullptr;
    int m_lastYear = 0;
};
