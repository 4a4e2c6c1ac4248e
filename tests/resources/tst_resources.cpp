/*
 * Checks the pictures compiled into the program, first the GIF's raw bytes and then its decoded
 * pixels, and compares the application icon with the same resources. The byte checks rely on fixed
 * offsets, so the tests of size, signature and palette come before the reads that depend on them.
 */
#include "resources/AppIcon.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTest>

namespace {

// Gives an empty array when the resource cannot be opened; the size check in the caller then fails
// before a byte is read.
QByteArray resource(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Low byte first: the bytes 0x40 0x00 give 64. Both at and at + 1 must lie within the array.
quint16 littleEndian(const QByteArray& bytes, int at) {
    return quint16(quint8(bytes.at(at)) | quint8(bytes.at(at + 1)) << 8);
}

} // namespace

class TestResources : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void programPictureIsSingleFrameGif89a();
    void mainIconIsTheDrawingAt32();
    void windowIconIsTheMainIconAndTheProgramPicture();
};

void TestResources::programPictureIsSingleFrameGif89a() {
    const QByteArray gif = resource(QStringLiteral(":/pictures/program.gif"));
    // 13 bytes of signature and screen descriptor, then 16 palette entries of 3 bytes each.
    QVERIFY(gif.size() > 13 + 48);
    QCOMPARE(gif.left(6), QByteArray("GIF89a"));
    QCOMPARE(littleEndian(gif, 6), quint16(64));
    QCOMPARE(littleEndian(gif, 8), quint16(64));
    const quint8 packed = quint8(gif.at(10));
    QVERIFY(packed & 0x80);     // global palette present
    QCOMPARE(packed & 0x07, 3); // of 2^(3+1) = 16 colours
    const auto colour = [&gif](int index) {
        // Entry 5, for example, starts at 13 + 15 = 28.
        const int at = 13 + 3 * index;
        return qRgb(quint8(gif.at(at)), quint8(gif.at(at + 1)), quint8(gif.at(at + 2)));
    };
    // Byte 11 is the index of the background colour.
    QCOMPARE(colour(quint8(gif.at(11))), qRgb(0xC0, 0xC0, 0xC0));

    // The graphic control extension declares a transparent entry.
    const int extension = 13 + 48;
    QCOMPARE(quint8(gif.at(extension)), quint8(0x21));
    QCOMPARE(quint8(gif.at(extension + 1)), quint8(0xF9));
    // The lowest bit says that the transparent index, three bytes further on, is in use.
    QVERIFY(quint8(gif.at(extension + 3)) & 0x01);
    const QRgb transparentColour = colour(quint8(gif.at(extension + 6)));

    QImageReader reader(QStringLiteral(":/pictures/program.gif"));
    QCOMPARE(reader.format(), QByteArray("gif"));
    QCOMPARE(reader.imageCount(), 1);
    const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(64, 64));
    QSet<QRgb> used;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            QCOMPARE(qAlpha(image.pixel(x, y)), 255); // no pixel uses the transparent entry
            used.insert(image.pixel(x, y));
        }
    }
    // Compared by colour, since the decoded image no longer tells which palette entry a pixel came
    // from.
    QVERIFY(!used.contains(transparentColour | 0xFF000000u));
    QCOMPARE(image.pixel(0, 0), qRgb(0xC0, 0xC0, 0xC0));
    QVERIFY(used.contains(qRgb(0xFF, 0x00, 0x00)));
    // Of the 16 entries the transparent one is not drawn, which leaves 15.
    QVERIFY(used.size() <= 15);
}

void TestResources::mainIconIsTheDrawingAt32() {
    const QImage icon(QStringLiteral(":/icons/MAINICON.xpm"));
    QCOMPARE(icon.size(), QSize(32, 32));
    QVERIFY(icon.hasAlphaChannel());
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
    QVERIFY(!AppIcon::icon().isNull());
    // The order of the sizes counts as well, since lists are compared.
    QCOMPARE(AppIcon::icon().availableSizes(), (QList<QSize>{QSize(32, 32), QSize(64, 64)}));
}

// The window icon is made from the drawings compiled in, and shows what the files show.
void TestResources::windowIconIsTheMainIconAndTheProgramPicture() {
    const QIcon icon = AppIcon::icon();
    // Brings both sides to one pixel format, so that a difference can come only from the picture
    // itself.
    const auto pixels = [](const QImage& image) {
        return image.convertToFormat(QImage::Format_ARGB32);
    };
    QCOMPARE(pixels(icon.pixmap(QSize(32, 32)).toImage()),
             pixels(QImage(QStringLiteral(":/icons/MAINICON.xpm"))));
    QCOMPARE(pixels(icon.pixmap(QSize(64, 64)).toImage()),
             pixels(QImage(QStringLiteral(":/pictures/program.gif"))));
}

QTEST_MAIN(TestResources)
#include "tst_resources.moc"
