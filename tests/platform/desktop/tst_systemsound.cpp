#include "platform/desktop/SystemSound.h"

#include <QElapsedTimer>
#include <QTest>

#include <dlfcn.h>

namespace {

// A hover plays the sound on the GUI thread: a play that held the dialog up this long would be a
// window that does not answer, which is what the desktop takes for hung. How long a play takes
// on a machine is bench_systemsound's to measure, not a test's.
constexpr qint64 NoticedMs = 5000;

// Whether the process has the library already, without loading it.
bool loaded(const char* library) {
    void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    if (handle) {
        dlclose(handle);
    }
    return handle != nullptr;
}

} // namespace

class TestSystemSound : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void soundLibraryComesWithTheFirstSound();
    void playingReturnsAtOnce_data();
    void playingReturnsAtOnce();
};

// The program starts without libcanberra and the sound libraries it pulls in. Runs first.
void TestSystemSound::soundLibraryComesWithTheFirstSound() {
    QVERIFY(!loaded("libcanberra.so.0"));
    SystemSound::real().play(QStringLiteral("KeinGeraeusch"));
    QVERIFY(!loaded("libcanberra.so.0"));
    SystemSound::real().play(QStringLiteral("CCSelect"));
    QVERIFY(loaded("libcanberra.so.0"));
}

void TestSystemSound::playingReturnsAtOnce_data() {
    QTest::addColumn<QString>("alias");
    QTest::newRow("mapped alias") << QStringLiteral("CCSelect");
    QTest::newRow("alias without a sound") << QStringLiteral("KeinGeraeusch");
}

// On a machine with a sound device this is audible; without one (as in CI) it must stay silent
// without blocking the GUI thread or failing.
void TestSystemSound::playingReturnsAtOnce() {
    QFETCH(QString, alias);
    for (int start = 1; start <= 5; ++start) {
        QElapsedTimer clock;
        clock.start();
        SystemSound::real().play(alias);
        QVERIFY2(clock.elapsed() < NoticedMs,
                 qPrintable(QStringLiteral("play %1 took %2 ms").arg(start).arg(clock.elapsed())));
    }
}

QTEST_MAIN(TestSystemSound)
#include "tst_systemsound.moc"
