#pragma once

class QLabel;
class QSize;
class QWidget;

// A label that sizes itself to its text, like a label with auto-size on: after every change of
// text or font it takes the size its text needs, a right-aligned label keeping its right edge, any
// other its left edge. A word-wrapped label keeps its designed width, widened only where a single
// word would not fit, and takes the height its text needs. Its anchors place it (Anchoring).
namespace LabelAutoSize {

void enable(QLabel* label);
// Enables every label of the form that carries the property "autoSize".
void applyFormProperties(QWidget* form);
// The size the label's text needs, for a label designed at that size.
QSize fitted(const QLabel* label, const QSize& design);

} // namespace LabelAutoSize
