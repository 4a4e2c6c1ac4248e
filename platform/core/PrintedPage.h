#pragma once

#include <QList>
#include <QPoint>
#include <QString>

#include <functional>

// A page of a printout as its layout gives it, in tenths of a millimetre from the printable
// area's top-left corner, y downward: texts in the printer's default face, and lines. Font heights
// are character-cell heights, internal leading included.
namespace PrintedPage {

struct Text {
    QPoint topLeft;
    int height = 0;
    QString text;
    bool bold = false;

    friend bool operator==(const Text&, const Text&) = default;
};

struct Line {
    QPoint from;
    QPoint to;
    int penWidth = 0;

    friend bool operator==(const Line&, const Line&) = default;
};

struct Page {
    QList<Text> texts;
    QList<Line> lines;
};

// The width of a text in a font of the given cell height, both in tenths of a millimetre.
using TextWidth = std::function<int(const QString& text, int height, bool bold)>;

} // namespace PrintedPage
