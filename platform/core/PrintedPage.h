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

// Where a layout hands its pages, one at a time as it lays them out, so that a printout of any
// length holds a single page. What it throws ends the layout.
class PageSink {
public:
    virtual ~PageSink() = default;

    // Now and then while a layout that counts its pages before the first is handed over counts
    // them: it has come through `done` of `all` of what it lays out.
    virtual void counting(qint64 done, qint64 all) = 0;
    // The next page, its number counted from 1, of `count` pages.
    virtual void take(Page&& page, int number, int count) = 0;
};

} // namespace PrintedPage
