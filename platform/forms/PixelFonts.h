#pragma once

class QWidget;

// The dialogs' fonts are sized in pixels, as their fixed layouts were drawn: a form file gives a
// control (or the form) the dynamic integer property "pixelSize", and this sets its font to that
// pixel size, keeping face and style; a Windows face that is not installed becomes the free face
// that stands in for it (FontSubstitutes::face), narrowed to the width the layouts were drawn for.
// Children without a font of their own inherit it. Call after setupUi.
namespace PixelFonts {

void applyFormProperties(QWidget* form);

// The one control's font, where it has the property; applying it again changes nothing.
void apply(QWidget* control);

} // namespace PixelFonts
