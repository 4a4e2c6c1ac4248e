#include "platform/forms/FontConfigReadAhead.h"
#include "platform/forms/FontSubstitutes.h"

#include <QApplication>
#include <QFontInfo>
#include <QTest>

// fontconfig reads the faces on a thread of its own while the application object is made, as at
// the program's start (main below): the application then finds them as if it had read them itself.
class TestFontConfigReadAhead : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void applicationFindsTheFacesReadAhead_data();
    void applicationFindsTheFacesReadAhead();
};

void TestFontConfigReadAhead::applicationFindsTheFacesReadAhead_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("shown");

    QTest::newRow("an installed face")
        << QStringLiteral("DejaVu Sans") << QStringLiteral("DejaVu Sans");
    QTest::newRow("a Windows face, a free one standing in")
        << QStringLiteral("MS Sans Serif") << QStringLiteral("Liberation Sans");
}

void TestFontConfigReadAhead::applicationFindsTheFacesReadAhead() {
    QFETCH(QString, family);
    QFETCH(QString, shown);

    QFont font(family);
    font.setPixelSize(11);
    QCOMPARE(QFontInfo(font).family(), shown);
    QVERIFY(QFontMetrics(font).horizontalAdvance(QStringLiteral("Zuzahlung")) > 0);
}

int main(int argc, char* argv[]) {
    FontConfigReadAhead readAhead;
    QApplication application(argc, argv);
    readAhead.wait();
    FontSubstitutes::install();
    TestFontConfigReadAhead test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_fontconfigreadahead.moc"
