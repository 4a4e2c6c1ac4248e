/*
 * Prints the information texts through a recording printer into PDF files and reads the words back
 * with their pages and boxes. Some tests open the dialog beside the ledger or the calculator and
 * click its print button; others print small RTF documents made here, through DocumentPrinter or
 * InfoText, to bring a page break or a sheet size to an exact spot. The printed words are compared
 * with the document's own before headings are looked up, because those are found by their position
 * in the word list. The recorders for printer and messages have to exist before the click.
 */
#include "infotexts/DocumentPrinter.h"
#include "infotexts/InfoText.h"
#include "infotexts/RawResources.h"
#include "infotexts/RichTextDocument.h"
#include "platform/core/RtfReader.h"
#include "platform/desktop/PrinterCaps.h"
#include "tests/infotexts/InfoTextDialog.h"
#include "tests/support/FixedClock.h"
#include "tests/support/GuiTest.h"
#include "tests/support/PdfReadBack.h"
#include "tests/support/ProgressWatch.h"
#include "tests/support/RecordingMessageDialogs.h"
#include "tests/support/RecordingPrinters.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTextDocument>

#include <algorithm>

namespace {

constexpr qreal PointsPerPixel = 72.0 / RecordingPrinters::Resolution;
// 20 mm at 600 dpi are 472.44 pixels, rounded to 472; through twips, truncated, the rectangle
// may grow by less than a twip on each side.
constexpr qreal Margin = 472 * PointsPerPixel;
// A twip is a twentieth of a point, 0.05.
constexpr qreal OneTwip = 72.0 / 1440;
// pdftotext measures a word's box from the font's own ascent and descent, which reach a little
// beyond the line that the layout gives it.
constexpr qreal FontBoxSlack = 1.5;

// A forced line break inside a paragraph is U+2028, which \s doesn't match without the Unicode
// option; unreplaced, the words on both sides of it would count as one and shift all later
// positions. The copy is needed because replace works in place.
QStringList wordsOf(const QString& text) {
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return QString(text).replace(QChar::LineSeparator, u' ').split(space, Qt::SkipEmptyParts);
}

// A small document of the reader, laid out as the views lay out theirs.
std::unique_ptr<QTextDocument> documentOf(const QByteArray& rtf) {
    // Held by pointer, since a QTextDocument can't be copied or moved out of the function.
    auto document = std::make_unique<QTextDocument>();
    RichTextDocument::fill(*document, RtfReader::read(rtf));
    return document;
}

// Page 1 of A4 in 20 mm margins holds 69 lines of 9 points: these and a line of 10 points fill it.
constexpr int FillerLines = 67;

// Filler lines, then the paragraphs given (in 9 points unless they say otherwise), then a
// paragraph of text.
QByteArray afterFillerLines(const QByteArray& paragraphs) {
    // \fs counts half points, so \fs18 is 9 points. The colour table's first entry is left empty
    // for the default colour, which makes the green \cf1.
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Verdana;}}"
                     "{\\colortbl ;\\red0\\green128\\blue0;}\\fs18 ";
    for (int line = 1; line <= FillerLines; ++line) {
        rtf += "Zeile" + QByteArray::number(line) + "\\par ";
    }
    // \pard drops the paragraph marks and \plain the character marks of what was inserted. Without
    // them "Text" would itself be bold, coloured or kept with the next, and would count as part of
    // the heading.
    return rtf + paragraphs + "\\pard\\plain\\fs18 Text\\par}";
}

// Sets no page size of its own, so it relies on the recording printer starting out with A4. The
// margins are 20 mm on each side, as the filler count assumes.
PdfReadBack printedOnA4(const QTextDocument& document, RecordingPrinters& printers) {
    DocumentPrinter::print(document, printers.printer,
                           MarginsToPageRect(PrinterCaps::of(printers.printer), 20, 20, 20, 20),
                           QStringLiteral("Probe"), nullptr);
    return PdfReadBack::of(printers.pdfPath());
}

// A heading as the reader gives it: a paragraph all of whose words are bold or coloured, with
// text after it. Where it and that text begin, counted in the document's words.
struct Heading {
    QString text;
    qsizetype first = 0;
    // Always the position of an existing word, since headingsOf takes a paragraph only if the next
    // one holds text.
    qsizetype next = 0;
};

