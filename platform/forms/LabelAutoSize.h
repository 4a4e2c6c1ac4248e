#pragma once

class QLabel;

// A label that sizes itself to its text, like a label with auto-size on: after every change of
// text or font it takes its size hint, a right-aligned label keeping its right edge, any other
// its left edge. A word-wrapped label keeps its width, widened only where a single word would
// not fit, and takes the height its text needs.
namespace LabelAutoSize {

void enable(QLabel* label);
// Sizes the label to its text now.
void fit(QLabel* label);

} // namespace LabelAutoSize
