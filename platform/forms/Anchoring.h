#pragma once

#include <QFlags>

class QWidget;

// Keeps a control's distances to the edges of its parent that it is anchored to when the parent
// resizes; anchored to both opposite edges, the control stretches. Controls are anchored by code
// or by the dynamic property "anchors" of a form file ("left,top,right,bottom", any of them).
namespace Anchoring {

enum class Edge { Left = 1, Top = 2, Right = 4, Bottom = 8 };
Q_DECLARE_FLAGS(Edges, Edge)

// Anchors the control at its present geometry and its parent's present size.
void anchor(QWidget* control, Edges edges);
// Anchors every descendant of the form that carries the "anchors" property.
void applyFormProperties(QWidget* form);

} // namespace Anchoring

Q_DECLARE_OPERATORS_FOR_FLAGS(Anchoring::Edges)
