#pragma once

#include "controls/StringGrid.h"

#include <QPainter>
#include <QPalette>
#include <QRect>
#include <QString>

// How the ledger draws a cell over the grid's own drawing: the fill by the cell's state and row,
// the text 2 px in from the top-left corner, and in the number and fee columns the text once more
// at the right, cut at the cell's edges, so that a fee too long for its column shows its end.
namespace LedgerCellDrawing {

// Where a cell's text stands: below the top and after the left edge, and before the right edge.
inline constexpr int TextOffset = 2;
inline constexpr int RightTextMargin = 3;

// The selection in the desktop colour, the fixed cells in button face, the odd data rows in the
// tooltip background, the others white; the header row keeps the grid's own fill.
void draw(QPainter& canvas, const QRect& rect, const QString& text, int row,
          StringGrid::DrawStates state, bool rightAligned, const QPalette& palette);

// The text right-aligned on the fill it covers the cell with, clipped to the cell: the one
// alignment the ledger's cells ask for.
void DrawCellAligned(QPainter& canvas, const QRect& rect, const QString& text);

} // namespace LedgerCellDrawing