// Runs of nothing but spaces don't matter, and bold and coloured runs may be mixed. A paragraph
// without runs passes too, so the caller has to check that there are words.
bool emphasisedThroughout(const RichTextParagraph& paragraph) {
    return std::all_of(paragraph.runs.cbegin(), paragraph.runs.cend(), [](const RichTextRun& run) {
        return run.format.bold || run.format.colour || run.text.trimmed().isEmpty();
    });
}

QList<Heading> headingsOf(const RichText& text) {
    QList<Heading> headings;
    // Counts the words of all paragraphs, headings or not, so that a position here is the same in
    // the PDF's word list. A bold "A B" at the start, followed by "C", gives first 0 and next 2.
    qsizetype words = 0;
    for (qsizetype index = 0; index < text.paragraphs.size(); ++index) {
        const RichTextParagraph& paragraph = text.paragraphs.at(index);
        const qsizetype count = wordsOf(paragraph.text()).size();
        // The last paragraph and one before an empty paragraph have no text to go with, so they
        // are not taken as headings.
        const bool textFollows = index + 1 < text.paragraphs.size() &&
                                 !wordsOf(text.paragraphs.at(index + 1).text()).isEmpty();
        if (count > 0 && textFollows && emphasisedThroughout(paragraph)) {
            headings.append({paragraph.text().simplified(), words, words + count});
        }
        words += count;
    }
    return headings;
}

} // namespace

class TestInfoTextPrint : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void printsTheWholeDocumentInsideTheMargins_data();
    void printsTheWholeDocumentInsideTheMargins();
    void cancelledDialogPrintsNothing_data();
    void cancelledDialogPrintsNothing();
    void fileThatCannotBeMadeIsNamed();
    void cancelledPrintoutLeavesNoFile();
    void keepsAParagraphWithTheNext_data();
    void keepsAParagraphWithTheNext();
    void headingGoesWithItsText_data();
    void headingGoesWithItsText();
    void headingsOfTheTextsNeverEndAPage_data();
    void headingsOfTheTextsNeverEndAPage();
    void paragraphSpacingKeepsItsPoints();
    void smallSheets_data();
    void smallSheets();
};

void TestInfoTextPrint::cleanup() {
    // A window left open by one test could take the clicks or the print dialog of the next, so it
    // fails the test that left it.
    QVERIFY2(GuiTest::visibleWindows().isEmpty(), qPrintable(GuiTest::visibleWindows().join(u',')));
}

void TestInfoTextPrint::printsTheWholeDocumentInsideTheMargins_data() {
    QTest::addColumn<Beside>("beside");
    QTest::addColumn<int>("leastPages");

    // The ledger comes first, so it prints before this process has made any calculator.
    QTest::newRow("rule catalogue beside the ledger") << Beside::Ledger << 2;
    QTest::newRow("explanation beside the calculator") << Beside::Calculator << 1;
}

