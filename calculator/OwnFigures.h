#pragma once

#include "calculator/BurdenYears.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <array>

// The three figures a user enters for a year after the table, as the health insurer published
// them, and their check against the year before.
namespace OwnFigures {

enum class Figure { PartnerAllowance, ChildAllowance, StandardRate };
inline constexpr std::array<Figure, 3> All = {Figure::PartnerAllowance, Figure::ChildAllowance,
                                              Figure::StandardRate};
using Amounts = std::array<qint32, All.size()>;

// As insurers name it: "Freibetrag für den Ehepartner".
QString nameOf(Figure figure);
// Euros; 0 for a year without it.
qint32 amountOf(const BurdenYear& year, Figure figure);
// The year with the user's figures, in the order of All.
BurdenYear yearOf(int year, const Amounts& amounts);

// The figures that look mistyped against those of the year before: each one lower, or more
// than 20 % above, as a sentence ("Der Freibetrag je Kind (9.000 €) ist niedriger als 2026
// (9.756 €).").
QStringList doubts(const BurdenYear& entered, const BurdenYear& before, QChar separator);

} // namespace OwnFigures
