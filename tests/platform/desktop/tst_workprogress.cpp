/*
 * Drives WorkProgress on a clock the tests control and looks for the real dialog among the
 * application's windows. The method begin sets text and total and may be called again for a next
 * phase. After it, step shows the dialog when due, lets events run and returns false once the user
 * has cancelled, while report updates the display without handling events. The tests make their
 * FixedClock before the WorkProgress, which is not handed it.
 */
#include "platform/desktop/WorkProgress.h"
#include "tests/support/FixedClock.h"
#include "tests/support/GuiTest.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// A dialog with a parent window is still a top level widget, so it is found too. Null means that
// there is none or that it is hidden.
QProgressDialog* shownDialog() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QProgressDialog*>(window); dialog && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

} // namespace

// Long work as its user waits for it: the dialog comes once the work has taken half a second,
// says how far it is, lets the windows answer meanwhile and stops the work at "Abbrechen". The
// clock moves on by a step at each reading, so nothing waits.
class TestWorkProgress : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void showsOnlyOnceTheWorkTakesLong_data();
    void showsOnlyOnceTheWorkTakesLong();
    void saysHowFarTheWorkIs();
    void stopsTheWorkWhenTheUserCancels_data();
    void stopsTheWorkWhenTheUserCancels();
    void windowsAnswerWhileTheWorkGoesOn();
    void workOnAThreadIsShownWithoutTurningTheLoop();
};

// Runs after each test and each data row, when the test's own objects are gone: a dialog that
// outlived its WorkProgress fails here.
void TestWorkProgress::cleanup() {
    QVERIFY2(GuiTest::visibleWindows().isEmpty(), qPrintable(GuiTest::visibleWindows().join(u',')));
}

void TestWorkProgress::showsOnlyOnceTheWorkTakesLong_data() {
    QTest::addColumn<int>("msPerReading");
    QTest::addColumn<int>("steps");
    QTest::addColumn<bool>("shows");

    // The time that passes is msPerReading times the readings of the clock, not times the steps,
    // so one more reading in WorkProgress can carry "just under half a second" over the limit. The
    // 10000 steps without time show that their number alone brings up no dialog.
    QTest::newRow("a short job") << 10 << 20 << false;
    QTest::newRow("time standing still") << 0 << 10000 << false;
    QTest::newRow("just under half a second") << 40 << 5 << false;
    QTest::newRow("a long job") << 100 << 20 << true;
    QTest::newRow("one slow step") << 5000 << 1 << true;
}

void TestWorkProgress::showsOnlyOnceTheWorkTakesLong() {
    QFETCH(int, msPerReading);
    QFETCH(int, steps);
    QFETCH(bool, shows);

    FixedClock clock(QDate(2026, 3, 1));
    clock.msPerReading = msPerReading;
    const QDateTime start = clock.at;
    WorkProgress progress(nullptr, QStringLiteral("Arbeit"));
    progress.begin(QStringLiteral("Schritt %1 von %2"), steps);
    bool showed = false;
    for (int step = 1; step <= steps; ++step) {
        QVERIFY(progress.step(step));
        if (shownDialog()) {
            showed = true;
            // This checks only that the dialog is not early; the comparison after the loop checks
            // whether it came at all.
            QVERIFY(start.msecsTo(clock.at) >= WorkProgress::ShowAfterMs);
        }
    }
    QCOMPARE(showed, shows);
}

void TestWorkProgress::saysHowFarTheWorkIs() {
    FixedClock clock(QDate(2026, 3, 1));
    // A single reading moves the clock by 1000 ms, past the half second, so the first step already
    // shows the dialog.
    clock.msPerReading = 1000;
    QWidget window;
    window.show();
    WorkProgress progress(&window, QStringLiteral("Bisherige Zuzahlungen"));
    progress.begin(QStringLiteral("Der Druck wird vorbereitet …"), 500000);
    QVERIFY(progress.step(250000));
    QProgressDialog* dialog = shownDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Bisherige Zuzahlungen"));
    QCOMPARE(dialog->labelText(), QStringLiteral("Der Druck wird vorbereitet …"));
    QCOMPARE(dialog->findChild<QPushButton*>()->text(), QStringLiteral("Abbrechen"));
    QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
    QCOMPARE(dialog->parentWidget(), &window);

    // A second phase takes over the open dialog: the total falls from 500000 to 3850 and the bar
    // must follow. The label groups the digits as 3.850, the bar keeps the plain number.
    progress.begin(QStringLiteral("Seite %1 von %2 wird gedruckt …"), 3850);
    QVERIFY(progress.step(120));
    QCOMPARE(shownDialog(), dialog);
    QCOMPARE(dialog->labelText(), QStringLiteral("Seite 120 von 3.850 wird gedruckt …"));
    const auto* bar = dialog->findChild<QProgressBar*>();
    QCOMPARE(bar->maximum(), 3850);
    QCOMPARE(bar->value(), 120);
}

