/*
 * Merges the fixed table of years with the user's own rows, looking in the table first. The list
 * of own rows is not changed in place: with() and withTableFigures() build a new object that the
 * caller has to keep.
 */
#include "calculator/KnownYears.h"

#include "calculator/OwnYearsFile.h"
#include "platform/core/AppError.h"

#include <algorithm>
#include <set>

namespace {

// Leaves out year, rule and source: an own row differs from the table's in source even where the
// amounts agree.
bool sameFigures(const BurdenYear& one, const BurdenYear& other) {
    return one.partnerAllowance == other.partnerAllowance &&
           one.childAllowance == other.childAllowance && one.standardRate == other.standardRate;
}

} // namespace

KnownYears::KnownYears(QList<BurdenYear> own)
    : m_own(std::move(own)) {}

KnownYears KnownYears::ofFile(const QString& fileName) {
    QList<BurdenYear> own;
    try {
        OwnYearsFile::restore(own, fileName);
    } catch (const AppError&) {
        // Drops rows read before the error too, so a half-read file counts as none.
        return {};
    }
    return KnownYears(own);
}

BurdenYear KnownYears::of(int year) const {
    if (const BurdenYear* row = BurdenYears::find(year)) {
        return *row;
    }
    const auto own = std::find_if(m_own.cbegin(), m_own.cend(), [year](const BurdenYear& figures) {
        return figures.year == year;
    });
    return own != m_own.cend() ? *own : BurdenYears::missing(year);
}

BurdenYear KnownYears::latestBefore(int year) const {
    // Years without figures are skipped; for the first year or an earlier one the loop does not
    // run and the first row is returned.
    for (int before = year - 1; before > BurdenYears::first().year; --before) {
        const BurdenYear figures = of(before);
        if (figures.hasFigures()) {
            return figures;
        }
    }
    return BurdenYears::first();
}

KnownYears KnownYears::with(const BurdenYear& figures) const {
    QList<BurdenYear> own = m_own;
    // Finds the first row not older, which keeps the list sorted: 2028 goes between 2027 and 2029,
    // a second 2028 replaces the first.
    const auto at = std::find_if(own.begin(), own.end(),
                                 [&](const BurdenYear& kept) { return kept.year >= figures.year; });
    if (at != own.end() && at->year == figures.year) {
        *at = figures;
    } else {
        own.insert(at, figures);
    }
    return KnownYears(own);
}

QList<BurdenYear> KnownYears::superseded() const {
    QList<BurdenYear> years;
    for (const BurdenYear& figures : m_own) {
        const BurdenYear* row = BurdenYears::find(figures.year);
        if (row && !sameFigures(*row, figures)) {
            years.append(figures);
        }
    }
    return years;
}

KnownYears KnownYears::withTableFigures() const {
    QList<BurdenYear> own = m_own;
    for (BurdenYear& figures : own) {
        // The source stays as it was; with equal amounts superseded() no longer lists the year.
        if (const BurdenYear* row = BurdenYears::find(figures.year)) {
            figures.partnerAllowance = row->partnerAllowance;
            figures.childAllowance = row->childAllowance;
            figures.standardRate = row->standardRate;
        }
    }
    return KnownYears(own);
}

QList<int> KnownYears::offered(QDate today, int named) const {
    const int newest =
        std::max(BurdenYears::last().year, today.year() + (today.month() == 12 ? 1 : 0));
    // The set sorts the years and drops duplicates.
    std::set<int> years;
    for (int year = BurdenYears::first().year; year <= newest; ++year) {
        years.insert(year);
    }
    for (const BurdenYear& figures : m_own) {
        years.insert(figures.year);
    }
    // The default 0 fails this test and adds nothing.
    if (named >= BurdenYears::first().year) {
        years.insert(named);
    }
    return QList<int>(years.cbegin(), years.cend());
}
