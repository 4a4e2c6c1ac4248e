/*
 * Draws group boxes itself and leaves other controls to the base style. applyTo() gives the boxes
 * of a form one shared style object; drawComplexControl() then paints a box and subControlRect()
 * places its parts, and both first ask ownsGroupBox() whether the box is theirs. Painting takes
 * its rectangles from subControlRect(), so the gap in the frame line and the caption stay in step.
 */
#include "platform/forms/GroupBoxStyle.h"

#include <QApplication>
#include <QGroupBox>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>

namespace {

constexpr int FrameLine = 1;

int captionHeight(const QStyleOptionGroupBox& box) {
    return box.text.isEmpty() ? 0 : box.fontMetrics.height();
}

// One for the program, on top of the application's style, so the rest of a box looks as usual.
GroupBoxStyle* sharedStyle() {
    // setStyle() takes no ownership, so the application object owns the style; the QPointer turns
    // null when it goes.
    static QPointer<GroupBoxStyle> style;
    if (!style) {
        // Made by name, the proxy gets a base style of its own; handed the application's style
        // object, it would take ownership of it.
        style = new GroupBoxStyle(QApplication::style()->name());
        style->setParent(qApp);
    }
    return style;
}

} // namespace

void GroupBoxStyle::applyTo(QWidget* form) {
    for (QGroupBox* box : form->findChildren<QGroupBox*>()) {
        box->setStyle(sharedStyle());
    }
}

// A checkable box keeps the base style's look: its check box needs the base style's measures.
bool GroupBoxStyle::ownsGroupBox(ComplexControl control, const QStyleOptionComplex* option) {
    return control == CC_GroupBox && qstyleoption_cast<const QStyleOptionGroupBox*>(option) &&
           !(option->subControls & SC_GroupBoxCheckBox);
}

QRect GroupBoxStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                    SubControl part, const QWidget* widget) const {
    if (!ownsGroupBox(control, option)) {
        return QProxyStyle::subControlRect(control, option, part, widget);
    }
    const auto& box = *qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    const int caption = captionHeight(box);
    switch (part) {
    case SC_GroupBoxFrame:
        // A caption 13 px high moves the frame down by 13 / 2 = 6 px; without a caption it stays
        // at the top.
        return box.rect.adjusted(0, caption / 2, 0, 0);
    case SC_GroupBoxLabel: {
        if (box.text.isEmpty()) {
            return {};
        }
        // A box 377 px wide leaves 377 - 2 * 8 = 361 px for the caption.
        const int room = qMax(0, box.rect.width() - 2 * CaptionIndent);
        const int width = qMin(room, box.fontMetrics.horizontalAdvance(box.text));
        return {box.rect.left() + CaptionIndent, box.rect.top(), width, caption};
    }
    case SC_GroupBoxContents:
        return box.rect.adjusted(FrameLine, qMax(caption, FrameLine), -FrameLine, -FrameLine);
    default:
        return QProxyStyle::subControlRect(control, option, part, widget);
    }
}

void GroupBoxStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                       QPainter* painter, const QWidget* widget) const {
    if (!ownsGroupBox(control, option)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const auto& box = *qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    const QRect caption = subControlRect(control, option, SC_GroupBoxLabel, widget);
    if (box.subControls & SC_GroupBoxFrame) {
        painter->save();
        // The caption's rectangle is clipped out, so the line breaks there without anything being
        // painted over.
        painter->setClipRegion(QRegion(box.rect) - caption);
        painter->setPen(box.palette.color(QPalette::Mid));
        painter->setBrush(Qt::NoBrush);
        const QRect frame = subControlRect(control, option, SC_GroupBoxFrame, widget);
        // A one-pixel pen draws the right and bottom lines one pixel beyond the rectangle, hence
        // the smaller one.
        painter->drawRect(frame.adjusted(0, 0, -FrameLine, -FrameLine));
        painter->restore();
    }
    if ((box.subControls & SC_GroupBoxLabel) && !caption.isEmpty()) {
        int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
        if (!proxy()->styleHint(SH_UnderlineShortcut, option, widget)) {
            flags |= Qt::TextHideMnemonic;
        }
        proxy()->drawItemText(painter, caption, flags, box.palette, box.state & State_Enabled,
                              box.text, QPalette::WindowText);
    }
}
