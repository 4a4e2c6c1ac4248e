#include "platform/forms/PixelFonts.h"

#include "platform/forms/FontSubstitutes.h"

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
    // Named by the face that shows it, so that Qt finds that face at once.
    const QString shown = FontSubstitutes::face(font.family());
    if (shown != font.family()) {
        font.setFamily(shown);
        font.setStretch(SubstituteStretch);
    }
    control->setFont(font);
}

} // namespace PixelFonts
