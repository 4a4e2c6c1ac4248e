#pragma once

#include "calculator/BurdenYears.h"

#include <QDate>
#include <QList>

// The figures of every year the program can name: the table's, then those the user entered for
// years after it. Where the table holds a year, the table counts.
class KnownYears {
public:
    KnownYears() = default;
    // The user's years, oldest first, each year once.
    explicit KnownYears(QList<BurdenYear> own);

    // The user's years as read from their file, none where it cannot be read. For showing limits
    // elsewhere: the file is neither written nor kept, and no error reaches the user.
    static KnownYears ofFile(const QString& fileName);

    // The table's row, else the user's, else the year as missing.
    BurdenYear of(int year) const;
    // The newest year before `year` with figures, which the figures of `year` are checked against.
    BurdenYear latestBefore(int year) const;
    const QList<BurdenYear>& own() const { return m_own; }
    // The same with the user's figures of their year, in place of any given before.
    KnownYears with(const BurdenYear& figures) const;
    // The user's years that the table now holds with other figures.
    QList<BurdenYear> superseded() const;
    // The same with the table's figures in their place, so that they are told only once.
    KnownYears withTableFigures() const;

    // The years a choice of years offers on that day, oldest first: the table's and every later
    // one up to the day's year, in December also the next, for which the exemption is applied for
    // in advance; then the user's years and `named`, a year a file names, wherever they lie.
    QList<int> offered(QDate today, int named = 0) const;

private:
    QList<BurdenYear> m_own;
};
