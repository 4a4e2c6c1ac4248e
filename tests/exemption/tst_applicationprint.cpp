/*
 * Prints a sample application to a PDF through recording printers, reads the file back and
 * compares it with a layout computed afresh from the same receipts and the printer's metrics. The
 * layout counts in tenths of a millimetre from the printable area, the PDF in points from the
 * sheet's edge, so positions are converted before they are compared. A second test cancels the job
 * at two stages and checks the error and the empty output directory. In both, the recording
 * printers are set up before the print call.
 */
#include "exemption/ApplicationLayout.h"
#include "exemption/ApplicationPrinter.h"
#include "platform/core/AppError.h"
#include "platform/desktop/PagePainter.h"
#include "platform/desktop/PrinterCaps.h"
#include "tests/exemption/SampleApplication.h"
#include "tests/support/FixedClock.h"
#include "tests/support/PdfReadBack.h"
#include "tests/support/ProgressWatch.h"
#include "tests/support/RecordingPrinters.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <algorithm>

using PrintedPage::Page;
using PrintedPage::Text;

namespace {

// An inch is 254 tenths of a millimetre and 72 points, so this factor turns layout units into PDF
// units: 100 tenths, or 10 mm, become about 28.3 points.
constexpr qreal PointsPerTenth = 72.0 / 254;
// Where the printable area starts on the recording printer's sheet, in points.
constexpr qreal Strip = RecordingPrinters::UnprintableStrip * 72.0 / RecordingPrinters::Resolution;
// Half a millimetre, about 1.4 points, by which a word's edge may differ from the layout and still
// count as in place.
constexpr qreal PositionSlack = 5 * PointsPerTenth;

// Serves x and y alike, since the same strip is added on both axes. A layout position of 0 lands
// on the strip's edge, not on the sheet's.
qreal onSheet(int tenths) {
    return Strip + tenths * PointsPerTenth;
}

QString describe(const PdfReadBack::Word& word) {
    return QStringLiteral("\"%1\" at %2, %3 to %4, %5")
        .arg(word.text)
        .arg(word.box.left())
        .arg(word.box.top())
        .arg(word.box.right())
        .arg(word.box.bottom());
}

// Sorted, because a PDF need not give its words back in the order the layout lists its texts.
// Duplicates stay in the list, so a word printed once instead of twice still shows as a
// difference.
QStringList wordsOf(const QList<Text>& texts) {
    QStringList words;
    for (const Text& text : texts) {
        words += text.text.split(u' ', Qt::SkipEmptyParts);
    }
    words.sort();
    return words;
}

QStringList wordsOf(const QList<PdfReadBack::Word>& found) {
    QStringList words;
    for (const PdfReadBack::Word& word : found) {
        words.append(word.text);
    }
    words.sort();
    return words;
}

} // namespace

// The printout as a viewer shows the PDF file: the pages the layout gives, every word of them,
// each text where the layout put it and as wide as it measured it.
class TestApplicationPrint : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void printsEveryTextWhereTheLayoutPutIt_data();
    void printsEveryTextWhereTheLayoutPutIt();
    void cancelledWhileCountingOrPrintingLeavesNoFile_data();
    void cancelledWhileCountingOrPrintingLeavesNoFile();
};

void TestApplicationPrint::printsEveryTextWhereTheLayoutPutIt_data() {
    QTest::addColumn<int>("receiptCount");
    QTest::addColumn<QPageSize>("paper");

    // Even the short letter has to fill two pages, as the test asks for at least two in each row.
    QTest::newRow("3 receipts on A4") << 3 << QPageSize(QPageSize::A4);
    QTest::newRow("120 receipts on A4") << 120 << QPageSize(QPageSize::A4);
    QTest::newRow("120 receipts on Letter") << 120 << QPageSize(QPageSize::Letter);
}