void TestInfoTextPrint::printsTheWholeDocumentInsideTheMargins() {
    QFETCH(Beside, beside);
    QFETCH(int, leastPages);

    // Both recorders come before the dialog, so they are in place when the click prints and,
    // destroyed in reverse order, outlast the dialog's closing.
    RecordingPrinters printers;
    RecordingMessageDialogs boxes;
    InfoTextDialog shown(beside);
    QTest::mouseClick(shown.printButton, Qt::LeftButton);

    // Exactly one print dialog, belonging to the window whose button was clicked. The size is
    // checked first because first() needs an entry.
    QCOMPARE(printers.dialogParents.size(), 1);
    QCOMPARE(printers.dialogParents.first().data(), shown.dialog.get());
    QCOMPARE(boxes.errorTexts(), QStringList());
    const PdfReadBack pdf = PdfReadBack::of(printers.pdfPath());
    QVERIFY2(pdf.failure.isEmpty(), qPrintable(pdf.failure));
    QCOMPARE(pdf.title, QStringLiteral("Obolmeter - Informationen"));
    QVERIFY2(pdf.pages.size() >= leastPages, qPrintable(QString::number(pdf.pages.size())));

    // Every word once, in the document's order: nothing lost or repeated at a page break.
    QCOMPARE(pdf.texts(), wordsOf(shown.view->toPlainText()));

    for (int page = 0; page < pdf.pages.size(); ++page) {
        const QList<PdfReadBack::Word> words = pdf.wordsOnPage(page);
        // Guards the calls of first() below as well as ruling out a blank sheet.
        QVERIFY2(!words.isEmpty(), "an empty page");
        const QSizeF sheet = pdf.pages.at(page);
        // Sideways a twip is allowed for the rounding of the rectangle, up and down the slack of
        // the font's box. On a sheet 595 points wide a word may reach from 56.59 to 538.41.
        const QRectF inside = QRectF(QPointF(Margin, Margin),
                                     QPointF(sheet.width() - Margin, sheet.height() - Margin))
                                  .adjusted(-OneTwip, -FontBoxSlack, OneTwip, FontBoxSlack);
        for (const PdfReadBack::Word& word : words) {
            QVERIFY2(inside.contains(word.box),
                     qPrintable(QStringLiteral("page %1: \"%2\" at %3, %4 to %5, %6")
                                    .arg(page + 1)
                                    .arg(word.text)
                                    .arg(word.box.left())
                                    .arg(word.box.top())
                                    .arg(word.box.right())
                                    .arg(word.box.bottom())));
        }
        // Each page starts in the rectangle's top-left corner.
        QVERIFY2(qAbs(words.first().box.left() - Margin) < 0.5, qPrintable(words.first().text));
        // The top gets the larger tolerance, since it is the font's ascent that is measured and
        // not the top of the line.
        QVERIFY2(qAbs(words.first().box.top() - Margin) < FontBoxSlack,
                 qPrintable(words.first().text));
    }
}

void TestInfoTextPrint::cancelledDialogPrintsNothing_data() {
    QTest::addColumn<Beside>("beside");

    QTest::newRow("ledger") << Beside::Ledger;
    QTest::newRow("calculator") << Beside::Calculator;
}

void TestInfoTextPrint::cancelledDialogPrintsNothing() {
    QFETCH(Beside, beside);

    RecordingPrinters printers;
    RecordingMessageDialogs boxes;
    InfoTextDialog shown(beside);
    // View and page layout are noted before the click; a declined dialog has to leave both as they
    // were, and the document name unset.
    const QString text = shown.view->toHtml();
    const QPageLayout layout = printers.printer.pageLayout();
    printers.answerNextDialog(false);
    QTest::mouseClick(shown.printButton, Qt::LeftButton);

    QCOMPARE(printers.dialogParents.size(), 1);
    QVERIFY(!QFileInfo::exists(printers.pdfPath()));
    QCOMPARE(printers.printer.docName(), QString());
    QVERIFY(printers.printer.pageLayout().isEquivalentTo(layout));
    QCOMPARE(shown.view->toHtml(), text);
    QCOMPARE(boxes.errorTexts(), QStringList());
}

// The rule catalogue printed slowly: its pages are counted for the user, and "Abbrechen" leaves no
// file and says so.
void TestInfoTextPrint::cancelledPrintoutLeavesNoFile() {
    RecordingPrinters printers;
    RecordingMessageDialogs boxes;
    InfoTextDialog shown(Beside::Ledger);
    // With a second for each reading of the clock the printing counts as slow, without the test
    // having to wait.
    FixedClock clock(QDate(2026, 3, 1));
    clock.msPerReading = 1000;
    ProgressWatch watch;
    // Only the start of the text is given, since the number of pages depends on the layout.
    watch.cancelAt = QStringLiteral("Seite 2 von ");
    QTest::mouseClick(shown.printButton, Qt::LeftButton);

    QVERIFY(watch.pressed);
    QCOMPARE(watch.caption, QStringLiteral("Obolmeter - Informationen"));
    // value(0) gives an empty text if no progress was shown, so the match fails instead of reading
    // past the list.
    QVERIFY(QRegularExpression(QStringLiteral("^Seite 1 von \\d+ wird gedruckt …$"))
                .match(watch.texts.value(0))
                .hasMatch());
    QCOMPARE(boxes.errorTexts(), QStringList());
    // The user's own cancelling is reported as information and not as an error, with the path of
    // the file that was not made.
    QCOMPARE(boxes.informationTexts(),
             QStringList{QStringLiteral("Der Druck wurde abgebrochen; die PDF-Datei wurde nicht "
                                        "angelegt.\n") +
                         printers.pdfPath()});
    QVERIFY(!QFileInfo::exists(printers.pdfPath()));
    QVERIFY(shown.dialog->isVisible());
}

