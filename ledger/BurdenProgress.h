#pragma once

#include "calculator/BurdenLimit.h"

#include <QChar>
#include <QList>
#include <QString>

#include <optional>

// How far the ledger's total has come toward the household's burden limit, in words and as a
// share for a bar.
namespace BurdenProgress {

// The bar's scale: the share in thousandths, so that it moves by the cent on common limits.
inline constexpr int FullShare = 1000;

struct Progress {
    QString text;
    // Of FullShare, capped there and at 0; full exactly when the limit is reached. None while no
    // limit is known.
    std::optional<int> share;
    // The text and the rows that were not counted; empty where every row counts.
    QString toolTip = {};
};

// Rows of the ledger, by their numbers, whose fees do not count toward the limit of its year:
// dated in another year, or without a recognisable date.
struct Uncounted {
    QList<int> otherYears;
    QList<int> undated;
};

// The total is compared as it is shown, rounded to the cent; a limit of 0 or below counts as
// reached. A limit by the rule from 2005 names its year. Rows not counted are said briefly at the
// end and named in the tooltip.
Progress of(const std::optional<BurdenLimit::Result>& limit, double total, QChar separator,
            const Uncounted& uncounted = {});

} // namespace BurdenProgress
