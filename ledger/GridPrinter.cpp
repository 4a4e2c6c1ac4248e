#include "ledger/GridPrinter.h"

#include "controls/StringGrid.h"
#include "ledger/GridPrintLayout.h"
#include "platform/core/Seam.h"
#include "platform/desktop/PrintJob.h"
#include "platform/desktop/PrinterCaps.h"
#include "platform/desktop/Printers.h"

#include <QFontMetrics>
#include <QPrinter>

#include <map>

namespace {

constexpr double TenthsOfMillimetrePerInch = 254;

// The default face at a character-cell height, and its metrics, in the painter's units.
struct CellFont {
    QFont font;
    QFontMetricsF metrics;
};

// The fonts of the cell heights the printout asks for. A pixel size keeps to the painter's
// units, where a point size would be resolved at the printer's resolution before the mapping
// scales it once more.
class CellFonts {
public:
    explicit CellFonts(QPaintDevice& device)
        : m_device(device) {}

    const CellFont& of(int height) {
        auto found = m_fonts.find(height);
        if (found == m_fonts.end()) {
            const QFont font = fitted(height);
            found = m_fonts.emplace(height, CellFont{font, QFontMetricsF(font, &m_device)}).first;
        }
        return found->second;
    }

    int width(const QString& text, int height) {
        return QFontMetrics(of(height).font, &m_device).horizontalAdvance(text);
    }

private:
    qreal cellHeight(QFont& font, int pixelSize) const {
        font.setPixelSize(pixelSize);
        return QFontMetricsF(font, &m_device).height();
    }

    // The pixel size whose character cell, internal leading included, comes nearest the height;
    // the cell runs higher than the pixel size, which is the em.
    QFont fitted(int height) const {
        QFont font;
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

    QPaintDevice& m_device;
    std::map<int, CellFont> m_fonts;
};

void drawPage(QPainter& painter, const PrinterMetrics& printer, const GridPrintLayout::Page& page,
              CellFonts& fonts) {
    painter.setTransform(QTransform::fromScale(printer.dpiX / TenthsOfMillimetrePerInch,
                                               printer.dpiY / TenthsOfMillimetrePerInch));
    for (const GridPrintLayout::Line& line : page.lines) {
        painter.setPen(QPen(Qt::black, line.penWidth));
        painter.drawLine(line.from, line.to);
    }
    for (const GridPrintLayout::Text& text : page.texts) {
        const CellFont& font = fonts.of(text.height);
        painter.setFont(font.font);
        painter.drawText(QPointF(text.topLeft) + QPointF(0, font.metrics.ascent()), text.text);
    }
}

QList<int> columnWidths(const StringGrid& grid) {
    QList<int> widths;
    for (int column = 0; column < grid.columnCount(); ++column) {
        widths.append(grid.colWidth(column));
    }
    return widths;
}

} // namespace

void PrintGrid(const StringGrid& grid, const QString& title, QPageLayout::Orientation orientation) {
    QPrinter& printer = Seam<Printers>::get().current();
    PrintJob::requireUsable(printer);
    printer.setPageOrientation(orientation);
    // Known before the job starts, so that a sheet too short leaves none open.
    const PrinterMetrics metrics = PrinterCaps::of(printer);
    const GridPrintLayout::Sheet sheet = GridPrintLayout::sheetOf(metrics, grid.rowCount());
    const QList<int> widths = columnWidths(grid);
    CellFonts fonts(printer);
    const auto textWidth = [&fonts](const QString& text, int height) {
        return fonts.width(text, height);
    };

    PrintJob job(printer, title);
    for (int number = 1; number <= sheet.pageCount; ++number) {
        if (number > 1) {
            job.newPage();
        }
        drawPage(job.painter(), metrics,
                 GridPrintLayout::page(sheet, number, title, grid, widths, textWidth), fonts);
    }
    job.finish();
}
