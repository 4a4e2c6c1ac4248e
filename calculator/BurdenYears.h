#pragma once

#include <QChar>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <span>

// The figures of the law that a year's burden limit is computed from, one row a year. Next
// year's figures are one more row in BurdenYears.cpp.
struct BurdenYear {
    enum class Rule {
        // The first dependant, partner or child, counts partnerAllowance and each further one
        // childAllowance; the limit is whole euros rounded down and may be negative.
        Of2004,
        // partnerAllowance for a partner plus childAllowance per child; the limit is exact to the
        // cent and never below 0.
        From2005,
    };
    // Where the figures come from.
    enum class Source {
        Table,
        // Entered by the user, as the health insurer published them, for a year after the table.
        Own,
        // None at all: the year can be named, not calculated.
        Missing,
    };

    int year = 0;
    Rule rule = Rule::From2005;
    // Euros a year.
    qint32 partnerAllowance = 0;
    qint32 childAllowance = 0;
    // The monthly standard rate of level 1 on 1 January, in euros; none where it varied by Land.
    std::optional<qint32> standardRate;
    Source source = Source::Table;

    bool hasFigures() const { return source != Source::Missing; }

    friend bool operator==(const BurdenYear&, const BurdenYear&) = default;
};

namespace BurdenYears {

// The last year a file may name: four digits.
inline constexpr int LastNamedYear = 9999;

// Every year of the table, oldest first, one row per year without a gap.
std::span<const BurdenYear> all();
// The year the program starts with where no other is chosen: its rule is the 2004 one.
const BurdenYear& first();
// The newest year of the table.
const BurdenYear& last();
// The row of the year; null for a year the table does not hold.
const BurdenYear* find(int year);
// A year after the table whose figures nobody has given.
BurdenYear missing(int year);

// The year as the program names it wherever its figures count: "2026", "2027 (eigene Werte)".
QString yearText(const BurdenYear& figures);
// The same in a choice of years, where a year without figures says so: "2027 – Werte fehlen".
QString choiceText(const BurdenYear& figures);
// "Für 2027 sind in diesem Programm noch keine Werte hinterlegt."
QString missingText(int year);
// Where the user adds them, for the dialogs other than the calculator.
QString whereToAddText(int year);

// The year's figures for the user, with digit grouping opposite to the decimal separator:
// "Ehepartner 7.119 €, je Kind 9.756 €, Regelbedarf 563 €".
QString figuresText(const BurdenYear& figures, QChar decimalSeparator);
// The same after the year: "2026: Ehepartner 7.119 €, …"; for a year without figures its
// missingText.
QString describe(const BurdenYear& figures, QChar decimalSeparator);
// For the user's figures of a year the table now holds with others: "Für 2027 kennt dieses
// Programm jetzt die Werte und rechnet mit ihnen: …. Ihre eigenen Werte waren: …."
QString supersededText(const BurdenYear& own, QChar decimalSeparator);

} // namespace BurdenYears
