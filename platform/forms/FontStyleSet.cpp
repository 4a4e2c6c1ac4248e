/*
 * Translates between a font's style flags and the stored byte: bold and underlined is 1 + 4 = 5.
 */
#include "platform/forms/FontStyleSet.h"

namespace FontStyleSet {

quint8 of(const QFont& font) {
    return quint8((font.bold() ? Bold : 0) | (font.italic() ? Italic : 0) |
                  (font.underline() ? Underline : 0) | (font.strikeOut() ? StrikeOut : 0));
}

QFont applied(QFont font, quint8 styles) {
    // Sets bold or normal weight; weights between are lost.
    font.setBold(styles & Bold);
    font.setItalic(styles & Italic);
    font.setUnderline(styles & Underline);
    font.setStrikeOut(styles & StrikeOut);
    return font;
}

} // namespace FontStyleSet
