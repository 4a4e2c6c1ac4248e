#include "infotexts/DocumentPrinter.h"

#include "infotexts/RichTextDocument.h"
#include "platform/core/PrinterUnits.h"
#include "platform/desktop/PrintJob.h"
#include "platform/desktop/PrinterCaps.h"

#include <QAbstractTextDocumentLayout>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <memory>

namespace {

// The rectangle in printer pixels as the view takes it: through twips, truncated. An empty one
// stands for the whole printable area.
QRectF areaOf(const PageRect& rect, const PrinterMetrics& printer) {
    const PageRect twips = pageRectInTwips(rect, printer.dpiX, printer.dpiY);
    if (twips.isEmpty()) {
        return QRectF(0, 0, printer.printableWidth, printer.printableHeight);
    }
    const auto x = [&printer](qint32 value) {
        return PrinterUnits::toPixels(value, PrinterUnits::TwipsPerInch, printer.dpiX);
    };
    const auto y = [&printer](qint32 value) {
        return PrinterUnits::toPixels(value, PrinterUnits::TwipsPerInch, printer.dpiY);
    };
    return QRectF(QPointF(x(twips.left), y(twips.top)), QPointF(x(twips.right), y(twips.bottom)));
}

// Lines never straddle a page, so a line's middle tells its page.
int pageOf(const QTextBlock& block, int line, qreal pageHeight) {
    const QTextLayout* layout = block.layout();
    const QTextLine text = layout->lineAt(line);
    return int((layout->position().y() + text.y() + text.height() / 2) / pageHeight);
}

bool holdsText(const QTextBlock& block) {
    return block.isValid() && !block.text().trimmed().isEmpty();
}

// A paragraph bold or coloured throughout that opens text: a heading.
bool isHeading(const QTextBlock& block) {
    if (!holdsText(block) || !holdsText(block.next())) {
        return false;
    }
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
        const QTextCharFormat format = fragment.fragment().charFormat();
        const bool emphasised =
            format.fontWeight() >= QFont::Bold || format.hasProperty(QTextFormat::ForegroundBrush);
        if (!emphasised && !fragment.fragment().text().trimmed().isEmpty()) {
            return false;
        }
    }
    return true;
}

// Marked paragraphs stay with the next one, and so do headings, which the document need not mark.
bool keepsWithNext(const QTextBlock& block) {
    return block.blockFormat().boolProperty(RichTextDocument::KeepWithNext) || isHeading(block);
}

void breakBefore(QTextDocument& pages, const QTextBlock& block) {
    QTextBlockFormat format = block.blockFormat();
    format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
    QTextCursor(block).setBlockFormat(format);
    // After a change of format Qt lays out the paragraphs that follow only in part, leaving the
    // later ones without lines; the page size set again lays out the whole document afresh.
    pages.setPageSize(pages.pageSize());
}

// Where a paragraph to keep with the next one ends on another page than the next begins, or a
// heading starts on another, since a heading moves whole, the chain of such paragraphs moves to
// the next page, unless it is longer than a page.
void keepWithNext(QTextDocument& pages, qreal pageHeight) {
    QAbstractTextDocumentLayout* layout = pages.documentLayout();
    for (QTextBlock block = pages.begin(); block.isValid(); block = block.next()) {
        const QTextBlock next = block.next();
        if (!keepsWithNext(block) || !next.isValid()) {
            continue;
        }
        layout->blockBoundingRect(next); // lays the document out down to there
        const int lines = block.layout()->lineCount();
        const int line = isHeading(block) ? 0 : lines - 1;
        if (lines == 0 || next.layout()->lineCount() == 0 ||
            pageOf(block, line, pageHeight) == pageOf(next, 0, pageHeight)) {
            continue;
        }
        QTextBlock start = block;
        while (start.previous().isValid() && keepsWithNext(start.previous())) {
            start = start.previous();
        }
        const QTextLine last = next.layout()->lineAt(0);
        const qreal bottom = next.layout()->position().y() + last.y() + last.height();
        const qreal top = start.layout()->position().y() + start.layout()->lineAt(0).y();
        if (bottom - top <= pageHeight) {
            breakBefore(pages, start);
        }
    }
}

// A copy laid out on the printer, at its resolution (Qt scales the spacing to it), with no
// margin of its own inside the rectangle.
std::unique_ptr<QTextDocument> laidOut(const QTextDocument& document, QPrinter& printer,
                                       const QSizeF& pageSize) {
    std::unique_ptr<QTextDocument> pages(document.clone());
    pages->documentLayout()->setPaintDevice(&printer);
    pages->setDocumentMargin(0);
    pages->setPageSize(pageSize);
    keepWithNext(*pages, pageSize.height());
    return pages;
}

// The pages that hold lines, in order, so that no empty page is printed even where lines are
// higher than the rectangle; a document without text prints one empty page.
QList<int> pagesWithText(const QTextDocument& pages, qreal pageHeight) {
    QList<int> numbers;
    for (QTextBlock block = pages.begin(); block.isValid(); block = block.next()) {
        for (int line = 0; line < block.layout()->lineCount(); ++line) {
            const int page = pageOf(block, line, pageHeight);
            if (numbers.isEmpty() || numbers.last() < page) {
                numbers.append(page);
            }
        }
    }
    return numbers.isEmpty() ? QList<int>{0} : numbers;
}

// Line by line, since a block drawn whole would also draw its lines of the pages before and
// after into the margins.
void drawPage(QPainter& painter, const QTextDocument& pages, int page, const QRectF& area) {
    const QPointF origin(area.left(), area.top() - page * area.height());
    for (QTextBlock block = pages.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int line = 0; line < layout->lineCount(); ++line) {
            if (pageOf(block, line, area.height()) == page) {
                layout->lineAt(line).draw(&painter, origin + layout->position());
            }
        }
    }
}

} // namespace

namespace DocumentPrinter {

void print(const QTextDocument& document, QPrinter& printer, const PageRect& rect,
           const QString& title, QWidget* window) {
    const QRectF area = areaOf(rect, PrinterCaps::of(printer));
    const std::unique_ptr<QTextDocument> pages = laidOut(document, printer, area.size());
    pages->documentLayout()->documentSize(); // the whole layout, before the job starts
    const QList<int> numbers = pagesWithText(*pages, area.height());

    PrintJob job(printer, title, window);
    job.painter().setPen(Qt::black);
    for (qsizetype index = 0; index < numbers.size(); ++index) {
        job.beginPage(int(index) + 1, int(numbers.size()));
        drawPage(job.painter(), *pages, numbers.at(index), area);
    }
    job.finish();
}

} // namespace DocumentPrinter
