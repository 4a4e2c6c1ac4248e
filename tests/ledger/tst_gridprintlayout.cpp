/*
 * Checks how the ledger's grid is laid out on paper, by plain numbers alone. Made-up printer
 * metrics go to GridPrintLayout::sheetOf, which yields the sheet's size, its rows per page and its
 * page count. That sheet, a grid and a page number then go to GridPrintLayout::page, whose texts
 * and lines are compared with the expected ones. Positions and heights are in tenths of a
 * millimetre, y growing downwards. Text widths come from a fixed formula passed in as a function,
 * so expected positions can be worked out by hand and do not depend on installed fonts.
 */
#include "ledger/GridPrintLayout.h"
#include "platform/core/AppError.h"
#include "platform/core/CellTable.h"

#include <QTest>

using GridPrintLayout::Sheet;
using PrintedPage::Line;
using PrintedPage::Page;
using PrintedPage::Text;

// Lets the data tables hold PrinterMetrics in a column. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(PrinterMetrics)

namespace {

const QString Title = QStringLiteral("Bisherige Zuzahlungen");
// Widths as on the screen; on paper a column takes four times as many tenths of a millimetre. From
// the left margin of 100 the columns start at 100, 100 + 4 * 25 = 200, 200 + 4 * 60 = 440 and 440
// + 4 * 215 = 1300. The last width moves nothing as long as there is no fifth column.
const QList<int> LedgerWidths = {25, 60, 215, 100};

// Width and height are in pixels of the given resolution, not in millimetres: pixels * 25.4 / dpi
// is the length in millimetres.
PrinterMetrics sheetOfPixels(int width, int height, int dpiX = 600, int dpiY = 600) {
    PrinterMetrics metrics;
    metrics.dpiX = dpiX;
    metrics.dpiY = dpiY;
    metrics.physicalWidth = width;
    metrics.physicalHeight = height;
    return metrics;
}

// 210.02 by 297.01 mm, just over the whole millimetres, so that dropping the fraction still gives
// 2100 by 2970. One pixel less across already counts as 209 mm.
const PrinterMetrics A4 = sheetOfPixels(4961, 7016);

// A quarter of the height per character and one more, so that a text measured in the wrong
// font height lands elsewhere and the widths of the title and the counters are odd.
int quarterHeightPerCharacter(const QString& text, int height, bool) {
    // Height 48 gives 12 per character and height 36 gives 9, both without a remainder. The bool
    // has no influence on the width.
    return int(text.size()) * height / 4 + 1;
}

// A ledger whose cells name their column and row, the header row as the ledger has it.
CellTable ledgerOf(int rows) {
    // The header is row 0 and counts as a row: five rows are the header and entries 1 to 4. No two
    // cells share a text, so a cell printed in another's place is noticed.
    CellTable grid(4, rows);
    grid.setRowTexts(0, {QStringLiteral("Nr."), QStringLiteral("Datum"),
                         QStringLiteral("Zuzahlung für"), QStringLiteral("Gebühr")});
    for (int row = 1; row < rows; ++row) {
        grid.setRowTexts(row, {QStringLiteral("%1.").arg(row), QStringLiteral("D%1").arg(row),
                               QStringLiteral("Z%1").arg(row), QStringLiteral("G%1").arg(row)});
    }
    return grid;
}

Page pageOf(const PrinterMetrics& printer, const CellGrid& grid, int number,
            const QList<int>& widths = LedgerWidths) {
    // The sheet is made from the grid's own row count, so the page total in the counter fits the
    // grid. Page numbers start at 1.
    const Sheet sheet = GridPrintLayout::sheetOf(printer, grid.rowCount());
    return GridPrintLayout::page(sheet, number, Title, grid, widths, quarterHeightPerCharacter);
}

// The texts of the rows: everything below the upper rule and above the lower one.
QList<Text> rowTextsOf(const Page& page) {
    QList<Text> rows;
    for (const Text& text : page.texts) {
        // Needs the upper rule first and the lower one last in page.lines. On A4 they lie at 200
        // and 2770, which leaves out the title at 50 and the counter at 2820. The order of
        // page.texts is kept, so comparing the result checks the order of the cells too.
        if (text.topLeft.y() > page.lines.first().from.y() &&
            text.topLeft.y() < page.lines.last().from.y()) {
            rows.append(text);
        }
    }
    return rows;
}

QString describe(const Text& text) {
    return QStringLiteral("\"%1\" at %2, %3 height %4")
        .arg(text.text)
        .arg(text.topLeft.x())
        .arg(text.topLeft.y())
        .arg(text.height);
}

} // namespace