void TestInfoTextPrint::fileThatCannotBeMadeIsNamed() {
    RecordingPrinters printers;
    RecordingMessageDialogs boxes;
    InfoTextDialog shown(Beside::Ledger);
    // The folder "fehlt" is not created, so no file can be opened there. The dialog stays open
    // after the error.
    const QString unreachable = shown.directory.filePath(QStringLiteral("fehlt/druck.pdf"));
    printers.printer.setOutputFileName(unreachable);
    QTest::mouseClick(shown.printButton, Qt::LeftButton);

    QCOMPARE(boxes.errorTexts(),
             QStringList{QStringLiteral("Datei nicht gefunden.\n") + unreachable});
    QVERIFY(!QFileInfo::exists(unreachable));
    QVERIFY(shown.dialog->isVisible());
}

void TestInfoTextPrint::keepsAParagraphWithTheNext_data() {
    QTest::addColumn<bool>("keepWithNext");
    QTest::addColumn<int>("paragraphPage");

    // Without the mark the paragraph is the last line of page 1, which shows the fixture fits.
    QTest::newRow("unmarked paragraph stays at the foot") << false << 0;
    QTest::newRow("marked paragraph goes with the next") << true << 1;
}

void TestInfoTextPrint::keepsAParagraphWithTheNext() {
    QFETCH(bool, keepWithNext);
    QFETCH(int, paragraphPage);

    RecordingPrinters printers;
    // \keepn stands before the paragraph's text and lasts until the \pard that afterFillerLines
    // puts before "Text".
    const QByteArray mark = keepWithNext ? "\\keepn " : "";
    const auto document = documentOf(afterFillerLines(mark + "\\fs20 Abschnitt\\par"));
    const PdfReadBack pdf = printedOnA4(*document, printers);
    QVERIFY2(pdf.failure.isEmpty(), qPrintable(pdf.failure));
    QCOMPARE(pdf.texts(), wordsOf(document->toPlainText()));
    QCOMPARE(pdf.pages.size(), 2);
    const QList<PdfReadBack::Word> secondPage = pdf.wordsOnPage(1);
    // "Abschnitt" occurs once in the document, so the first hit is the paragraph and the word
    // after it is "Text", which is on page 2 with or without the mark.
    const qsizetype paragraph = pdf.texts().indexOf(QStringLiteral("Abschnitt"));
    QCOMPARE(pdf.words.at(paragraph).page, paragraphPage);
    QCOMPARE(pdf.words.at(paragraph + 1).page, 1);
    QCOMPARE(secondPage.first().text,
             keepWithNext ? QStringLiteral("Abschnitt") : QStringLiteral("Text"));
}

void TestInfoTextPrint::headingGoesWithItsText_data() {
    QTest::addColumn<QByteArray>("paragraphs");
    QTest::addColumn<int>("headingPage");

    // Each begins with "Abschnitt" in 10 points as the last line of page 1; "Text" follows on
    // page 2, as does the second line of the two-line heading.
    QTest::newRow("bold heading") << QByteArray("\\b\\fs20 Abschnitt\\par") << 1;
    // \cf1 is the green of the colour table in afterFillerLines.
    QTest::newRow("coloured heading") << QByteArray("\\cf1\\fs20 Abschnitt\\par") << 1;
    QTest::newRow("heading over a sub-heading")
        << QByteArray("\\b\\fs20 Abschnitt\\par\\plain\\fs18\\cf1\\ul Unterabschnitt\\par") << 1;
    QTest::newRow("two-line heading moves whole")
        << QByteArray("\\b\\fs20 Abschnitt\\line Fortsetzung\\par") << 1;
    // Just the first run is bold here; the rest of the line makes it ordinary text, which may end
    // a page.
    QTest::newRow("paragraph opened by a bold word is no heading")
        << QByteArray("\\fs20\\b Abschnitt\\b0  beginnt hier\\par") << 0;
    // The second \par makes an empty paragraph, so the heading has no text directly under it and
    // stays at the foot of page 1.
    QTest::newRow("heading before an empty paragraph stays")
        << QByteArray("\\b\\fs20 Abschnitt\\par\\par") << 0;
}

