#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QString>
#include <QTextLayout>

class QPaintDevice;

// One face at one size on a printer, with the widths and the glyphs of the texts met lately, so
// that a text measured for the layout and then drawn, or met again and again, as dates and fees
// are, is measured once and shaped once. Widths are QFontMetrics', which is what a layout has
// always measured with; glyphs are placed where QPainter::drawText would place them. A text is
// shaped into glyphs when it comes to be drawn a second time: drawing it as a text once costs
// less than shaping it into glyphs and drawing those.
class PrinterFont {
public:
    PrinterFont(const QFont& font, QPaintDevice& device);

    const QFont& font() const { return m_font; }
    // From the top of the character cell down to the baseline, in the device's pixels.
    qreal ascent() const { return m_ascent; }

    // A text's glyphs, where the start of its baseline is.
    struct Glyphs {
        QList<QGlyphRun> runs;
        QPointF baseline;
    };

    int width(const QString& text);
    // The glyphs of a text about to be drawn; null where it is to be drawn as a text: the first
    // time, and for a text that QPainter::drawText lays out its own way (one with right-to-left
    // script or a line separator, which it keeps on one line). Valid until the next call.
    const Glyphs* glyphs(const QString& text);

private:
    struct Known {
        int width = -1;
        int drawn = 0;
        bool shaped = false;
        bool asText = false;
        Glyphs glyphs;
    };

    Known& known(const QString& text);
    void shape(const QString& text, Known& known);

    QFont m_font;
    QFontMetrics m_metrics;
    qreal m_ascent;
    QTextLayout m_layout;
    // The texts of late, the newest first; once the newest are full, they become the older, and
    // the older are dropped. A text found among the older moves to the newest.
    QHash<QString, Known> m_newest;
    QHash<QString, Known> m_older;
};
