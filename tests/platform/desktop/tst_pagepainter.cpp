/*
 * Draws one page three times into a PDF, reads the pages back as pictures and compares them, so
 * that even one pixel of difference between the first drawing and the later ones fails. Many of
 * the data rows are texts where characters and glyphs do not pair up simply, or where spacing is
 * easily lost.
 */
#include "platform/desktop/PagePainter.h"
#include "platform/desktop/PrinterCaps.h"
#include "tests/support/PdfReadBack.h"
#include "tests/support/RecordingPrinters.h"

#include <QPainter>
#include <QTest>

using PrintedPage::Page;

namespace {

// The text in the three cell heights of the printouts, regular and bold, down the page.
Page pageOf(const QString& text) {
    Page page;
    int y = 100;
    for (const int height : {36, 40, 48}) {
        for (const bool bold : {false, true}) {
            page.texts.append({{150, y}, height, text, bold});
            y += 80;
        }
    }
    // The six texts stand at y 100 to 500 in steps of 80, so the line comes at 580, below them.
    page.lines.append({{150, y}, {1500, y}, 3});
    return page;
}

bool hasInk(const QImage& picture) {
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Only the darker half of the grays counts, so the faint edge of a smoothed glyph is
            // no ink.
            if (qGray(picture.pixel(x, y)) < 128) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

// A text goes to the printer as a text the first time and as the glyphs it was shaped into
// after that: on paper the two are the same, pixel for pixel.
class TestPagePainter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void glyphsLandWhereTheTextDid_data();
    void glyphsLandWhereTheTextDid();
};

void TestPagePainter::glyphsLandWhereTheTextDid_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ink");

    QTest::newRow("words with umlauts") << QStringLiteral("Praxisgebühr Hausärztin, Größe") << true;
    QTest::newRow("a counter") << QStringLiteral("Seite 1.234 von 11.113") << true;
    QTest::newRow("money and a dash") << QStringLiteral("– 1.234,56 €") << true;
    QTest::newRow("kerned pairs") << QStringLiteral("AVAWATaTo Ty") << true;
    QTest::newRow("a tab") << QStringLiteral("Rezept\t12,50") << true;
    QTest::newRow("spaces at both ends and between") << QStringLiteral("  zwei   Worte ") << true;
    QTest::newRow("a combining accent") << QStringLiteral("Rene\u0301") << true;
    QTest::newRow("beyond the basic plane") << QString::fromUtf8("Zahn \U0001F9B7") << true;
    QTest::newRow("right to left") << QStringLiteral("שלום Apotheke 12") << true;
    QTest::newRow("a line separator") << QStringLiteral("oben\u2028unten") << true;
    QTest::newRow("nothing") << QString() << false;
}

void TestPagePainter::glyphsLandWhereTheTextDid() {
    QFETCH(QString, text);
    QFETCH(bool, ink);

    RecordingPrinters printers;
    const PrinterMetrics metrics = PrinterCaps::of(printers.printer);
    // One PagePainter serves all three pages: a new one for each would draw text every time, and
    // the comparison would prove nothing.
    PagePainter pages(printers.printer, metrics);
    const Page page = pageOf(text);
    {
        // The end of the block ends the painter, which finishes the PDF before it is read back.
        QPainter painter(&printers.printer);
        pages.draw(painter, page);
        printers.printer.newPage();
        pages.draw(painter, page);
        printers.printer.newPage();
        pages.draw(painter, page);
    }

    const QImage asText = PdfReadBack::picture(printers.pdfPath(), 0, 300);
    // Two null pictures compare equal, so a failed read back would pass the comparisons below.
    QVERIFY(!asText.isNull());
    // Blank pages would match each other too. Only the top fifth is searched: the row without text
    // expects no ink there although its page has the line, so the line must stay below this strip.
    QCOMPARE(hasInk(asText.copy(0, 0, asText.width(), asText.height() * 2 / 10)), ink);
    QCOMPARE(PdfReadBack::picture(printers.pdfPath(), 1, 300), asText);
    QCOMPARE(PdfReadBack::picture(printers.pdfPath(), 2, 300), asText);
}

QTEST_MAIN(TestPagePainter)
#include "tst_pagepainter.moc"
