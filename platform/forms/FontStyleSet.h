#pragma once

#include <QFont>

// A font style set as the program stores it: one bit each for bold, italic, underline and
// strike-out, in that order, held in one byte.
namespace FontStyleSet {

constexpr quint8 Bold = 1;
constexpr quint8 Italic = 2;
constexpr quint8 Underline = 4;
constexpr quint8 StrikeOut = 8;

quint8 of(const QFont& font);
// The font with its style set to the given one, everything else kept.
QFont applied(QFont font, quint8 styles);

} // namespace FontStyleSet
