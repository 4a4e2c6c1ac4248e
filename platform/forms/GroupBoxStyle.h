#pragma once

#include <QProxyStyle>

// Group boxes as the dialogs' coordinates expect them: the frame line runs through the middle of
// the caption, which stands 8 px in from the left edge and breaks the line, and the contents start
// below the caption. Qt's own styles put the caption above the frame, so the frame's top line
// would run through the controls of a box's first row.
class GroupBoxStyle : public QProxyStyle {
    Q_OBJECT

public:
    static constexpr int CaptionIndent = 8;

    using QProxyStyle::QProxyStyle;

    // Draws every group box among the form's children this way.
    static void applyTo(QWidget* form);

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;

private:
    static bool ownsGroupBox(ComplexControl control, const QStyleOptionComplex* option);
};
