#pragma once

#include "platform/core/PrinterMetrics.h"

#include <QtGlobal>

// A rectangle on the printed page in printer pixels from the printable area's top-left corner.
struct PageRect {
    qint32 left = 0;
    qint32 top = 0;
    qint32 right = 0;
    qint32 bottom = 0;

    // An empty rectangle stands for the whole printable area.
    bool isEmpty() const { return right <= left || bottom <= top; }

    friend bool operator==(const PageRect&, const PageRect&) = default;
};

// The rectangle that keeps the given margins, in millimetres, from the sheet's edges. The right
// and bottom edges are reckoned from the printable size plus the left and top offsets, so they
// keep their margin from the edges only where the unprintable strips are equal on opposite
// sides. Millimetres round half to even; sums wrap in 32 bits.
PageRect MarginsToPageRect(const PrinterMetrics& printer, double left, double top, double right,
                           double bottom);

// The rectangle in twentieths of a point (1440 per inch), truncated.
PageRect pageRectInTwips(const PageRect& rect, int dpiX, int dpiY);
