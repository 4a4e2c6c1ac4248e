/*
 * Tests how an application for exemption is laid out as printed pages, the letter first and then
 * the statement of receipts. The data functions supply printers, receipts or requests; the layout
 * tests build an application from the sample helpers, lay it out with a measuring function that
 * needs no fonts, and read the texts back by their positions. The helpers above the class rebuild
 * lines, rows and sums from a page, and they rely on texts of one printed line having the same y.
 * Printer metrics are in pixels, while the content and the texts are in tenths of a millimetre
 * from the corner of the printable area.
 */
#include "exemption/ApplicationLayout.h"
#include "exemption/ApplicationLetter.h"
#include "platform/core/AppError.h"
#include "platform/core/MoneyText.h"
#include "tests/exemption/SampleApplication.h"

#include <QRegularExpression>
#include <QTest>

#include <algorithm>

using PrintedPage::Page;
using PrintedPage::Text;

// Declared as metatypes so that a column of a test's data table can hold the values and QFETCH can
// take them out again.
Q_DECLARE_METATYPE(PrinterMetrics)
Q_DECLARE_METATYPE(ExemptionRequest)

namespace {

// The same unprintable strip runs along all four sides, so the printable size is the sheet less
// two strips: 4961 pixels with strips of 100 leave 4761. Nothing is checked here; a size or a
// resolution of 0 passes through as given, which the error cases need.
PrinterMetrics sheetOfPixels(int width, int height, int strip = 100, int dpi = 600) {
    PrinterMetrics metrics;
    metrics.dpiX = metrics.dpiY = dpi;
    metrics.physicalWidth = width;
    metrics.physicalHeight = height;
    metrics.offsetX = metrics.offsetY = strip;
    metrics.printableWidth = width - 2 * strip;
    metrics.printableHeight = height - 2 * strip;
    return metrics;
}

// 210 by 297 mm at 600 dpi: 210 / 25.4 * 600 is 4960.6, rounded to 4961.
const PrinterMetrics A4 = sheetOfPixels(4961, 7016);
// 8.5 by 11 inches, wider and shorter than A4: the content gains 59 tenths of a millimetre in
// width and loses 176 in height.
const PrinterMetrics Letter = sheetOfPixels(5100, 6600);
// The narrowest sheet laid out here. Its 148 mm are barely above the 145 mm that the message about
// small paper demands, so columns are tight and labels may wrap.
const PrinterMetrics A5 = sheetOfPixels(3496, 4961);

// Half the height per character, bold a tenth more: texts measured in the wrong font land
// elsewhere.
int halfHeightPerCharacter(const QString& text, int height, bool bold) {
    // The length is in UTF-16 units, and the product is taken before halving, so rounding costs a
    // text at most half a unit. Ten characters of height 35 are 175 wide, in bold 175 + 17 = 192.
    const int width = int(text.size()) * height / 2;
    return bold ? width + width / 10 : width;
}

// Measures with the same function the layout was given, so this is the width the layout reckoned
// with. With another measure the checks for overlaps and for the right edge would say nothing.
int widthOf(const Text& text) {
    return halfHeightPerCharacter(text.text, text.height, text.bold);
}

// QRect counts its last column and row as inside: a text at x 208 that is 100 wide has its right()
// at 307. Boxes that merely touch therefore do not intersect.
QRect boxOf(const Text& text) {
    return {text.topLeft, QSize(widthOf(text), text.height)};
}

QString describe(const Text& text) {
    return QStringLiteral("\"%1\" at %2, %3")
        .arg(text.text)
        .arg(text.topLeft.x())
        .arg(text.topLeft.y());
}

// Expected amounts go through the same formatter with a decimal comma, so they can be compared
// with the printed text as strings.
QString euros(qint64 cents) {
    return MoneyText::ofCents(cents, u',');
}

// Ties the two inputs together: the content area comes from the printer under test, and the
// measure is the one widthOf uses. Tests that call checkPages must pass it the content of the same
// printer.
QList<Page> laidOut(const ExemptionApplication& application, const PrinterMetrics& printer) {
    return laidOut(application, ApplicationLayout::contentOf(printer), halfHeightPerCharacter);
}

// Matches a whole text, not a part of one, and takes the first in the page's own order. The
// pointer leads into page.texts, so it holds as long as that page is neither changed nor
// destroyed; null means the page has no such text.
const Text* find(const Page& page, const QString& text) {
    const auto found = std::find_if(page.texts.begin(), page.texts.end(),
                                    [&text](const Text& t) { return t.text == text; });
    return found == page.texts.end() ? nullptr : &*found;
}

// The texts on the line of the text, left to right.
QList<Text> lineOf(const Page& page, const Text& text) {
    QList<Text> line;
    for (const Text& other : page.texts) {
        // The y must be equal, not merely close. The given text is among the results if it comes
        // from this page, so the list then has at least one entry and first() and last() may be
        // called on it.
        if (other.topLeft.y() == text.topLeft.y()) {
            line.append(other);
        }
    }
    // Callers take columns by their place in the list, such as at(1) or last(), while the order in
    // page.texts need not be that of the columns.
    std::sort(line.begin(), line.end(),
              [](const Text& a, const Text& b) { return a.topLeft.x() < b.topLeft.x(); });
    return line;
}

// The words of a page in reading order, joined: wrapped lines read as one text.
QString readingOf(const Page& page) {
    // A copy is sorted, since the page is const and other checks depend on its stored order.
    QList<Text> texts = page.texts;
    std::sort(texts.begin(), texts.end(), [](const Text& a, const Text& b) {
        return std::pair(a.topLeft.y(), a.topLeft.x()) < std::pair(b.topLeft.y(), b.topLeft.x());
    });
    QStringList words;
    for (const Text& text : texts) {
        words.append(text.text);
    }
    // A single space stands between any two texts, so a sentence wrapped after "die" and going on
    // with "Erstattung" is found as "die Erstattung". Texts of neighbouring columns are joined in
    // the same way.
    return words.join(u' ');
}

// The title must stand on the page as one text. After a true result, a find for the same title
// cannot return null.
bool isStatementPage(const Page& page, int year) {
    return find(page, ApplicationLayout::statementTitle(year)) != nullptr;
}

// Receipts' rows as the statement prints them, page by page: number, date and fee of each row's
// first line, in the order they stand.
struct PrintedRow {
    // Index into the list of pages, from 0, unlike the printed counter, which begins at 1.
    int page;
    QString number;
    QString date;
    QString fee;
};

// Digits and a full stop and nothing else: "12." matches, while a date such as "18.12.2026" does
// not, having more after its first stop.
const QRegularExpression RowNumber(QStringLiteral("^\\d+\\.$"));

QList<PrintedRow> rowsOf(const QList<Page>& pages, int year) {
    QList<PrintedRow> rows;
    for (int index = 0; index < pages.size(); ++index) {
        const Page& page = pages.at(index);
        // The letter's pages are skipped, so a number standing alone there is not taken for a row.
        if (!isStatementPage(page, year)) {
            continue;
        }
        QList<Text> numbers;
        for (const Text& text : page.texts) {
            if (!text.bold && RowNumber.match(text.text).hasMatch()) {
                numbers.append(text);
            }
        }
        // Numbers are put in order from top to bottom within the page; as pages are visited in
        // order too, the rows come out in reading order.
        std::sort(numbers.begin(), numbers.end(),
                  [](const Text& a, const Text& b) { return a.topLeft.y() < b.topLeft.y(); });
        for (const Text& number : std::as_const(numbers)) {
            const QList<Text> line = lineOf(page, number);
            // The number is at 0, the date at 1 and the fee last. The purpose between them is left
            // out, since it may wrap; its further lines carry no number and so add no row.
            rows.append({index, number.text, line.at(1).text, line.last().text});
        }
    }
    return rows;
}

// The amount on the line of the label, if the page has that label; a label too long for its
// column begins there.
std::optional<QString> sumOf(const Page& page, const QString& label) {
    // The test is turned round: the label must begin with the printed text, so "Summe der" is
    // found for "Summe der Zuzahlungen 2026". The minimum of five characters keeps out an empty
    // text, with which every string begins, and short ones that happen to fit.
    const auto found = std::find_if(page.texts.begin(), page.texts.end(), [&label](const Text& t) {
        return t.text.size() >= 5 && label.startsWith(t.text);
    });
    if (found == page.texts.end()) {
        return std::nullopt;
    }
    // The amount is the rightmost text of the line. It stands beside the label's first line, so
    // further lines of a wrapped label do not matter.
    return lineOf(page, *found).last().text;
}

} // namespace

