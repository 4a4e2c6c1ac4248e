#pragma once

#include <QChar>
#include <QString>
#include <QtGlobal>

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
};

// The total is compared as it is shown, rounded to the cent; a limit of 0 or below counts as
// reached.
Progress of(std::optional<qint64> limit, double total, QChar separator);

} // namespace BurdenProgress
