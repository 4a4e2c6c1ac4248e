#include "platform/desktop/PagePainter.h"

#include "platform/core/PrinterUnits.h"
#include "platform/desktop/PrinterFont.h"

#include <QFontMetricsF>
#include <QPainter>

PagePainter::PagePainter(QPaintDevice& device, const PrinterMetrics& metrics)
    : m_device(device)
    , m_metrics(metrics) {}

PagePainter::~PagePainter() = default;

int PagePainter::width(const QString& text, int height, bool bold) {
    return of(height, bold).width(text);
}

PrintedPage::TextWidth PagePainter::textWidth() {
    return [this](const QString& text, int height, bool bold) { return width(text, height, bold); };
}

void PagePainter::draw(QPainter& painter, const PrintedPage::Page& page) {
    using PrinterUnits::TenthsOfMillimetrePerInch;
    painter.setTransform(QTransform::fromScale(
        PrinterUnits::toPixels(1, TenthsOfMillimetrePerInch, m_metrics.dpiX),
        PrinterUnits::toPixels(1, TenthsOfMillimetrePerInch, m_metrics.dpiY)));
    for (const PrintedPage::Line& line : page.lines) {
        painter.setPen(QPen(Qt::black, line.penWidth));
        painter.drawLine(line.from, line.to);
    }
    painter.setPen(Qt::black);
    // Text by text: a PDF file places the first glyph of each run exactly and the others relative
    // to the one before, so glyphs of several texts in one run would drift by its rounding.
    for (const PrintedPage::Text& text : page.texts) {
        PrinterFont& font = of(text.height, text.bold);
        const QPointF baseline = QPointF(text.topLeft) + QPointF(0, font.ascent());
        const PrinterFont::Glyphs* glyphs = font.glyphs(text.text);
        if (!glyphs) {
            painter.setFont(font.font());
            painter.drawText(baseline, text.text);
            continue;
        }
        for (const QGlyphRun& run : glyphs->runs) {
            painter.drawGlyphRun(baseline - glyphs->baseline, run);
        }
    }
}

// A pixel size keeps to the painter's units, where a point size would be resolved at the
// printer's resolution before the mapping scales it once more.
PrinterFont& PagePainter::of(int height, bool bold) {
    auto found = m_fonts.find({height, bold});
    if (found == m_fonts.end()) {
        found = m_fonts
                    .emplace(std::pair(height, bold),
                             std::make_unique<PrinterFont>(fitted(height, bold), m_device))
                    .first;
    }
    return *found->second;
}

qreal PagePainter::cellHeight(QFont& font, int pixelSize) const {
    font.setPixelSize(pixelSize);
    return QFontMetricsF(font, &m_device).height();
}

// The pixel size whose character cell, internal leading included, comes nearest the height; the
// cell runs higher than the pixel size, which is the em.
QFont PagePainter::fitted(int height, bool bold) const {
    QFont font;
    font.setBold(bold);
    // The smallest size whose cell reaches the height, or else the largest tried.
    int low = 1;
    int high = qMax(1, height);
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (cellHeight(font, middle) < height) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    const bool belowIsNearer =
        low > 1 && height - cellHeight(font, low - 1) < cellHeight(font, low) - height;
    font.setPixelSize(belowIsNearer ? low - 1 : low);
    return font;
}
