/*
 * Splits colour values by their top bit: with it set, the remaining bits are an index into the
 * palette or fixed colours, otherwise three bytes are unpacked.
 */
#include "platform/forms/ColorValue.h"

#include <QGuiApplication>

namespace {

QColor systemColor(quint32 index, const QPalette& palette) {
    switch (index) {
    case 1: // desktop: no palette role, the classic desktop blue
        return QColor(0x3A, 0x6E, 0xA5);
    case 9: // active caption text
        return QColor(Qt::white);
    case 13:
        return palette.color(QPalette::Active, QPalette::Highlight);
    case 14:
        return palette.color(QPalette::Active, QPalette::HighlightedText);
    case 15:
        return palette.color(QPalette::Active, QPalette::Button);
    case 24:
        return palette.color(QPalette::Active, QPalette::ToolTipBase);
    // An index not listed above gets the window colour.
    default:
        return palette.color(QPalette::Active, QPalette::Window);
    }
}

} // namespace

namespace ColorValue {

QColor resolve(quint32 value, const QPalette& palette) {
    if (value & SystemBit) {
        return systemColor(value & ~SystemBit, palette);
    }
    // Shifts bind tighter than the mask: 0x00A56E3A gives red 0x3A, green 0x6E, blue 0xA5. The top
    // byte is ignored.
    return QColor(int(value & 0xFF), int(value >> 8 & 0xFF), int(value >> 16 & 0xFF));
}

QColor resolve(quint32 value) {
    return resolve(value, QGuiApplication::palette());
}

} // namespace ColorValue
