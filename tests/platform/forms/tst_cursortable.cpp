/*
 * Checks that cursors registered under a number come back by that number, that a failed load
 * leaves the number's entry alone, and that a number without an entry gives the arrow.
 * Registrations are made on no object and are not taken back here, so the test functions keep to
 * numbers that the others do not use.
 */
#include "platform/forms/CursorTable.h"

#include <QBitmap>
#include <QTest>

class TestCursorTable : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void handResourceIsTwoColourCursorWithHotSpot();
    void failedLoadRegistersNothing();
    void unregisteredNumbersShowArrow();
};

void TestCursorTable::handResourceIsTwoColourCursorWithHotSpot() {
    QVERIFY(CursorTable::registerResource(CursorTable::Hand, QStringLiteral("HAND")));
    const QCursor hand = CursorTable::cursor(CursorTable::Hand);
    QCOMPARE(hand.shape(), Qt::BitmapCursor);
    QCOMPARE(hand.hotSpot(), QPoint(5, 0));
    const QImage image = hand.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(32, 32));
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0) {
                colours.insert(image.pixel(x, y));
            }
        }
    }
    // qRgb sets full opacity, so a half-transparent pixel would add a third colour and fail here.
    QCOMPARE(colours, (QSet<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}));
    // The hot spot is the tip of the finger: drawn, not transparent.
    QVERIFY(qAlpha(image.pixel(5, 0)) != 0);
}

void TestCursorTable::failedLoadRegistersNothing() {
    const QCursor before(Qt::CrossCursor);
    // A cursor other than the arrow, so that an entry lost to the failed load would show.
    CursorTable::registerCursor(4711, before);
    QVERIFY(!CursorTable::loadResource(QStringLiteral("NOSUCHCURSOR")));
    QVERIFY(!CursorTable::registerResource(4711, QStringLiteral("NOSUCHCURSOR")));
    QCOMPARE(CursorTable::cursor(4711).shape(), Qt::CrossCursor);

    // With nothing registered before, the failure must leave the number without an entry.
    QVERIFY(!CursorTable::registerResource(4712, QStringLiteral("NOSUCHCURSOR")));
    QCOMPARE(CursorTable::cursor(4712).shape(), Qt::ArrowCursor);
}

void TestCursorTable::unregisteredNumbersShowArrow() {
    QCOMPARE(CursorTable::cursor(CursorTable::Default).shape(), Qt::ArrowCursor);
    QCOMPARE(CursorTable::cursor(-3).shape(), Qt::ArrowCursor);
}

QTEST_MAIN(TestCursorTable)
#include "tst_cursortable.moc"
