/*
 * Runs the real program as a child process where no display can be reached and checks its exit
 * code, its German message and that it leaves no files behind. Each data row gives the environment
 * settings to add, the part of the message that names them, and whether further lines are expected
 * on standard error. The test itself needs no display, so it runs on a guiless application.
 */
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// An X display number with nobody listening on it.
QString unansweredDisplay() {
    int number = 1000;
    while (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))) {
        ++number;
    }
    return QStringLiteral(":%1").arg(number);
}

} // namespace

// The program as a user starts it from a terminal, where a desktop is not at hand.
class TestProgramStart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void withoutDisplaySaysSoInGerman_data();
    void withoutDisplaySaysSoInGerman();
};

void TestProgramStart::withoutDisplaySaysSoInGerman_data() {
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("displays");
    QTest::addColumn<bool>("diagnostics");

    // Looked up once, so that the environment and the expected message of the second row name the
    // same display.
    const QString display = unansweredDisplay();
    QTest::newRow("no display set")
        << QStringList() << QStringLiteral("DISPLAY nicht gesetzt, WAYLAND_DISPLAY nicht gesetzt")
        << false;
    QTest::newRow("a display that does not answer")
        << QStringList{QStringLiteral("DISPLAY=") + display}
        << QStringLiteral("DISPLAY=%1, WAYLAND_DISPLAY nicht gesetzt").arg(display) << false;
    QTest::newRow("a platform that is not there")
        << QStringList{QStringLiteral("QT_QPA_PLATFORM=keine")}
        << QStringLiteral("DISPLAY nicht gesetzt, WAYLAND_DISPLAY nicht gesetzt, "
                          "QT_QPA_PLATFORM=keine")
        << false;
    // A developer gets Qt's own diagnostics back as Qt documents it.
    QTest::newRow("Qt's diagnostics asked for")
        << QStringList{QStringLiteral("QT_LOGGING_RULES=qt.qpa.*=true")}
        << QStringLiteral("DISPLAY nicht gesetzt, WAYLAND_DISPLAY nicht gesetzt") << true;
}

void TestProgramStart::withoutDisplaySaysSoInGerman() {
    QFETCH(QStringList, environment);
    QFETCH(QString, displays);
    QFETCH(bool, diagnostics);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QProcessEnvironment started = QProcessEnvironment::systemEnvironment();
    // Removes what the machine running the test may have set, so that each row starts from the
    // same state and adds only its own settings.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_LOGGING_RULES"}) {
        started.remove(QString::fromLatin1(name));
    }
    for (const QString& setting : environment) {
        // Splits at the first equals sign only. QT_LOGGING_RULES=qt.qpa.*=true gives the name
        // QT_LOGGING_RULES and the value qt.qpa.*=true.
        const qsizetype equals = setting.indexOf(u'=');
        started.insert(setting.left(equals), setting.mid(equals + 1));
    }
    QProcess program;
    program.setProcessEnvironment(started);
    // The folder starts empty, so the last check can show that the failed start wrote nothing into
    // its working directory.
    program.setWorkingDirectory(folder.path());
    program.start(QStringLiteral(OBOLMETER_PROGRAM), {});
    QVERIFY2(program.waitForFinished(60000), qPrintable(program.errorString()));

    // Comes before the exit code, which has a meaning only after a normal exit.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QCOMPARE(program.readAllStandardOutput(), QByteArray());
    const QStringList lines =
        QString::fromUtf8(program.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(!lines.isEmpty());
    QCOMPARE(lines.last(), QStringLiteral("obolmeter: Keine Anzeige erreichbar (%1); das Programm "
                                          "läuft nur auf einer grafischen Arbeitsfläche.")
                               .arg(displays));
    // Without diagnostics the message must be the only line. With them, Qt's output has to come
    // before it.
    QCOMPARE(lines.size() > 1, diagnostics);
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

QTEST_GUILESS_MAIN(TestProgramStart)
#include "tst_programstart.moc"
