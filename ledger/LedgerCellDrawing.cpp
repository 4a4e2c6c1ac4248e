/*
 * Paints one ledger cell: a fill chosen by state and row, then the text at the left, and for
 * right-aligned cells a second pass that covers the first. The canvas brush carries the fill from
 * draw to DrawCellAligned, so it must be set before that call.
 */
#include "ledger/LedgerCellDrawing.h"

#include "platform/forms/ColorValue.h"

namespace LedgerCellDrawing {

void draw(QPainter& canvas, const QRect& rect, const QString& text, int row,
          StringGrid::DrawStates state, bool rightAligned, const QPalette& palette) {
    quint32 fill = ColorValue::White;
    // The first match wins: a selected cell in row 3 gets Desktop, not InfoBackground.
    if (state.testFlag(StringGrid::DrawState::Selected)) {
        fill = ColorValue::Desktop;
    } else if (state.testFlag(StringGrid::DrawState::Fixed)) {
        fill = ColorValue::ButtonFace;
    } else if (row % 2 == 1) {
        fill = ColorValue::InfoBackground;
    }
    const QColor fillColour = ColorValue::resolve(fill, palette);
    canvas.setBrush(fillColour);
    if (row > 0) {
        canvas.fillRect(rect, fillColour);
    }
    canvas.save();
    canvas.setBackgroundMode(Qt::OpaqueMode);
    canvas.setBackground(fillColour);
    canvas.drawText(rect.left() + TextOffset,
                    rect.top() + TextOffset + canvas.fontMetrics().ascent(), text);
    canvas.restore();
    if (rightAligned) {
        DrawCellAligned(canvas, rect, text);
    }
}

void DrawCellAligned(QPainter& canvas, const QRect& rect, const QString& text) {
    // With left 100, width 60 and a text 40 wide this gives 117; a text 80 wide starts at 77, and
    // the clip cuts its beginning.
    const int left =
        rect.left() + rect.width() - canvas.fontMetrics().horizontalAdvance(text) - RightTextMargin;
    canvas.save();
    canvas.setClipRect(rect, Qt::IntersectClip);
    canvas.fillRect(rect, canvas.brush().color());
    canvas.drawText(left, rect.top() + TextOffset + canvas.fontMetrics().ascent(), text);
    canvas.restore();
}

} // namespace LedgerCellDrawing