// Qt Test runs the private slots as tests and fills a test's data table from the slot of the same
// name ending in _data. The names must therefore stay in pairs; checkPages is no slot and runs
// only when called.
class TestApplicationLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void contentKeepsTheMarginsInsideThePrintableArea_data();
    void contentKeepsTheMarginsInsideThePrintableArea();
    void sheetTooSmallOrUnknown_data();
    void sheetTooSmallOrUnknown();
    void statementListsEveryReceiptOnceWithItsSums_data();
    void statementListsEveryReceiptOnceWithItsSums();
    void longPurposesAreWrappedNeverCut_data();
    void longPurposesAreWrappedNeverCut();
    void undatedRowsFollowTheTotalUnsummed_data();
    void undatedRowsFollowTheTotalUnsummed();
    void letterAsksForWhatTheHouseholdNeeds_data();
    void letterAsksForWhatTheHouseholdNeeds();
    void recipientInTheWindowOfAnEnvelope_data();
    void recipientInTheWindowOfAnEnvelope();
    void pagesAreCountedThenHandedOverOneByOne_data();
    void pagesAreCountedThenHandedOverOneByOne();

private:
    // What holds on every page of every application.
    void checkPages(const QList<Page>& pages, const QRect& content);
};

void TestApplicationLayout::contentKeepsTheMarginsInsideThePrintableArea_data() {
    QTest::addColumn<PrinterMetrics>("printer");
    QTest::addColumn<QRect>("content");

    // 100 pixels at 600 dpi are 4.2 mm: the margins of 25, 20, 20 and 15 mm lie inside.
    QTest::newRow("A4") << A4 << QRect(250 - 42, 200 - 42, 1650, 2620);
    // Letter is 215.9 by 279.4 mm; 450 is the sum of the side margins and 350 that of top and
    // bottom. The upper left corner is the same as on A4, because the strip is.
    QTest::newRow("Letter") << Letter << QRect(250 - 42, 200 - 42, 2159 - 450, 2794 - 350);
    // A strip of 900 pixels, 38.1 mm, leaves the content at the printable area's left edge.
    PrinterMetrics wideStrip = A4;
    wideStrip.offsetX = 900;
    wideStrip.printableWidth = 4961 - 900 - 100;
    // 900 pixels are 381 tenths of a millimetre, more than the margin of 250. The left edge stops
    // at 0 instead of going to -131, and the width shrinks to 2100 - 200 - 381 = 1519.
    QTest::newRow("unprintable strip wider than the margin")
        << wideStrip << QRect(0, 200 - 42, 2100 - 200 - 381, 2620);
    PrinterMetrics shortArea = A4;
    shortArea.printableHeight = 5000;
    // 5000 pixels are 2116 tenths of a millimetre. The content starts at 158, so 1958 remain for
    // its height instead of 2620, and it ends exactly where the printable area does.
    QTest::newRow("printable area ends above the margin")
        << shortArea << QRect(250 - 42, 200 - 42, 1650, 5000 * 254 / 600 + 42 - 200);
}

