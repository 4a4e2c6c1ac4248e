#include "calculator/BurdenYears.h"

#include "platform/core/MoneyText.h"

#include <array>

namespace {

using Rule = BurdenYear::Rule;

// § 62 SGB V. P is 15 % of the year's Bezugsgröße (§ 18 SGB IV, West until 2024, one figure from
// 2025); K is Kinderfreibetrag plus Betreuungs-, Erziehungs- oder Ausbildungsfreibetrag for both
// parents (§ 32 Abs. 6 EStG); the standard rate is Regelbedarfsstufe 1 on 1 January.
// "law": arithmetic on the statute's inputs; "insurers": stated on insurers' pages.
constexpr std::array<BurdenYear, 23> Years = {{
    // The program's first rule: 4347 = 15 % of 28980, each further dependant 3648.
    {2004, Rule::Of2004, 4347, 3648, std::nullopt},
    // Bezugsgröße 28980; K 5808 by the ruling of 2009 (insurers applied 3648 at the time).
    {2005, Rule::From2005, 4347, 5808, 345},
    {2006, Rule::From2005, 4410, 5808, 345}, // Bezugsgröße 29400
    {2007, Rule::From2005, 4410, 5808, 345}, // 29400; the rate rose to 347 in July
    {2008, Rule::From2005, 4473, 5808, 347}, // 29820; the rate rose to 351 in July
    {2009, Rule::From2005, 4536, 6024, 351}, // 30240; the rate rose to 359 in July
    {2010, Rule::From2005, 4599, 7008, 359}, // 30660
    {2011, Rule::From2005, 4599, 7008, 364}, // 30660
    {2012, Rule::From2005, 4725, 7008, 374}, // 31500; insurers
    {2013, Rule::From2005, 4851, 7008, 382}, // 32340; insurers
    {2014, Rule::From2005, 4977, 7008, 391}, // 33180; insurers
    {2015, Rule::From2005, 5103, 7152, 399}, // 34020; K raised from 7008 retroactively in July
    {2016, Rule::From2005, 5229, 7248, 404}, // 34860
    {2017, Rule::From2005, 5355, 7356, 409}, // 35700; law: K = 4716 + 2640
    {2018, Rule::From2005, 5481, 7428, 416}, // 36540; insurers
    {2019, Rule::From2005, 5607, 7620, 424}, // 37380; insurers
    {2020, Rule::From2005, 5733, 7812, 432}, // 38220; insurers
    {2021, Rule::From2005, 5922, 8388, 446}, // 39480; insurers
    {2022, Rule::From2005, 5922, 8548, 449}, // 39480; insurers
    {2023, Rule::From2005, 6111, 8952, 502}, // 40740; insurers
    // 42420; law after the retroactive raise of the Kinderfreibetrag to 3306 a parent (insurers'
    // tables still show 9312).
    {2024, Rule::From2005, 6363, 9540, 563},
    {2025, Rule::From2005, 6741, 9600, 563}, // 44940; law: K = 2 × (3336 + 1464)
    {2026, Rule::From2005, 7119, 9756, 563}, // 47460; law: K = 2 × (3414 + 1464)
}};

constexpr bool withoutGaps() {
    for (std::size_t row = 1; row < Years.size(); ++row) {
        const BurdenYear& figures = Years[row];
        if (figures.year != Years[row - 1].year + 1 || figures.rule != Rule::From2005 ||
            !figures.standardRate) {
            return false;
        }
    }
    return Years.front().rule == Rule::Of2004;
}
static_assert(withoutGaps(), "one row a year, the 2004 rule first, a standard rate after it");

} // namespace

namespace BurdenYears {

std::span<const BurdenYear> all() {
    return Years;
}

const BurdenYear& first() {
    return Years.front();
}

const BurdenYear* find(int year) {
    const int row = year - Years.front().year;
    return row >= 0 && row < int(Years.size()) ? &Years[std::size_t(row)] : nullptr;
}

QString describe(const BurdenYear& figures, QChar decimalSeparator) {
    const QString partner = MoneyText::ofEuros(figures.partnerAllowance, decimalSeparator);
    const QString child = MoneyText::ofEuros(figures.childAllowance, decimalSeparator);
    if (figures.rule == BurdenYear::Rule::Of2004) {
        return QStringLiteral("%1: erster Angehöriger %2, jeder weitere %3, Regelbedarf je nach "
                              "Land")
            .arg(QString::number(figures.year), partner, child);
    }
    return QStringLiteral("%1: Ehepartner %2, je Kind %3, Regelbedarf %4")
        .arg(QString::number(figures.year), partner, child,
             MoneyText::ofEuros(figures.standardRate.value_or(0), decimalSeparator));
}

} // namespace BurdenYears
