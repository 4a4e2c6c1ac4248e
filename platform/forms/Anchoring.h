#pragma once

#include <QFlags>

#include <functional>

class QSize;
class QWidget;

// Keeps a control's distances to the edges of its parent that it is anchored to when the parent
// resizes; anchored to both opposite edges, the control stretches. Controls are anchored by code
// or by the dynamic property "anchors" of a form file ("left,top,right,bottom", any of them); a
// control that is not anchored stays at its top-left position.
//
// The anchors are the one writer of a control's geometry. A control whose size follows its
// content (a label sized to its text) says so with fitContent: its design geometry takes the
// fitted size, and the anchors place it from there.
namespace Anchoring {

enum class Edge { Left = 1, Top = 2, Right = 4, Bottom = 8 };
Q_DECLARE_FLAGS(Edges, Edge)

// Anchors the control at its present geometry and its parent's present size.
void anchor(QWidget* control, Edges edges);
// Keeps the control's horizontal distance to the sibling beside it, as it stands now: the control
// moves with the sibling's nearer edge when the sibling's content resizes it, so that a caption
// before a growing amount moves aside rather than being overdrawn.
void keepGap(QWidget* control, QWidget* sibling);
// Anchors every descendant of the form that carries the "anchors" property, then keeps the gap of
// every one that names a sibling in "keepsGapTo". The gaps are taken as they stand, so controls
// sized to their content should be fitted first.
void applyFormProperties(QWidget* form);

// From now on the control takes the size that `fitted` gives for its design size, keeping its
// right edge where `keepRight` is set, else its left edge, and it takes it at once.
void fitContent(QWidget* control, std::function<QSize(const QSize& design)> fitted, bool keepRight);
// Fits the control again after its content changed.
void refit(QWidget* control);

// From now on the parent is never narrower than its children allow, nor than `floor`. At every
// width a child stays inside the parent, clear of the siblings it is clear of at the design width
// and inside those it lies in, and no narrower than its content needs (a word-wrapped label: its
// text within its height; any other: its minimum size). The minimum follows the children's
// content, so a caption moved aside by a growing amount widens it.
void keepMinimumWidth(QWidget* parent, int floor);

} // namespace Anchoring

Q_DECLARE_OPERATORS_FOR_FLAGS(Anchoring::Edges)
