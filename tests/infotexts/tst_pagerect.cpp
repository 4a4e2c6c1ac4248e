/*
 * Checks two conversions against tables of worked numbers: page margins in millimetres to a
 * rectangle in printer pixels, and such a rectangle from pixels to twips. Each _data function
 * fills the rows, and the slot it is named after compares one row at a time. The first conversion
 * rounds half to even while the second cuts off the fraction, so the two must not share a rounding
 * helper.
 */
#include "infotexts/PageRect.h"

#include <QTest>

Q_DECLARE_METATYPE(PrinterMetrics)
Q_DECLARE_METATYPE(PageRect)

namespace {

PrinterMetrics printer(int dpi, int width, int height, int offsetX, int offsetY) {
    PrinterMetrics metrics;
    metrics.dpiX = metrics.dpiY = dpi;
    metrics.printableWidth = width;
    metrics.printableHeight = height;
    metrics.offsetX = offsetX;
    metrics.offsetY = offsetY;
    return metrics;
}

} // namespace

namespace QTest {

// QCOMPARE uses this specialisation to print both rectangles when they differ. It frees the string
// with delete[], which is why a qstrdup copy is returned.
template <>
char* toString(const PageRect& rect) {
    const QByteArray text = QByteArray::number(rect.left) + ", " + QByteArray::number(rect.top) +
                            " to " + QByteArray::number(rect.right) + ", " +
                            QByteArray::number(rect.bottom);
    return qstrdup(text.constData());
}

} // namespace QTest

class TestPageRect : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void marginsToPageRect_data();
    void marginsToPageRect();
    void inTwips_data();
    void inTwips();
};

void TestPageRect::marginsToPageRect_data() {
    QTest::addColumn<PrinterMetrics>("metrics");
    QTest::addColumn<QList<double>>("margins");
    QTest::addColumn<PageRect>("expected");

    const QList<double> twenty = {20, 20, 20, 20};
    // 20 mm are 472.44 pixels at 600 dpi.
    QTest::newRow("600 dpi, equal strips")
        << printer(600, 4760, 6816, 100, 100) << twenty << PageRect{372, 372, 4388, 6444};
    // 20 mm are 236.22 pixels, rounded to 236. Left is 236 - 50 = 186 and right is 2380 + 50 - 236
    // = 2194: the strip on the right is taken to be as wide as the left one.
    QTest::newRow("300 dpi") << printer(300, 2380, 3408, 50, 50) << twenty
                             << PageRect{186, 186, 2194, 3222};
    QTest::newRow("right edge moves with the left strip")
        << printer(600, 4760, 6816, 120, 100) << twenty << PageRect{352, 372, 4408, 6444};
    // 20.0025 mm are exactly 472.5 pixels; rounding half away from zero would give 473.
    QTest::newRow("half-way to the even 472")
        << printer(600, 4760, 6816, 100, 100) << QList<double>{20.0025, 20.0025, 20.0025, 20.0025}
        << PageRect{372, 372, 4388, 6444};
    // 2.5, 7.5, 12.5 and 17.5 pixels.
    QTest::newRow("half-way, down and up to even")
        << printer(254, 2000, 2800, 0, 0) << QList<double>{0.25, 0.75, 1.25, 1.75}
        << PageRect{2, 8, 1988, 2782};
    // The margin of 472 pixels lies inside the strip of 500, so left is 472 - 500 = -28; the
    // result is not clamped to 0 or to the printable size.
    QTest::newRow("strip wider than the margin")
        << printer(600, 4000, 6000, 500, 500) << twenty << PageRect{-28, -28, 4028, 6028};
}

void TestPageRect::marginsToPageRect() {
    QFETCH(PrinterMetrics, metrics);
    QFETCH(QList<double>, margins);
    QFETCH(PageRect, expected);

    QCOMPARE(MarginsToPageRect(metrics, margins[0], margins[1], margins[2], margins[3]), expected);
}

void TestPageRect::inTwips_data() {
    QTest::addColumn<PageRect>("rect");
    QTest::addColumn<int>("dpiX");
    QTest::addColumn<int>("dpiY");
    QTest::addColumn<PageRect>("expected");

    // 372 pixels at 600 dpi are 892.8 twips.
    QTest::newRow("600 dpi") << PageRect{372, 372, 4388, 6444} << 600 << 600
                             << PageRect{892, 892, 10531, 15465};
    QTest::newRow("each axis its own resolution")
        << PageRect{186, 372, 2194, 6444} << 300 << 600 << PageRect{892, 892, 10531, 15465};
    // -28 * 1440 / 600 is -67.2, which gives -67 where rounding down would give -68.
    QTest::newRow("negative coordinates truncate toward zero")
        << PageRect{-28, -28, 4028, 6028} << 600 << 600 << PageRect{-67, -67, 9667, 14467};
}

void TestPageRect::inTwips() {
    QFETCH(PageRect, rect);
    QFETCH(int, dpiX);
    QFETCH(int, dpiY);
    QFETCH(PageRect, expected);

    QCOMPARE(pageRectInTwips(rect, dpiX, dpiY), expected);
}

QTEST_GUILESS_MAIN(TestPageRect)
#include "tst_pagerect.moc"