namespace QTest {

// QCOMPARE shows differing values through this. QTest frees the returned string with delete[],
// hence qstrdup.
template <>
char* toString(const Text& text) {
    return qstrdup(describe(text).toUtf8().constData());
}

template <>
char* toString(const Line& line) {
    return qstrdup(QStringLiteral("%1, %2 to %3, %4 pen %5")
                       .arg(line.from.x())
                       .arg(line.from.y())
                       .arg(line.to.x())
                       .arg(line.to.y())
                       .arg(line.penWidth)
                       .toUtf8()
                       .constData());
}

} // namespace QTest

class TestGridPrintLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sheetAndPages_data();
    void sheetAndPages();
    void sheetTooShortOrUnknown_data();
    void sheetTooShortOrUnknown();
    void frameOfEveryPage_data();
    void frameOfEveryPage();
    void rowsFallOnPagesInOrder_data();
    void rowsFallOnPagesInOrder();
    void columnsStepByFourTimesTheirScreenWidth();
};

void TestGridPrintLayout::sheetAndPages_data() {
    QTest::addColumn<PrinterMetrics>("printer");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("rowsPerPage");
    QTest::addColumn<int>("pages");

    QTest::newRow("A4 portrait, the default ledger") << A4 << 5 << 2100 << 2970 << 53 << 1;
    QTest::newRow("53 rows fill one page") << A4 << 53 << 2100 << 2970 << 53 << 1;
    QTest::newRow("54 rows need two") << A4 << 54 << 2100 << 2970 << 53 << 2;
    QTest::newRow("106 rows fill two") << A4 << 106 << 2100 << 2970 << 53 << 2;
    QTest::newRow("120 rows need three") << A4 << 120 << 2100 << 2970 << 53 << 3;
    QTest::newRow("209.97 mm count as 209")
        << sheetOfPixels(4960, 7016) << 5 << 2090 << 2970 << 53 << 1;
    // 215.9 by 279.4 mm: the fraction is dropped in both directions.
    QTest::newRow("Letter") << sheetOfPixels(5100, 6600) << 5 << 2150 << 2790 << 49 << 1;
    QTest::newRow("A4 landscape") << sheetOfPixels(7016, 4961) << 54 << 2970 << 2100 << 35 << 2;
    // 2480 pixels across at 300 dpi are 209.97 mm, 7016 down at 600 dpi 297.01 mm.
    QTest::newRow("each direction by its own resolution")
        << sheetOfPixels(2480, 7016, 300, 600) << 5 << 2090 << 2970 << 53 << 1;
    // 1063 pixels at 600 dpi are 45.0 mm.
    QTest::newRow("45 mm tall: a row to a page")
        << sheetOfPixels(4961, 1063) << 5 << 2100 << 450 << 1 << 5;
}

void TestGridPrintLayout::sheetAndPages() {
    QFETCH(PrinterMetrics, printer);
    QFETCH(int, rows);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, rowsPerPage);
    QFETCH(int, pages);

    const Sheet sheet = GridPrintLayout::sheetOf(printer, rows);
    QCOMPARE(sheet.width, width);
    QCOMPARE(sheet.height, height);
    QCOMPARE(sheet.rowsPerPage, rowsPerPage);
    QCOMPARE(sheet.pageCount, pages);
}