// Whether bold or coloured, a heading never ends a page: it goes to the next with its text.
void TestInfoTextPrint::headingGoesWithItsText() {
    QFETCH(QByteArray, paragraphs);
    QFETCH(int, headingPage);

    RecordingPrinters printers;
    const auto document = documentOf(afterFillerLines(paragraphs));
    const PdfReadBack pdf = printedOnA4(*document, printers);
    QVERIFY2(pdf.failure.isEmpty(), qPrintable(pdf.failure));
    QCOMPARE(pdf.texts(), wordsOf(document->toPlainText()));
    const qsizetype heading = pdf.texts().indexOf(QStringLiteral("Abschnitt"));
    // Rules out both a missing word, -1, and a heading at the very start, which would have no word
    // before it to look at.
    QVERIFY(heading > 0);
    // The last filler line stays on page 1, so the break falls directly before the heading and not
    // earlier.
    QCOMPARE(pdf.words.at(heading - 1).page, 0);
    QCOMPARE(pdf.words.at(heading).page, headingPage);
    // "Text" is the last word, so this also shows that the document ends on page 2.
    QCOMPARE(pdf.words.constLast().page, 1);
}

void TestInfoTextPrint::headingsOfTheTextsNeverEndAPage_data() {
    QTest::addColumn<Beside>("beside");
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QSizeF>("sheet");
    QTest::addColumn<int>("dpi");

    // Sheets and resolutions on which a heading would otherwise end a page.
    QTest::newRow("catalogue on A4 at 1200 dpi, \"... beim Krankengeld\"")
        << Beside::Ledger << QStringLiteral("katalogrtf") << QSizeF(210, 297) << 1200;
    QTest::newRow("catalogue on 148 x 132 mm, the two-line sub-heading")
        << Beside::Ledger << QStringLiteral("katalogrtf") << QSizeF(148, 132) << 600;
    QTest::newRow("explanation on 148 x 165 mm, \"Zuzahlungsbefreiungen\"")
        << Beside::Calculator << QStringLiteral("zuzahlungrtf") << QSizeF(148, 165) << 600;
    QTest::newRow("explanation on 105 x 132 mm, a two-line heading")
        << Beside::Calculator << QStringLiteral("zuzahlungrtf") << QSizeF(105, 132) << 600;
}

void TestInfoTextPrint::headingsOfTheTextsNeverEndAPage() {
    QFETCH(Beside, beside);
    QFETCH(QString, resource);
    QFETCH(QSizeF, sheet);
    QFETCH(int, dpi);

    RecordingPrinters printers;
    // Sheet and resolution move the page breaks, so they are set before the dialog prints.
    printers.printer.setPageSize(QPageSize(sheet, QPageSize::Millimeter));
    printers.printer.setResolution(dpi);
    RecordingMessageDialogs boxes;
    InfoTextDialog shown(beside);
    const QString screen = shown.view->toHtml();
    QTest::mouseClick(shown.printButton, Qt::LeftButton);

    QCOMPARE(boxes.errorTexts(), QStringList());
    const PdfReadBack pdf = PdfReadBack::of(printers.pdfPath());
    QVERIFY2(pdf.failure.isEmpty(), qPrintable(pdf.failure));
    // Has to hold before the headings are looked up: their positions are counted in the resource
    // and used in the PDF's list.
    QCOMPARE(pdf.texts(), wordsOf(shown.view->toPlainText()));
    // On a single page no heading could be parted from its text, and the loop below would prove
    // nothing.
    QVERIFY(pdf.pages.size() > 1);
    // The resource is read afresh and its headings are found by the rule in this test,
    // independently of what the printing took for headings.
    const QList<Heading> headings = headingsOf(RtfReader::read(RawResources::find(resource)));
    QVERIFY(!headings.isEmpty());
    for (const Heading& heading : headings) {
        const int page = pdf.words.at(heading.first).page;
        const int textPage = pdf.words.at(heading.next).page;
        QVERIFY2(page == textPage,
                 qPrintable(QStringLiteral("\"%1\" on page %2, its text on page %3")
                                .arg(heading.text)
                                .arg(page + 1)
                                .arg(textPage + 1)));
    }
    // The view shows the document as it was.
    QCOMPARE(shown.view->toHtml(), screen);
}

