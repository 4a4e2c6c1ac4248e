#include "platform/forms/PixelFonts.h"

#include <QFontInfo>
#include <QVariant>
#include <QWidget>

namespace {

// The free faces that stand in for the Windows dialog faces run about six per cent wider than the
// faces the fixed layouts were drawn for; narrowed by that much, no label runs into its field.
constexpr int SubstituteStretch = 94;

void applyTo(QWidget* control) {
    const QVariant pixels = control->property("pixelSize");
    if (!pixels.isValid()) {
        return;
    }
    QFont font = control->font();
    font.setPixelSize(pixels.toInt());
    if (QFontInfo(font).family() != font.family()) {
        font.setStretch(SubstituteStretch);
    }
    control->setFont(font);
}

} // namespace

namespace PixelFonts {

void applyFormProperties(QWidget* form) {
    applyTo(form);
    // Creation order: a parent's font is settled before its children resolve theirs against it.
    for (QWidget* control : form->findChildren<QWidget*>()) {
        applyTo(control);
    }
}

} // namespace PixelFonts