void TestApplicationPrint::printsEveryTextWhereTheLayoutPutIt() {
    QFETCH(int, receiptCount);
    QFETCH(QPageSize, paper);

    RecordingPrinters printers;
    printers.printer.setPageSize(paper);
    // A letter is printed upright, whatever the printer was left with.
    printers.printer.setPageOrientation(QPageLayout::Landscape);
    QList<Receipt> given = receipts(receiptCount);
    // Index 1 needs a row with at least two receipts. The long text also sends umlauts and the €
    // sign through the PDF and back.
    given[1].purpose = QStringLiteral("Krankenhaus, 10 € je Tag für 28 Tage im Jahr, mit einem "
                                      "Zweibettzimmer, das die Kasse nicht trägt");
    const ExemptionApplication application = applicationWith(given);
    QVERIFY(ApplicationPrinter::print(application, nullptr));
    QCOMPARE(printers.dialogParents.size(), 1);
    // Landscape was set above, so this holds only if printing itself turned the page upright.
    QCOMPARE(printers.printer.pageLayout().orientation(), QPageLayout::Portrait);

    // Taken after printing, so the metrics describe the upright page the job used and not the
    // landscape one set before it.
    const PrinterMetrics metrics = PrinterCaps::of(printers.printer);
    PagePainter painter(printers.printer, metrics);
    // The expected pages are measured with the painter's own text widths; another measure could
    // break lines elsewhere and shift each text after them.
    const QList<Page> pages =
        laidOut(application, ApplicationLayout::contentOf(metrics), painter.textWidth());
    const PdfReadBack pdf = PdfReadBack::of(printers.pdfPath());
    QVERIFY2(pdf.failure.isEmpty(), qPrintable(pdf.failure));
    QCOMPARE(pdf.title, QStringLiteral("Antrag auf Befreiung von Zuzahlungen 2026"));
    // Must come before the loop, which uses one index for both page lists.
    QCOMPARE(pdf.pages.size(), pages.size());
    QVERIFY(pages.size() >= 2);

    for (int index = 0; index < pages.size(); ++index) {
        const QList<PdfReadBack::Word> words = pdf.wordsOnPage(index);
        QCOMPARE(wordsOf(words), wordsOf(pages.at(index).texts));
        for (const Text& text : pages.at(index).texts) {
            const QStringList parts = text.text.split(u' ', Qt::SkipEmptyParts);
            // A text of nothing but blanks has no first or last word to look for.
            if (parts.isEmpty()) {
                continue;
            }
            // The text's first word at its top-left corner, its last word ending where the
            // layout measured the text to end.
            const auto at = [&](const QString& part, qreal x, bool right) {
                // One match is enough, as the same word may stand several times on a page. Text,
                // side edge and top must all fit the same word.
                return std::any_of(words.begin(), words.end(), [&](const auto& word) {
                    return word.text == part &&
                           qAbs((right ? word.box.right() : word.box.left()) - x) <=
                               PositionSlack &&
                           qAbs(word.box.top() - onSheet(text.topLeft.y())) <= PositionSlack;
                });
            };
            // Tenths again, like the position: a text at x 200 that is 300 wide must end at 500,
            // about 141.7 points right of the strip.
            const int width = painter.width(text.text, text.height, text.bold);
            QVERIFY2(at(parts.first(), onSheet(text.topLeft.x()), false),
                     qPrintable(QStringLiteral("page %1: \"%2\" at %3, %4")
                                    .arg(index + 1)
                                    .arg(text.text)
                                    .arg(text.topLeft.x())
                                    .arg(text.topLeft.y())));
            // The last word is sought at the top of the same line as the first, so a text that
            // broke onto a second line fails here.
            QVERIFY2(at(parts.last(), onSheet(text.topLeft.x() + width), true),
                     qPrintable(QStringLiteral("page %1: \"%2\" ends at %3")
                                    .arg(index + 1)
                                    .arg(text.text)
                                    .arg(text.topLeft.x() + width)));
        }
    }
    // The sheet's own size: the content kept within it.
    const QSizeF sheet = paper.size(QPageSize::Point);
    // Keeps 15 mm, about 42.5 points, free at the right edge: on A4, 595 points wide, words must
    // end before about 552.5, on Letter, 612 wide, before about 569.5.
    for (const PdfReadBack::Word& word : pdf.words) {
        QVERIFY2(word.box.right() < sheet.width() - 15 * 72 / 25.4, qPrintable(describe(word)));
    }
}

void TestApplicationPrint::cancelledWhileCountingOrPrintingLeavesNoFile_data() {
    QTest::addColumn<QString>("cancelAt");

    // Without the ellipsis that ends the full progress text, which is compared in the test.
    QTest::newRow("while the pages are counted") << QStringLiteral("Der Druck wird vorbereitet");
    // Stops before the total, so the row does not depend on how many pages the receipts fill.
    QTest::newRow("while they are printed") << QStringLiteral("Seite 2 von ");
}

// A long statement shows its progress, first while its pages are counted, then page by page;
// "Abbrechen" at either ends the job with no file and says so.
void TestApplicationPrint::cancelledWhileCountingOrPrintingLeavesNoFile() {
    QFETCH(QString, cancelAt);

    RecordingPrinters printers;
    FixedClock clock(QDate(2026, 12, 18));
    clock.msPerReading = 1000;
    ProgressWatch watch;
    watch.cancelAt = cancelAt;
    QString said;
    try {
        // Should the job end without an error, the message stays empty and the comparison after
        // the catch fails.
        ApplicationPrinter::print(applicationWith(receipts(700)), nullptr);
    } catch (const AppError& error) {
        QCOMPARE(error.kind(), AppError::Kind::Cancelled);
        said = error.message();
        QCOMPARE(error.path(), printers.pdfPath());
    }
    // Shows that the cancellation came from the watch reaching its text, not from some other
    // cause.
    QVERIFY(watch.pressed);
    QCOMPARE(said,
             QStringLiteral("Der Druck wurde abgebrochen; die PDF-Datei wurde nicht angelegt"));
    QCOMPARE(watch.caption, QStringLiteral("Antrag auf Befreiung von Zuzahlungen 2026"));
    QCOMPARE(watch.texts.value(0), QStringLiteral("Der Druck wird vorbereitet …"));
    QVERIFY(!QFileInfo::exists(printers.pdfPath()));
    // Looks at the whole directory, so a partial file left under another name is found too.
    QCOMPARE(QDir(QFileInfo(printers.pdfPath()).path()).entryList(QDir::Files), QStringList());
}

QTEST_MAIN(TestApplicationPrint)
#include "tst_applicationprint.moc"