void TestWorkProgress::stopsTheWorkWhenTheUserCancels_data() {
    QTest::addColumn<std::function<void(QProgressDialog&)>>("cancel");

    QTest::newRow("Abbrechen") << std::function([](QProgressDialog& dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton*>(), Qt::LeftButton);
    });
    QTest::newRow("Esc") << std::function(
        [](QProgressDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    QTest::newRow("the close box")
        << std::function([](QProgressDialog& dialog) { dialog.close(); });
}

void TestWorkProgress::stopsTheWorkWhenTheUserCancels() {
    using Cancel = std::function<void(QProgressDialog&)>;
    QFETCH(Cancel, cancel);

    FixedClock clock(QDate(2026, 3, 1));
    clock.msPerReading = 1000;
    WorkProgress progress(nullptr, QStringLiteral("Arbeit"));
    QSignalSpy cancelled(&progress, &WorkProgress::cancelled);
    progress.begin(QStringLiteral("Zeile %1 von %2 wird übertragen …"), 10000);
    QVERIFY(progress.step(1));
    QProgressDialog* dialog = shownDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->labelText(), QStringLiteral("Zeile 1 von 10.000 wird übertragen …"));
    cancel(*dialog);

    // The user cancelled between two steps, so step has to remember it: it keeps returning false,
    // and the signal is still sent a single time.
    QVERIFY(!progress.step(2));
    QVERIFY(!progress.step(3));
    QCOMPARE(cancelled.size(), 1);
}

// The windows paint and timers run while the work goes on, before the dialog shows and after.
void TestWorkProgress::windowsAnswerWhileTheWorkGoesOn() {
    FixedClock clock(QDate(2026, 3, 1));
    clock.msPerReading = 20;
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    // With interval 0 the timer fires whenever the event loop gets a turn, so ticks shows how
    // often step gave it one.
    ticker.start(0);
    WorkProgress progress(nullptr, QStringLiteral("Arbeit"));
    progress.begin(QStringLiteral("Schritt %1 von %2"), 100);
    // Set once, at the first sight of the dialog; -1 means not seen yet, since 0 would be a real
    // count.
    int beforeTheDialog = -1;
    for (int step = 1; step <= 100; ++step) {
        QVERIFY(progress.step(step));
        if (beforeTheDialog < 0 && shownDialog()) {
            beforeTheDialog = ticks;
        }
    }
    QVERIFY(shownDialog());
    // A pass every 25 ms or so by the clock: several before the dialog comes at half a second,
    // dozens in the work's two seconds and more.
    QVERIFY2(beforeTheDialog >= 3, qPrintable(QString::number(beforeTheDialog)));
    QVERIFY2(ticks >= 30, qPrintable(QString::number(ticks)));
}

// Work on a thread of its own reports from the GUI thread, whose loop runs anyway: the dialog
// comes when due, and the report leaves events alone.
void TestWorkProgress::workOnAThreadIsShownWithoutTurningTheLoop() {
    FixedClock clock(QDate(2026, 3, 1));
    WorkProgress progress(nullptr, QStringLiteral("Word-Export"));
    QSignalSpy cancelled(&progress, &WorkProgress::cancelled);
    progress.begin(QStringLiteral("Zeile %1 von %2 wird übertragen …"), 10000);
    bool ran = false;
    // This timer is the probe: handling events would run it, so ran still being false after both
    // reports shows that they handled none.
    QTimer::singleShot(0, [&ran] { ran = true; });
    progress.report(100);
    QVERIFY(!shownDialog());
    // The test moves the clock by hand here: the first report came too early for the dialog, the
    // second is due.
    clock.at = clock.at.addMSecs(WorkProgress::ShowAfterMs);
    progress.report(4000);
    QProgressDialog* dialog = shownDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->labelText(), QStringLiteral("Zeile 4.000 von 10.000 wird übertragen …"));
    QVERIFY(!ran);

    QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
    QCOMPARE(cancelled.size(), 1);
    // Either the click has already run the timer or the wait does. That it fires at all shows that
    // it was pending during the reports.
    QVERIFY(ran || QTest::qWaitFor([&ran] { return ran; }));
}

QTEST_MAIN(TestWorkProgress)
#include "tst_workprogress.moc"
