#include "platform/desktop/PagePainter.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr double TenthsOfMillimetrePerInch = 254;

} // namespace

PagePainter::PagePainter(QPaintDevice& device, const PrinterMetrics& metrics)
    : m_device(device)
    , m_metrics(metrics) {}

int PagePainter::width(const QString& text, int height, bool bold) {
    return QFontMetrics(of(height, bold).font, &m_device).horizontalAdvance(text);
}

PrintedPage::TextWidth PagePainter::textWidth() {
    return [this](const QString& text, int height, bool bold) { return width(text, height, bold); };
}

void PagePainter::draw(QPainter& painter, const PrintedPage::Page& page) {
    painter.setTransform(QTransform::fromScale(m_metrics.dpiX / TenthsOfMillimetrePerInch,
                                               m_metrics.dpiY / TenthsOfMillimetrePerInch));
    for (const PrintedPage::Line& line : page.lines) {
        painter.setPen(QPen(Qt::black, line.penWidth));
        painter.drawLine(line.from, line.to);
    }
    for (const PrintedPage::Text& text : page.texts) {
        const CellFont& font = of(text.height, text.bold);
        painter.setFont(font.font);
        painter.drawText(QPointF(text.topLeft) + QPointF(0, font.metrics.ascent()), text.text);
    }
}

// A pixel size keeps to the painter's units, where a point size would be resolved at the
// printer's resolution before the mapping scales it once more.
const PagePainter::CellFont& PagePainter::of(int height, bool bold) {
    auto found = m_fonts.find({height, bold});
    if (found == m_fonts.end()) {
        const QFont font = fitted(height, bold);
        found =
            m_fonts.emplace(std::pair(height, bold), CellFont{font, QFontMetricsF(font, &m_device)})
                .first;
    }
    return found->second;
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
