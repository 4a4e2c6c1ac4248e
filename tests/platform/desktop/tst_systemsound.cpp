#include "platform/desktop/SystemSound.h"

#include <QElapsedTimer>
#include <QTest>

class TestSystemSound : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void playingReturnsAtOnce_data();
    void playingReturnsAtOnce();
};

void TestSystemSound::playingReturnsAtOnce_data() {
    QTest::addColumn<QString>("alias");
    QTest::newRow("mapped alias") << QStringLiteral("CCSelect");
    QTest::newRow("alias without a sound") << QStringLiteral("KeinGeraeusch");
}

// On a machine with a sound device this is audible; without one (as in CI) it must stay silent
// without blocking the GUI thread or failing.
void TestSystemSound::playingReturnsAtOnce() {
    QFETCH(QString, alias);
    QElapsedTimer clock;
    clock.start();
    for (int start = 0; start < 5; ++start) {
        SystemSound::real().play(alias);
    }
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
}

QTEST_MAIN(TestSystemSound)
#include "tst_systemsound.moc"