void TestApplicationLayout::contentKeepsTheMarginsInsideThePrintableArea() {
    QFETCH(PrinterMetrics, printer);
    QFETCH(QRect, content);

    QCOMPARE(ApplicationLayout::contentOf(printer), content);
}

void TestApplicationLayout::sheetTooSmallOrUnknown_data() {
    QTest::addColumn<PrinterMetrics>("printer");
    QTest::addColumn<QString>("message");

    const QString tooSmall = QStringLiteral("Das Papier des Druckers ist zu klein für den Antrag: "
                                            "Es muss mindestens 145 × 155 mm groß sein");
    const QString unavailable =
        QStringLiteral("Operation auf ausgewähltem Drucker nicht verfügbar");
    // 105 by 148 mm, below the minimum in both directions.
    QTest::newRow("A6") << sheetOfPixels(2480, 3496) << tooSmall;
    // At 210 mm it is wide enough, but 2000 pixels are only 84.7 mm of length: each direction
    // counts on its own.
    QTest::newRow("a label roll") << sheetOfPixels(4961, 2000) << tooSmall;
    // With a usable resolution, a size of 0 is reported as paper that is too small, not as an
    // unavailable printer.
    QTest::newRow("no sheet") << sheetOfPixels(0, 0, 0) << tooSmall;
    // Without a resolution pixels cannot be turned into millimetres, so nothing can be said about
    // the paper's size and the other message is due.
    QTest::newRow("no resolution") << sheetOfPixels(4961, 7016, 100, 0) << unavailable;
    // 2,000,000,000 pixels still fit into an int, but at 1 dpi they are 508,000,000,000 tenths of
    // a millimetre, which do not.
    QTest::newRow("a sheet longer than any")
        << sheetOfPixels(4961, 2'000'000'000, 100, 1) << unavailable;
}

void TestApplicationLayout::sheetTooSmallOrUnknown() {
    QFETCH(PrinterMetrics, printer);
    QFETCH(QString, message);

    try {
        ApplicationLayout::contentOf(printer);
        // Reached when contentOf returns normally; without this line a missing exception would
        // pass unnoticed.
        QFAIL("no error");
    } catch (const AppError& error) {
        QCOMPARE(error.kind(), AppError::Kind::Printer);
        QCOMPARE(error.message(), message);
    }
}

// Holds for letter and statement alike, so tests call it before looking at details. A failing
// check leaves this function and marks the test as failed, but the caller goes on with its next
// statement.
void TestApplicationLayout::checkPages(const QList<Page>& pages, const QRect& content) {
    for (int index = 0; index < pages.size(); ++index) {
        const Page& page = pages.at(index);
        const QString counter = QStringLiteral("Seite %1 von %2").arg(index + 1).arg(pages.size());
        // Counted as well as looked up: the search below would still succeed if a second counter
        // stood on the page.
        QCOMPARE(std::count_if(page.texts.begin(), page.texts.end(),
                               [](const Text& t) { return t.text.startsWith(u"Seite "); }),
                 1);
        QVERIFY2(find(page, counter), qPrintable(counter));
        for (int a = 0; a < page.texts.size(); ++a) {
            const Text& text = page.texts.at(a);
            QVERIFY2(content.contains(boxOf(text)), qPrintable(describe(text)));
            // Starting at a + 1 compares each pair once and no text with itself, which would
            // always intersect.
            for (int b = a + 1; b < page.texts.size(); ++b) {
                QVERIFY2(!boxOf(text).intersects(boxOf(page.texts.at(b))),
                         qPrintable(describe(text) + u" meets " + describe(page.texts.at(b))));
            }
        }
        // Lines end at the content's right edge, which texts end before.
        const QRect lineArea = content.adjusted(0, 0, 1, 0);
        // On A4 the content runs from 208 to 1857 as QRect counts it, and its width of 1650 puts
        // the end of a full line at 1858. The area widened by one lets that point in.
        for (const PrintedPage::Line& line : page.lines) {
            QVERIFY(lineArea.contains(line.from) && lineArea.contains(line.to));
        }
    }
}

void TestApplicationLayout::statementListsEveryReceiptOnceWithItsSums_data() {
    QTest::addColumn<PrinterMetrics>("printer");
    QTest::addColumn<int>("count");

    for (const int count : {0, 1, 2, 45, 46, 47, 120, 1000}) {
        QTest::addRow("A4, %d receipts", count) << A4 << count;
    }
    QTest::newRow("Letter, 120 receipts") << Letter << 120;
    QTest::newRow("A5, 120 receipts") << A5 << 120;
}

// Every page after the letter repeats the title and the table's header; the rows follow each
// other in order of date and number across the pages, each once; the sum is carried from the
// foot of a page to the head of the next and the total closes the table.
void TestApplicationLayout::statementListsEveryReceiptOnceWithItsSums() {
    QFETCH(PrinterMetrics, printer);
    QFETCH(int, count);

    // Given in reverse: the statement sorts them by date.
    QList<Receipt> given = receipts(count);
    std::reverse(given.begin(), given.end());
    const ExemptionApplication application = applicationWith(given);
    const QList<Page> pages = laidOut(application, printer);
    checkPages(pages, ApplicationLayout::contentOf(printer));

    QVERIFY(readingOf(pages.first()).contains(ApplicationLetter::subject(application.request)));
    // Stays -1 while the letter lasts; after that it is the index where the sums begin to be
    // checked.
    int firstStatementPage = -1;
    for (int index = 0; index < pages.size(); ++index) {
        const bool statement = isStatementPage(pages.at(index), 2026);
        if (statement && firstStatementPage < 0) {
            firstStatementPage = index;
        }
        // The letter first, then only the statement.
        QCOMPARE(statement, firstStatementPage >= 0);
        if (!statement) {
            continue;
        }
        const Page& page = pages.at(index);
        // Not null, since isStatementPage has just found the same title on this page.
        const Text* title = find(page, ApplicationLayout::statementTitle(2026));
        const Text* header = find(page, QStringLiteral("Zuzahlung für"));
        QVERIFY(header && header->bold && title->topLeft.y() < header->topLeft.y());
        QStringList headers;
        for (const Text& text : lineOf(page, *header)) {
            headers.append(text.text);
        }
        QCOMPARE(headers, (QStringList{QStringLiteral("Nr."), QStringLiteral("Datum"),
                                       QStringLiteral("Zuzahlung für"), QStringLiteral("Betrag")}));
    }
    // Index 0 would mean a statement without a letter before it, and -1 no statement at all.
    QVERIFY(firstStatementPage >= 1);

    const QList<PrintedRow> rows = rowsOf(pages, 2026);
    // Must come before the loop below, which reads count rows by index: a failed comparison ends
    // the test here.
    QCOMPARE(rows.size(), count);
    // The receipts by date are those of the numbers 1 to count, as their dates grow with k
    // within the year's first 365 days only for k * 7 < 365; so compare with the sorted order.
    QList<YearReceipts::Entry> byDate = application.receipts.dated;
    qint64 carried = 0;
    // -1 marks a page without rows; 0 would not do, as it is a possible sum.
    QList<qint64> carriedAtPageEnd(pages.size(), -1);
    for (int index = 0; index < count; ++index) {
        const PrintedRow& row = rows.at(index);
        const YearReceipts::Entry& entry = byDate.at(index);
        QCOMPARE(row.number, QStringLiteral("%1.").arg(index + 1));
        QCOMPARE(row.date, entry.date.toString(QStringLiteral("dd.MM.yyyy")));
        QCOMPARE(row.fee, euros(*entry.cents));
        carried += *entry.cents;
        // Overwritten by each further row of the same page, so what remains is the sum up to the
        // page's last row.
        carriedAtPageEnd[row.page] = carried;
    }
    QCOMPARE(carried, application.paidCents);

    const QString total = QStringLiteral("Summe der Zuzahlungen 2026");
    qint64 broughtForward = 0;
    for (int index = firstStatementPage; index < pages.size(); ++index) {
        const Page& page = pages.at(index);
        const bool last = index == pages.size() - 1;
        // The order within this loop matters: the head of the page is compared with the sum of the
        // pages before, then the page's own rows are taken in, then its foot is compared. If the
        // rows up to a foot make 606 cents, that page must show them as Zwischensumme and the next
        // one as Übertrag.
        QCOMPARE(sumOf(page, QStringLiteral("Übertrag")),
                 index == firstStatementPage ? std::nullopt : std::optional(euros(broughtForward)));
        // A page without rows, such as one that holds just the total, keeps the sum brought
        // forward.
        if (carriedAtPageEnd[index] >= 0) {
            broughtForward = carriedAtPageEnd[index];
        }
        QCOMPARE(sumOf(page, QStringLiteral("Zwischensumme")),
                 last ? std::nullopt : std::optional(euros(broughtForward)));
        QCOMPARE(sumOf(page, total), last ? std::optional(euros(carried)) : std::nullopt);
    }
    // Without receipts a statement is still printed: its total is that of 0 cents, and this
    // sentence takes the place of the rows.
    if (count == 0) {
        QVERIFY(find(pages.last(), QStringLiteral("Für 2026 sind keine Zuzahlungen eingetragen.")));
    }
}

void TestApplicationLayout::longPurposesAreWrappedNeverCut_data() {
    QTest::addColumn<QString>("purpose");
    // Whether the lines break only between words.
    QTest::addColumn<bool>("betweenWords");

    QStringList words;
    // The words are numbered and so all differ: one that is lost, doubled or out of place shows in
    // the comparison.
    for (int word = 1; word <= 60; ++word) {
        words.append(QStringLiteral("Wort%1").arg(word));
    }
    QTest::newRow("sixty words") << words.join(u' ') << true;
    // 400 characters without a space leave no place to break between words, so the word itself has
    // to be divided.
    QTest::newRow("one word wider than the column") << QString(400, u'W') << false;
    QTest::newRow("a long word among short ones")
        << QStringLiteral("Hilfsmittel ") + QString(150, u'x') + QStringLiteral(" Rollator")
        << false;
    // Each of the 90 characters takes two UTF-16 units in a QString, so the measuring function
    // sees a run of 180.
    QTest::newRow("characters beyond the basic plane")
        << QString::fromUtf8("Zahnersatz ") + QString::fromUtf8("\U0001F9B7").repeated(90) << false;
    QStringList many;
    for (int word = 1; word <= 3000; ++word) {
        many.append(QStringLiteral("w%1").arg(word));
    }
    QTest::newRow("longer than a page") << many.join(u' ') << true;
}

// The receipt's purpose, read back from its lines, is whole; other receipts around it keep their
// places and sums.
void TestApplicationLayout::longPurposesAreWrappedNeverCut() {
    QFETCH(QString, purpose);
    QFETCH(bool, betweenWords);

    QList<Receipt> given = receipts(60);
    // Index 29 is row 30, as rows count from 1. Replacing the receipt in its place leaves the rows
    // of the other 59 as they were.
    given[29] = receipt(30, purpose);
    const ExemptionApplication application = applicationWith(given);
    const QList<Page> pages = laidOut(application, A4);
    checkPages(pages, ApplicationLayout::contentOf(A4));
    QCOMPARE(rowsOf(pages, 2026).size(), 60);

    // The lines in the purpose column from the receipt's number to the next receipt's.
    const int position =
        int(std::find_if(application.receipts.dated.begin(), application.receipts.dated.end(),
                         [](const auto& entry) { return entry.row == 30; }) -
            application.receipts.dated.begin());
    // The statement numbers by date, so the printed number comes from the position in the sorted
    // list: position 29 prints "30.", and "31." marks where the next receipt begins.
    const QString number = QStringLiteral("%1.").arg(position + 1);
    const QString next = QStringLiteral("%1.").arg(position + 2);
    QStringList lines;
    // Kept across pages, because a long purpose goes on over the page's end, where no number is
    // printed again.
    bool inside = false;
    for (const Page& page : pages) {
        if (!isStatementPage(page, 2026)) {
            continue;
        }
        const int purposeLeft = find(page, QStringLiteral("Zuzahlung für"))->topLeft.x();
        QList<Text> texts = page.texts;
        // Needed for the scan below: number and first line of the purpose share a y, and the
        // smaller x brings the number first, so that line is already inside.
        std::sort(texts.begin(), texts.end(), [](const Text& a, const Text& b) {
            return std::pair(a.topLeft.y(), a.topLeft.x()) <
                   std::pair(b.topLeft.y(), b.topLeft.x());
        });
        for (const Text& text : std::as_const(texts)) {
            // The next number ends the purpose; if the receipt is the last one there is none, and
            // the line of the total ends it instead. The sums at the foot and head of a page fall
            // between lines of a divided purpose and are skipped by name.
            if (!text.bold && text.text == number) {
                inside = true;
            } else if ((!text.bold && text.text == next) || text.text.startsWith(u"Summe ")) {
                inside = false;
            } else if (inside && !text.bold && text.topLeft.x() == purposeLeft &&
                       !text.text.isEmpty() && text.text != QStringLiteral("Zwischensumme") &&
                       text.text != QStringLiteral("Übertrag")) {
                lines.append(text.text);
            }
        }
    }
    // A purpose left on a single line would pass the comparison below without any wrapping having
    // been tested.
    QVERIFY(lines.size() > 1);
    if (betweenWords) {
        QCOMPARE(lines.join(u' '), purpose);
    } else {
        // A break inside a word leaves no space behind and a break between words swallows one, and
        // the lines do not tell which it was. Both sides are therefore compared without spaces.
        QCOMPARE(lines.join(QString()).remove(u' '), QString(purpose).remove(u' '));
    }
}

void TestApplicationLayout::undatedRowsFollowTheTotalUnsummed_data() {
    QTest::addColumn<int>("undated");
    QTest::newRow("two") << 2;
    // More than a page: the heading and the table's header come again on the next.
    QTest::newRow("a hundred") << 100;
}

// After the total, under their own heading, with the ledger's row numbers; rows of other years
// appear nowhere.
void TestApplicationLayout::undatedRowsFollowTheTotalUnsummed() {
    QFETCH(int, undated);

    QList<Receipt> given{
        receipt(1),
        {QStringLiteral("20.12.2025"), QStringLiteral("Vorjahr A"), QStringLiteral("99,00")}};
    // The receipt of the previous year holds row 2 of the ledger, so these take the rows from 3
    // on. Their date has no day and cannot be read as one.
    for (int k = 0; k < undated; ++k) {
        given.append({QStringLiteral("Anfang März"), QStringLiteral("Ohne Datum %1").arg(k),
                      QStringLiteral("1,00")});
    }
    given.append(receipt(2));
    given.append(
        {QStringLiteral("02.01.2027"), QStringLiteral("Folgejahr B"), QStringLiteral("5")});
    const ExemptionApplication application = applicationWith(given);
    const QList<Page> pages = laidOut(application, A4);
    checkPages(pages, ApplicationLayout::contentOf(A4));

    const QString heading = QStringLiteral("Ohne erkennbares Datum, nicht in der Summe enthalten");
    QString all;
    int totalPage = -1;
    for (int index = 0; index < pages.size(); ++index) {
        // The space keeps the last word of one page apart from the first of the next.
        all += readingOf(pages.at(index)) + u' ';
        if (find(pages.at(index), QStringLiteral("Summe der Zuzahlungen 2026"))) {
            totalPage = index;
        }
    }
    QVERIFY(!all.contains(u"Vorjahr") && !all.contains(u"Folgejahr"));
    // Receipts 1 and 2 alone, 303 cents: the 1,00 of each undated row and the amounts of 2025 and
    // 2027 must not be in it.
    QCOMPARE(sumOf(pages.at(totalPage), QStringLiteral("Summe der Zuzahlungen 2026")),
             std::optional(euros(101 + 202)));
    const Text* total = find(pages.at(totalPage), QStringLiteral("Summe der Zuzahlungen 2026"));
    // An exact match, so the heading of a continued page, with its addition in brackets, would not
    // be taken for the first one.
    const Text* first = find(pages.at(totalPage), heading);
    QVERIFY(first && first->bold && first->topLeft.y() > total->topLeft.y());

    // Rows 3 to undated + 2 of the ledger, in order; the heading continued on every later page.
    int expectedRow = 3;
    for (int index = totalPage; index < pages.size(); ++index) {
        const Page& page = pages.at(index);
        if (index > totalPage) {
            QVERIFY(find(page, heading + QStringLiteral(" (Fortsetzung)")));
            QVERIFY(find(page, QStringLiteral("Zeile")));
        }
        // Texts are taken in the page's stored order, so the check also needs the layout to add
        // the rows from top to bottom.
        for (const Text& text : page.texts) {
            if (text.text.startsWith(u"Ohne Datum ")) {
                const QList<Text> line = lineOf(page, text);
                QCOMPARE(line.first().text, QStringLiteral("%1.").arg(expectedRow));
                QCOMPARE(line.at(1).text, QStringLiteral("Anfang März"));
                QCOMPARE(line.last().text, euros(100));
                ++expectedRow;
            }
        }
    }
    // Shows that none is missing: two undated rows are 3 and 4 and leave the counter at 5.
    QCOMPARE(expectedRow, undated + 3);
}

void TestApplicationLayout::letterAsksForWhatTheHouseholdNeeds_data() {
    QTest::addColumn<ExemptionRequest>("request");
    QTest::addColumn<bool>("chronic");
    QTest::addColumn<bool>("benefit");
    QTest::addColumn<int>("receiptCount");
    QTest::addColumn<QStringList>("says");
    QTest::addColumn<QStringList>("saysNot");

    const QString incomes = QStringLiteral("Nachweise der Bruttoeinnahmen zum Lebensunterhalt");
    const QString certificate = QStringLiteral("(Muster 55)");
    const QString notice = QStringLiteral("Bescheid über den Bezug von Bürgergeld, Grundsicherung "
                                          "oder Sozialhilfe");
    // 3 receipts of 1,01 + 2,02 + 3,03 € against a limit of 1,00 €.
    QTest::newRow("refund, to the account given")
        << ExemptionRequest::of(2026, 2026, 100, 606) << false << false << 3
        << QStringList{QStringLiteral("für den Rest des Jahres 2026, da die Belastungsgrenze von "
                                      "1,00 € erreicht ist, und die Erstattung der Zuzahlungen, "
                                      "die darüber hinaus gezahlt wurden: 5,06 €."),
                       QStringLiteral("IBAN DE02120300000000202051"),
                       QStringLiteral("3 Originalbelege der Zuzahlungen 2026"), incomes}
        << QStringList{QStringLiteral("Vorauszahlung"), certificate, notice};
    // Nothing has been paid, so there is nothing to refund and no receipt to enclose. The word in
    // the singular also rules out the plural, which begins with it.
    QTest::newRow("prepayment of the limit")
        << ExemptionRequest::of(2026, 2026, 100, 0) << false << false << 0
        << QStringList{QStringLiteral("für das Jahr 2026 im Voraus gegen Vorauszahlung der "
                                      "Belastungsgrenze von 1,00 €."),
                       incomes}
        << QStringList{QStringLiteral("Erstattung"), QStringLiteral("IBAN"),
                       QStringLiteral("Originalbeleg")};
    // 101 cents against a limit of 100: the limit is passed by a single cent, and the one receipt
    // is named in the singular.
    QTest::newRow("chronic illness: the certificate")
        << ExemptionRequest::of(2026, 2026, 100, 101) << true << false << 1
        << QStringList{QStringLiteral("1 Originalbeleg der Zuzahlungen 2026,"), certificate,
                       incomes}
        << QStringList{notice};
    QTest::newRow("benefit: its notice instead of the incomes")
        << ExemptionRequest::of(2026, 2026, 100, 303) << true << true << 2
        << QStringList{notice, certificate} << QStringList{incomes};
}

void TestApplicationLayout::letterAsksForWhatTheHouseholdNeeds() {
    QFETCH(ExemptionRequest, request);
    QFETCH(bool, chronic);
    QFETCH(bool, benefit);
    QFETCH(int, receiptCount);
    QFETCH(QStringList, says);
    QFETCH(QStringList, saysNot);

    // The request carries its own sum of payments, so the number of receipts in a data row has to
    // fit it: 3 receipts make the 606 cents of the first. The limit set below equals that of all
    // the requests.
    ExemptionApplication application = applicationWith(receipts(receiptCount));
    application.request = request;
    application.persons.first().chronic =
        chronic ? HouseholdMember::Chronic::Certificate : HouseholdMember::Chronic::No;
    // A household with the benefit proves it by the notice, so its income mark is taken away
    // together with setting the flag.
    application.persons.first().income = !benefit;
    application.benefit = benefit;
    application.limitCents = 100;
    const QList<Page> pages = laidOut(application, A4);
    const Page& letter = pages.first();
    // Sentences wrap on the page, so they are looked for in the joined text and not among single
    // texts.
    const QString text = readingOf(letter);
    for (const QString& part : std::as_const(says)) {
        QVERIFY2(text.contains(part), qPrintable(part + u" not in: " + text));
    }
    for (const QString& part : std::as_const(saysNot)) {
        QVERIFY2(!text.contains(part), qPrintable(part));
    }

    // The sender at the top left, the date at the right, the closing with its lines to sign.
    const QRect content = ApplicationLayout::contentOf(A4);
    // The first text in stored order, not by position; the next check then pins it to the
    // content's corner.
    QCOMPARE(letter.texts.first().text, QStringLiteral("Erika Muster"));
    QCOMPARE(letter.texts.first().topLeft, content.topLeft());
    const Text* date = find(letter, QStringLiteral("18.12.2026"));
    QVERIFY(date);
    // Both sides are the last column inside, so a date that ends flush with the content gives
    // equal values.
    QCOMPARE(boxOf(*date).right(), content.right());
    const Text* subject = find(letter, ApplicationLetter::subject(application.request));
    QVERIFY(subject && subject->bold);
    const Text* closing = find(letter, QStringLiteral("Mit freundlichen Grüßen"));
    const Text* signature = find(letter, QStringLiteral("Unterschrift Erika Muster"));
    QVERIFY(closing && signature && find(letter, QStringLiteral("Ort, Datum")));
    QVERIFY(signature->topLeft.y() > closing->topLeft.y());
    QCOMPARE(letter.lines.size(), 2);
}

void TestApplicationLayout::recipientInTheWindowOfAnEnvelope_data() {
    QTest::addColumn<PrinterMetrics>("printer");
    QTest::addColumn<QStringList>("sender");
    QTest::newRow("A4") << A4 << QStringList{QStringLiteral("Erika Muster")};
    // More lines above the field than the letterhead has room for push the field down.
    QTest::newRow("Letter, a sender of twelve lines")
        << Letter << QStringList(60, QStringLiteral("Erika Muster"));
}

// DIN 5008, form B: the field 45 mm from the sheet's top and 20 mm from its left, its text from
// 25 mm; the sender's line at the foot of its first 17.7 mm, the insurer's address of three lines
// below, then the date and the subject below the field's 45 mm.
void TestApplicationLayout::recipientInTheWindowOfAnEnvelope() {
    QFETCH(PrinterMetrics, printer);
    QFETCH(QStringList, sender);

    ExemptionApplication application = applicationWith(receipts(2));
    // Sixty names of 12 characters joined by spaces are 779 characters, which wrap over many
    // lines. The surname is emptied so that the whole sender is in this one field.
    application.applicant.firstName = sender.join(u' ');
    application.applicant.name.clear();
    application.applicant.insurerStreet = QStringLiteral("Postfach 10 05 55");
    application.applicant.insurerPlace = QStringLiteral("40005 Düsseldorf");
    const Page letter = laidOut(application, printer).first();
    const QRect content = ApplicationLayout::contentOf(printer);
    // The content begins at the top margin of 20 mm and the left one of 25 mm.
    const QPoint sheet = content.topLeft() - QPoint(250, 200);

    const Text* insurer = find(letter, QStringLiteral("AOK Rheinland"));
    const Text* street = find(letter, QStringLiteral("Postfach 10 05 55"));
    const Text* place = find(letter, QStringLiteral("40005 Düsseldorf"));
    const Text* back = find(
        letter,
        QStringLiteral("%1 · Heidestraße 17 · 51147 Köln").arg(application.applicant.firstName));
    QVERIFY(insurer && street && place);
    // Measured from the corner of the sheet, which lies outside the printable area: on A4 the
    // content starts at 208, 158, so the corner is at -42, -42 and the address at x 208.
    QCOMPARE(insurer->topLeft.x(), sheet.x() + 250);
    QVERIFY(street->topLeft.y() > insurer->topLeft.y());
    QVERIFY(place->topLeft.y() > street->topLeft.y());
    const Text* date = find(letter, QStringLiteral("18.12.2026"));
    const Text* subject = find(letter, ApplicationLetter::subject(application.request));
    QVERIFY(date && subject);
    QVERIFY(subject->topLeft.y() > date->topLeft.y());
    if (sender.size() == 1) {
        // 627 is the 45 mm down to the field plus the 17.7 mm kept for the sender's line; on A4
        // that is y 585 in the page's coordinates.
        QCOMPARE(insurer->topLeft.y(), sheet.y() + 627);
        QVERIFY(back);
        QVERIFY(back->height < insurer->height);
        QVERIFY(back->topLeft.y() >= sheet.y() + 450);
        QVERIFY(back->topLeft.y() + back->height <= insurer->topLeft.y());
        QVERIFY(place->topLeft.y() + place->height <= sheet.y() + 900);
        // 900 is the lower edge of the field, 45 mm from the top plus its height of 45 mm: the
        // address must end by then, and the date may begin there.
        QVERIFY(date->topLeft.y() >= sheet.y() + 900);
    } else {
        // Below what the letterhead holds, as far as it reaches, nothing overlapping.
        QVERIFY(insurer->topLeft.y() > sheet.y() + 627);
        // Whatever begins above the address must also end above it, which a long letterhead would
        // break if the field kept its place.
        for (const Text& text : letter.texts) {
            if (text.topLeft.y() < insurer->topLeft.y()) {
                QVERIFY2(text.topLeft.y() + text.height <= insurer->topLeft.y(),
                         qPrintable(describe(text)));
            }
        }
    }
}

void TestApplicationLayout::pagesAreCountedThenHandedOverOneByOne_data() {
    QTest::addColumn<int>("receiptCount");

    QTest::newRow("no receipt") << 0;
    QTest::newRow("a page of them") << 3;
    QTest::newRow("hundreds") << 700;
}

// Each page leaves the layout as soon as it is laid out, counted and with its counter; the count
// was known before the first, and the counting said how far it had come.
void TestApplicationLayout::pagesAreCountedThenHandedOverOneByOne() {
    QFETCH(int, receiptCount);

    const ExemptionApplication application = applicationWith(receipts(receiptCount));
    KeptPages kept;
    ApplicationLayout::layOut(application, ApplicationLayout::contentOf(A4), halfHeightPerCharacter,
                              kept);
    const int count = int(kept.pages.size());
    // Even without receipts there is a page of the letter and one of the statement.
    QVERIFY(count >= 2);
    // Written with parentheses this is a list of count entries, each of them count: three pages
    // give 3, 3, 3. So the full number was already known when the first page was handed over.
    QCOMPARE(kept.counts, QList<int>(count, count));
    QVERIFY(kept.reports >= count);
    // The pages must also arrive in order: the one at index 0 carries counter 1.
    for (int number = 1; number <= count; ++number) {
        QVERIFY(find(kept.pages.at(number - 1),
                     QStringLiteral("Seite %1 von %2").arg(number).arg(count)));
    }
}

// No GUI application is needed, as widths come from the measuring function above and not from
// fonts. The class is defined in a source file, so its moc output has to be included after it.
QTEST_GUILESS_MAIN(TestApplicationLayout)
#include "tst_applicationlayout.moc"
