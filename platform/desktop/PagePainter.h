#pragma once

#include "platform/core/PrintedPage.h"
#include "platform/core/PrinterMetrics.h"

#include <QFont>

#include <map>
#include <memory>

class PrinterFont;
class QPaintDevice;
class QPainter;

// Draws laid-out pages on a printer, and measures texts for the layout in the very fonts it
// draws them in: the default face at the character-cell heights the pages ask for. A text is
// measured once and shaped once however often it comes (PrinterFont), and its glyphs go to the
// printer where QPainter::drawText would put them.
class PagePainter {
public:
    PagePainter(QPaintDevice& device, const PrinterMetrics& metrics);
    ~PagePainter();
    PagePainter(const PagePainter&) = delete;
    PagePainter& operator=(const PagePainter&) = delete;

    int width(const QString& text, int height, bool bold);
    // width() for a layout, valid while this painter lives.
    PrintedPage::TextWidth textWidth();
    void draw(QPainter& painter, const PrintedPage::Page& page);

private:
    PrinterFont& of(int height, bool bold);
    qreal cellHeight(QFont& font, int pixelSize) const;
    QFont fitted(int height, bool bold) const;

    QPaintDevice& m_device;
    PrinterMetrics m_metrics;
    std::map<std::pair<int, bool>, std::unique_ptr<PrinterFont>> m_fonts;
};
