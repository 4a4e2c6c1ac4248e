#pragma once

#include <QColor>
#include <QPalette>

// The program's 32-bit colour values: red in the low byte, green in the second, blue in the third;
// a value with the top bit set names a system colour by its index, resolved when painting.
namespace ColorValue {

constexpr quint32 SystemBit = 0x80000000u;
constexpr quint32 Desktop = SystemBit | 1;
constexpr quint32 ActiveCaptionText = SystemBit | 9;
constexpr quint32 Highlight = SystemBit | 13;
constexpr quint32 HighlightText = SystemBit | 14;
constexpr quint32 ButtonFace = SystemBit | 15;
constexpr quint32 InfoBackground = SystemBit | 24;

constexpr quint32 White = 0x00FFFFFFu;

// System colours come from the palette where Qt has the role, else from the classic defaults.
QColor resolve(quint32 value, const QPalette& palette);
QColor resolve(quint32 value);

} // namespace ColorValue