void TestGridPrintLayout::sheetTooShortOrUnknown_data() {
    QTest::addColumn<PrinterMetrics>("printer");
    QTest::addColumn<QString>("message");

    const QString tooShort = QStringLiteral("Das Papier des Druckers ist zu kurz für den "
                                            "Ausdruck: Es muss mindestens 45 mm hoch sein");
    const QString unavailable =
        QStringLiteral("Operation auf ausgewähltem Drucker nicht verfügbar");
    // 1062 pixels are 44.96 mm, which count as 44.
    QTest::newRow("just under 45 mm") << sheetOfPixels(4961, 1062) << tooShort;
    QTest::newRow("44 mm") << sheetOfPixels(4961, 1040) << tooShort;
    // The resolution is known here, so the sheet counts as one of height 0 and is reported as too
    // short.
    QTest::newRow("no sheet") << sheetOfPixels(0, 0) << tooShort;
    QTest::newRow("no resolution across") << sheetOfPixels(4961, 7016, 0, 600) << unavailable;
    QTest::newRow("no resolution down") << sheetOfPixels(4961, 7016, 600, 0) << unavailable;
    // At 1 dpi this is 50.8 thousand million millimetres, more than a 32-bit int can hold.
    QTest::newRow("a sheet longer than any")
        << sheetOfPixels(4961, 2'000'000'000, 600, 1) << unavailable;
}

void TestGridPrintLayout::sheetTooShortOrUnknown() {
    QFETCH(PrinterMetrics, printer);
    QFETCH(QString, message);

    try {
        GridPrintLayout::sheetOf(printer, 5);
        // Reached only if sheetOf throws nothing; without it such a row would pass unnoticed.
        QFAIL("no error");
    } catch (const AppError& error) {
        QCOMPARE(error.kind(), AppError::Kind::Printer);
        QCOMPARE(error.message(), message);
    }
}

void TestGridPrintLayout::frameOfEveryPage_data() {
    QTest::addColumn<PrinterMetrics>("printer");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("counter");

    QTest::newRow("A4, the only page") << A4 << 5 << 1 << QStringLiteral("Seite: 1 von 1");
    QTest::newRow("A4, page 1 of 2") << A4 << 54 << 1 << QStringLiteral("Seite: 1 von 2");
    QTest::newRow("A4, page 2 of 2") << A4 << 54 << 2 << QStringLiteral("Seite: 2 von 2");
    // 540 rows at 49 to a page fill eleven pages and leave one row for the twelfth. Two-digit
    // numbers make the counter 16 characters long, which shifts its left edge.
    QTest::newRow("Letter, page 11 of 12")
        << sheetOfPixels(5100, 6600) << 49 * 11 + 1 << 11 << QStringLiteral("Seite: 11 von 12");
}

void TestGridPrintLayout::frameOfEveryPage() {
    QFETCH(PrinterMetrics, printer);
    QFETCH(int, rows);
    QFETCH(int, page);
    QFETCH(QString, counter);

    const Sheet sheet = GridPrintLayout::sheetOf(printer, rows);
    const Page printed = pageOf(printer, ledgerOf(rows), page);
    // Half the sheet less half the text, truncated: the 21 characters of the title are 253 wide
    // at height 48, the counter's at height 36 are 9 per character and one more.
    const int middle = sheet.width / 2;
    // On A4 the title starts at 1050 - 126 = 924. Halving the difference in one go, (2100 - 253) /
    // 2, would give 923, so the odd width tells the two ways apart. The outer parentheses keep the
    // macro from splitting its arguments at the commas in the braces.
    QCOMPARE(printed.texts.first(), (Text{{middle - 126, 50}, 48, Title}));
    const Text expectedCounter{
        {middle - (int(counter.size()) * 9 + 1) / 2, sheet.height - 150}, 36, counter};
    // The title has to be the first text, while the counter may stand anywhere in the list.
    QVERIFY(printed.texts.contains(expectedCounter));
    QCOMPARE(printed.lines.size(), 2);
    // The rules run 100 past the sheet's width, to 2200 on A4.
    QCOMPARE(printed.lines.at(0), (Line{{0, 200}, {sheet.width + 100, 200}, 3}));
    QCOMPARE(printed.lines.at(1),
             (Line{{0, sheet.height - 200}, {sheet.width + 100, sheet.height - 200}, 3}));
    // Title, counter and the cells of the rows: nothing else.
    const int rowsOnPage = qMin(sheet.rowsPerPage, rows - (page - 1) * sheet.rowsPerPage);
    QCOMPARE(printed.texts.size(), 2 + 4 * rowsOnPage);
}

void TestGridPrintLayout::rowsFallOnPagesInOrder_data() {
    QTest::addColumn<PrinterMetrics>("printer");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<int>("rowsOnPage");

    QTest::newRow("default ledger, header first") << A4 << 5 << 1 << 0 << 5;
    QTest::newRow("54 rows: 53 on page 1") << A4 << 54 << 1 << 0 << 53;
    QTest::newRow("54 rows: the 54th alone on page 2") << A4 << 54 << 2 << 53 << 1;
    // Pages 1 and 2 take rows 0 to 52 and 53 to 105, which leaves 106 to 119.
    QTest::newRow("120 rows: page 3 holds the last 14") << A4 << 120 << 3 << 106 << 14;
    QTest::newRow("45 mm: one row a page") << sheetOfPixels(4961, 1063) << 5 << 4 << 3 << 1;
}

void TestGridPrintLayout::rowsFallOnPagesInOrder() {
    QFETCH(PrinterMetrics, printer);
    QFETCH(int, rows);
    QFETCH(int, page);
    QFETCH(int, firstRow);
    QFETCH(int, rowsOnPage);

    const CellTable grid = ledgerOf(rows);
    const QList<Text> printed = rowTextsOf(pageOf(printer, grid, page));
    QList<Text> expected;
    for (int slot = 0; slot < rowsOnPage; ++slot) {
        // Slots start again at 0 on each page, so the header's place at 230 goes to an ordinary
        // row from page 2 on. On A4 slot 52 lies at 2726 and ends at 2766, just above the rule at
        // 2770; a further row would start at 2774.
        const int y = 230 + 48 * slot;
        const QStringList cells = grid.rowTexts(firstRow + slot);
        expected += {{{100, y}, 40, cells[0]},
                     {{200, y}, 40, cells[1]},
                     {{440, y}, 40, cells[2]},
                     {{1300, y}, 40, cells[3]}};
    }
    QCOMPARE(printed, expected);
}

void TestGridPrintLayout::columnsStepByFourTimesTheirScreenWidth() {
    CellTable grid(5, 2);
    // Wider than its column: it runs on into the next one, whole.
    const QString longPurpose(300, u'W');
    grid.setRowTexts(1, {QStringLiteral("1."), QStringLiteral("01.02.2004"), longPurpose,
                         QStringLiteral("10,00"), QStringLiteral("extra")});
    // A fifth column, as a ledger file may give, has no width yet to step by.
    const QList<Text> printed = rowTextsOf(pageOf(A4, grid, 1, {25, 60, 200, 100}));

    // Two rows of five cells: row 0 was given no texts, yet its cells are in the list as well.
    // They come first, so the row under test starts at index 5.
    QCOMPARE(printed.size(), 10);
    const QList<Text> secondRow = printed.mid(5);
    // The long text leaves the cells after it where they were. The fifth column starts at 1240 + 4
    // * 100 = 1640, by the fourth column's width; its own is not needed.
    QCOMPARE(secondRow, (QList<Text>{{{100, 278}, 40, QStringLiteral("1.")},
                                     {{200, 278}, 40, QStringLiteral("01.02.2004")},
                                     {{440, 278}, 40, longPurpose},
                                     {{1240, 278}, 40, QStringLiteral("10,00")},
                                     {{1640, 278}, 40, QStringLiteral("extra")}}));
}

// No GUI application is started, which suffices because no font is measured here.
QTEST_GUILESS_MAIN(TestGridPrintLayout)
#include "tst_gridprintlayout.moc"
