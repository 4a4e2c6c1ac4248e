/*
 * Turns rich text into the blocks and fragments of a QTextDocument. The filling empties the
 * document, then walks the paragraphs in order with one cursor, so each run lands at the end of
 * the block opened for its paragraph. Font sizes stay in points, while paragraph spacing is
 * converted to pixels by the screen resolution found at that moment.
 */
#include "infotexts/RichTextDocument.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>

namespace {

QTextCharFormat charFormatOf(const RichTextCharFormat& format) {
    QTextCharFormat result;
    if (!format.family.isEmpty()) {
        result.setFontFamilies({format.family});
    }
    // Dividing by 2.0 keeps half sizes: 21 becomes 10.5 points.
    result.setFontPointSize(format.halfPoints / 2.0);
    result.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
    result.setFontItalic(format.italic);
    result.setFontUnderline(format.underline);
    if (format.colour) {
        result.setForeground(QColor(format.colour->red, format.colour->green, format.colour->blue));
    }
    return result;
}

QTextBlockFormat blockFormatOf(const RichTextParagraph& paragraph) {
    // Twenty twips make a point: at 96 dpi, 240 twips are 12 points and so 16 pixels.
    const auto pixels = [](int twips) { return twips / 20.0 * RichTextDocument::pixelsPerPoint(); };
    QTextBlockFormat result;
    result.setTopMargin(pixels(paragraph.spaceBeforeTwips));
    result.setBottomMargin(pixels(paragraph.spaceAfterTwips));
    if (paragraph.keepWithNext) {
        result.setProperty(RichTextDocument::KeepWithNext, true);
    }
    return result;
}

} // namespace

namespace RichTextDocument {

void fill(QTextDocument& document, const RichText& text) {
    document.setUndoRedoEnabled(false);
    document.clear();
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    bool first = true;
    for (const RichTextParagraph& paragraph : text.paragraphs) {
        const QTextBlockFormat block = blockFormatOf(paragraph);
        const QTextCharFormat mark = charFormatOf(paragraph.markFormat);
        // A cleared document still holds one empty block. The first paragraph formats that one,
        // since inserting a block here would leave a blank line at the top.
        if (first) {
            cursor.setBlockFormat(block);
            cursor.setBlockCharFormat(mark);
            first = false;
        } else {
            cursor.insertBlock(block, mark);
        }
        for (const RichTextRun& run : paragraph.runs) {
            cursor.insertText(run.text, charFormatOf(run.format));
        }
    }
    cursor.endEditBlock();
}

// As Qt resolves the screen's resolution for the layout of a document.
qreal pixelsPerPoint() {
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi)) {
        return 96 / 72.0;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    return (screen ? qRound(screen->logicalDotsPerInchY()) : 100) / 72.0;
}

} // namespace RichTextDocument
