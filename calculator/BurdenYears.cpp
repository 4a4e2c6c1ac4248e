#include "calculator/BurdenYears.h"

#include "platform/core/MoneyText.h"

#include <array>

namespace {

using Rule = BurdenYear::Rule;

// A year of the law as its sources give it: the Bezugsgröße (§ 18 SGB IV, West until 2024, one
// figure from 2025), of which the partner's allowance is 15 %; the child allowance K,
// Kinderfreibetrag plus Betreuungs-, Erziehungs- oder Ausbildungsfreibetrag for both parents
// (§ 32 Abs. 6 EStG); the standard rate, Regelbedarfsstufe 1 on 1 January.
struct Row {
    int year;
    qint32 referenceValue;
    qint32 childAllowance;
    std::optional<qint32> standardRate;
};

// § 62 SGB V, one row a year. "law": arithmetic on the statute's inputs; "insurers": stated on
// insurers' pages.
constexpr Row Rows[] = {
    // The program's first rule: the first dependant counts 15 % of 28980, each further one 3648;
    // the standard rate varied by Land.
    {2004, 28980, 3648, std::nullopt},
    // K 5808 by the ruling of 2009 (insurers applied 3648 at the time).
    {2005, 28980, 5808, 345},
    {2006, 29400, 5808, 345},
    {2007, 29400, 5808, 345}, // the rate rose to 347 in July
    {2008, 29820, 5808, 347}, // the rate rose to 351 in July
    {2009, 30240, 6024, 351}, // the rate rose to 359 in July
    {2010, 30660, 7008, 359},
    {2011, 30660, 7008, 364},
    {2012, 31500, 7008, 374}, // insurers
    {2013, 32340, 7008, 382}, // insurers
    {2014, 33180, 7008, 391}, // insurers
    {2015, 34020, 7152, 399}, // K raised from 7008 retroactively in July
    {2016, 34860, 7248, 404},
    {2017, 35700, 7356, 409}, // law: K = 4716 + 2640
    {2018, 36540, 7428, 416}, // insurers
    {2019, 37380, 7620, 424}, // insurers
    {2020, 38220, 7812, 432}, // insurers
    {2021, 39480, 8388, 446}, // insurers
    {2022, 39480, 8548, 449}, // insurers
    {2023, 40740, 8952, 502}, // insurers
    // law after the retroactive raise of the Kinderfreibetrag to 3306 a parent (insurers' tables
    // still show 9312).
    {2024, 42420, 9540, 563},
    {2025, 44940, 9600, 563}, // law: K = 2 × (3336 + 1464)
    // law: K = 2 × (3414 + 1464); the Bezugsgröße as chambers of commerce state it
    {2026, 47460, 9756, 563},
};

constexpr qint32 PartnerSharePercent = 15;

constexpr bool wellFormed() {
    for (std::size_t row = 0; row < std::size(Rows); ++row) {
        if (Rows[row].referenceValue * PartnerSharePercent % 100 != 0 ||
            (row > 0 && (Rows[row].year != Rows[row - 1].year + 1 || !Rows[row].standardRate))) {
            return false;
        }
    }
    return true;
}
static_assert(wellFormed(), "one row a year, whole euros for the partner, a standard rate "
                            "after the first year");

constexpr auto Years = [] {
    std::array<BurdenYear, std::size(Rows)> years;
    for (std::size_t row = 0; row < years.size(); ++row) {
        const Row& source = Rows[row];
        years[row] = {source.year, row == 0 ? Rule::Of2004 : Rule::From2005,
                      source.referenceValue * PartnerSharePercent / 100, source.childAllowance,
                      source.standardRate};
    }
    return years;
}();

} // namespace

namespace BurdenYears {

std::span<const BurdenYear> all() {
    return Years;
}

const BurdenYear& first() {
    return Years.front();
}

const BurdenYear& last() {
    return Years.back();
}

const BurdenYear* find(int year) {
    // Compared before subtracting: a file may name any year an int holds.
    if (year < first().year || year > last().year) {
        return nullptr;
    }
    return &Years[std::size_t(year - first().year)];
}

BurdenYear missing(int year) {
    BurdenYear figures;
    figures.year = year;
    figures.source = BurdenYear::Source::Missing;
    return figures;
}

QString yearText(const BurdenYear& figures) {
    const QString year = QString::number(figures.year);
    return figures.source == BurdenYear::Source::Own ? year + QStringLiteral(" (eigene Werte)")
                                                     : year;
}

QString choiceText(const BurdenYear& figures) {
    return figures.hasFigures() ? yearText(figures)
                                : QStringLiteral("%1 – Werte fehlen").arg(figures.year);
}

QString missingText(int year) {
    return QStringLiteral("Für %1 sind in diesem Programm noch keine Werte hinterlegt.").arg(year);
}

QString whereToAddText(int year) {
    return QStringLiteral("Tragen Sie die Werte, die Ihre Krankenkasse für %1 nennt, unter „Höhe "
                          "der Zuzahlung berechnen“ bei „Regeln des Jahres:“ ein.")
        .arg(year);
}

QString figuresText(const BurdenYear& figures, QChar decimalSeparator) {
    const QString partner = MoneyText::ofEuros(figures.partnerAllowance, decimalSeparator);
    const QString child = MoneyText::ofEuros(figures.childAllowance, decimalSeparator);
    if (figures.rule == BurdenYear::Rule::Of2004) {
        return QStringLiteral("erster Angehöriger %1, jeder weitere %2, Regelbedarf je nach Land")
            .arg(partner, child);
    }
    return QStringLiteral("Ehepartner %1, je Kind %2, Regelbedarf %3")
        .arg(partner, child,
             MoneyText::ofEuros(figures.standardRate.value_or(0), decimalSeparator));
}

QString describe(const BurdenYear& figures, QChar decimalSeparator) {
    if (!figures.hasFigures()) {
        return missingText(figures.year);
    }
    return yearText(figures) + QStringLiteral(": ") + figuresText(figures, decimalSeparator);
}

QString supersededText(const BurdenYear& own, QChar decimalSeparator) {
    return QStringLiteral("Für %1 kennt dieses Programm jetzt die Werte und rechnet mit ihnen: %2. "
                          "Ihre eigenen Werte waren: %3.")
        .arg(QString::number(own.year), figuresText(*find(own.year), decimalSeparator),
             figuresText(own, decimalSeparator));
}

} // namespace BurdenYears