void TestInfoTextPrint::paragraphSpacingKeepsItsPoints() {
    RecordingPrinters printers;
    // 200 twips before the second line: 10 points more than between the second and the third.
    const auto document = documentOf(
        "{\\rtf1{\\fonttbl{\\f0 Verdana;}}\\fs18 Eins\\par\\sb200 Zwei\\par\\pard Drei\\par}");
    DocumentPrinter::print(*document, printers.printer, {}, QStringLiteral("Probe"), nullptr);

    const PdfReadBack pdf = PdfReadBack::of(printers.pdfPath());
    QVERIFY2(pdf.failure.isEmpty(), qPrintable(pdf.failure));
    QCOMPARE(pdf.words.size(), 3);
    // All three words have the same size, so the line height cancels out: the first distance is a
    // line plus 10 points, the second a line, because \pard ends the \sb200 before "Drei".
    const qreal first = pdf.words.at(1).box.top() - pdf.words.at(0).box.top();
    const qreal second = pdf.words.at(2).box.top() - pdf.words.at(1).box.top();
    QVERIFY2(qAbs(first - second - 10) < 0.2, qPrintable(QString::number(first - second)));
}

void TestInfoTextPrint::smallSheets_data() {
    QTest::addColumn<QSizeF>("sheet");
    QTest::addColumn<QList<QStringList>>("pages");
    QTest::addColumn<qreal>("left");

    const qreal strip = RecordingPrinters::UnprintableStrip * PointsPerPixel;
    // 35 mm less two margins of 20 mm leaves -5 mm, so the text starts at the edge of the
    // printable area instead.
    QTest::newRow("no room inside the margins: the printable area")
        << QSizeF(35, 35)
        << QList<QStringList>{{QStringLiteral("Eins"), QStringLiteral("Zwei"),
                               QStringLiteral("Drei")}}
        << strip;
    // 41 mm less 40 mm leaves 1 mm, about 2.8 points, for lines of 9 points. A page takes a line
    // even so, or the printing could not get on.
    QTest::newRow("a rectangle lower than a line: a page for each, none empty")
        << QSizeF(60, 41)
        << QList<QStringList>{{QStringLiteral("Eins")},
                              {QStringLiteral("Zwei")},
                              {QStringLiteral("Drei")}}
        << Margin;
}

void TestInfoTextPrint::smallSheets() {
    QFETCH(QSizeF, sheet);
    QFETCH(QList<QStringList>, pages);
    QFETCH(qreal, left);

    RecordingPrinters printers;
    printers.printer.setPageSize(QPageSize(sheet, QPageSize::Millimeter));
    RecordingMessageDialogs boxes;
    QTextEdit view;
    RichTextDocument::fill(
        *view.document(),
        RtfReader::read("{\\rtf1{\\fonttbl{\\f0 Verdana;}}\\fs18 Eins\\par Zwei\\par Drei\\par}"));
    InfoText::print(view);

    QCOMPARE(boxes.errorTexts(), QStringList());
    const PdfReadBack pdf = PdfReadBack::of(printers.pdfPath());
    QVERIFY2(pdf.failure.isEmpty(), qPrintable(pdf.failure));
    // Collected page by page, so an empty page would show as an empty list and fail the
    // comparison.
    QList<QStringList> printed;
    for (int page = 0; page < pdf.pages.size(); ++page) {
        QStringList words;
        for (const PdfReadBack::Word& word : pdf.wordsOnPage(page)) {
            words.append(word.text);
            QVERIFY2(qAbs(word.box.left() - left) < 0.5,
                     qPrintable(QString::number(word.box.left())));
        }
        printed.append(words);
    }
    QCOMPARE(printed, pages);
}

QTEST_MAIN(TestInfoTextPrint)
#include "tst_infotextprint.moc"
