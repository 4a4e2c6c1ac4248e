/*
 * Names the three figures, reads them out of a year, builds a year from the user's entries and
 * compares it with an earlier one. Most functions pick a figure by Figure, but yearOf goes by
 * position, so the order of All ties the entries to their meaning. Nothing here keeps state.
 */
#include "calculator/OwnFigures.h"

#include "platform/core/MoneyText.h"

namespace {

// More than this share above the year before is more than the figures have ever risen.
constexpr qint64 HighestRisePercent = 20;

// Compares whole products, so no division rounds the limit, in 64 bits so that no qint32
// overflows. With 9756 before, the limit is 9756 * 120 = 1170720: 11707 passes, 11708 is doubtful,
// and so is 9755.
bool doubtful(qint32 entered, qint32 before) {
    return entered < before || qint64(entered) * 100 > qint64(before) * (100 + HighestRisePercent);
}

} // namespace

namespace OwnFigures {

QString nameOf(Figure figure) {
    switch (figure) {
    case Figure::PartnerAllowance:
        return QStringLiteral("Freibetrag für den Ehepartner");
    case Figure::ChildAllowance:
        return QStringLiteral("Freibetrag je Kind");
    case Figure::StandardRate:
        return QStringLiteral("Regelbedarf der Stufe 1");
    }
    return {};
}

qint32 amountOf(const BurdenYear& year, Figure figure) {
    switch (figure) {
    case Figure::PartnerAllowance:
        return year.partnerAllowance;
    case Figure::ChildAllowance:
        return year.childAllowance;
    case Figure::StandardRate:
        return year.standardRate.value_or(0);
    }
    return 0;
}

// Amounts in another order than that of All would swap figures unnoticed, as they share one type.
BurdenYear yearOf(int year, const Amounts& amounts) {
    return {year,       BurdenYear::Rule::From2005, amounts[0], amounts[1],
            amounts[2], BurdenYear::Source::Own};
}

QStringList doubts(const BurdenYear& entered, const BurdenYear& before, QChar separator) {
    QStringList sentences;
    for (const Figure figure : All) {
        const qint32 now = amountOf(entered, figure);
        const qint32 then = amountOf(before, figure);
        // A figure the year before lacks comes as 0; measured against that, any positive entry
        // would count as too steep a rise.
        if (then <= 0 || !doubtful(now, then)) {
            continue;
        }
        const QString name = QStringLiteral("Der ") + nameOf(figure);
        const QString year = QString::number(before.year);
        sentences.append(now < then
                             ? QStringLiteral("%1 (%2) ist niedriger als %3 (%4).")
                                   .arg(name, MoneyText::ofEuros(now, separator), year,
                                        MoneyText::ofEuros(then, separator))
                             : QStringLiteral("%1 (%2) liegt mehr als %3 % über dem von %4 (%5).")
                                   .arg(name, MoneyText::ofEuros(now, separator),
                                        QString::number(HighestRisePercent), year,
                                        MoneyText::ofEuros(then, separator)));
    }
    return sentences;
}

} // namespace OwnFigures
