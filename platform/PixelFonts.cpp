#include "platform/PixelFonts.h"

#include <QVariant>
#include <QWidget>

namespace {

void applyTo(QWidget* control) {
    const QVariant pixels = control->property("pixelSize");
    if (!pixels.isValid()) {
        return;
    }
    QFont font = control->font();
    font.setPixelSize(pixels.toInt());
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
