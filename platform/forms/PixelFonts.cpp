#include "platform/forms/PixelFonts.h"

#include <QFontInfo>
#include <QVariant>
#include <QWidget>

namespace {

// The free faces that stand in for the Windows dialog faces run about six per cent wider than the
// faces the fixed layouts were drawn for; narrowed by that much, no label runs into its field.
constexpr int SubstituteStretch = 94;

} // namespace

namespace PixelFonts {

void applyFormProperties(QWidget* form) {
    apply(form);
    // Creation order: a parent's font is settled before its children resolve theirs against it.
    for (QWidget* control : form->findChildren<QWidget*>()) {
        apply(control);
    }
}

void apply(QWidget* control) {
    const QVariant pixels = control->property("pixelSize");
    if (!pixels.isValid()) {
        return;
    }
    QFont font = control->font();
    font.setPixelSize(pixels.toInt());
    // The face that stands in is the same at any width, and asked for narrowed it is loaded as it
    // is shown: asked for at full width, it would be loaded once more only for the question.
    QFont narrowed = font;
    narrowed.setStretch(SubstituteStretch);
    if (QFontInfo(narrowed).family() != font.family()) {
        font = narrowed;
    }
    control->setFont(font);
}

} // namespace PixelFonts
