#pragma once

#include "calculator/SavedBurdenLimit.h"
#include "payments/YearFees.h"

#include <QChar>
#include <QDate>
#include <QString>

#include <optional>

// How far the fees of the limit's year have come toward the household's burden limit, in words
// and as a share for a bar.
namespace BurdenProgress {

// The bar's scale: the share in thousandths, so that it moves by the cent on common limits.
inline constexpr int FullShare = 1000;

struct Progress {
    QString text;
    // Of FullShare, capped there and at 0; full exactly when the limit is reached. None while no
    // limit is known.
    std::optional<int> share;
};

// The line of the calculator's saved inputs in the year of the line, by that year's figures. The
// year is the calculator's, or the current year once the ledger holds receipts dated in it and the
// calculator's year is an earlier one. A limit of 0 or below counts as reached. A limit by the rule
// from 2005 names its year, marked where its figures are the user's ("Belastungsgrenze 2027
// (eigene Werte): …"); a year without figures is named with where to add them, and has no bar.
// Rows not counted, of other years or without a date, are said briefly at the end.
Progress of(const std::optional<SavedBurdenLimit::Inputs>& saved, const YearFees& fees, QDate today,
            QChar separator);
// The line in full and the rows not counted by their numbers, which reading every row finds, so
// it is made only when it is to be shown; empty where every row counts. For a year without
// figures also how to add them.
QString toolTip(const std::optional<SavedBurdenLimit::Inputs>& saved, const YearFees& fees,
                QDate today, QChar separator);

} // namespace BurdenProgress
