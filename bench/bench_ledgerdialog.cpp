// The ledger dialog as the user waits for it, through the start dialog's button, at 10,000,
// 100,000 and 499,999 data rows (500,000 rows with the header, the most a file may hold) or at
// the counts given:
// - open: from the click on "Bisherige Zuzahlungen verwalten", with data.obm on the disk (in the
//   page cache, as it was just written), until the grid's first paint is done, shown with and
//   without the disk's flush of the lock file beside the ledger (fdatasync), which has its own
//   line;
// - keystroke: a digit or Backspace in a fee cell until the new total is painted;
// - "-" on row 1 (confirmed), then "+", each until painted and the event loop is idle;
// - close: from the click on "Schließen" until the file is saved and the dialog hidden, shown
//   with and without the disk's flush (fsync of the file and its folder), which has its own line;
//   the dialog's work, not the disk's, is what the goals are about;
// - teardown: from the hidden dialog until it is destroyed and the start dialog's click returns.
// Resident memory, all of it and the program's own data: the start dialog alone, then after a
// ledger of one row was opened and closed (what the first opening of any ledger leaves: library
// code paged in, fonts, Qt's caches), then for each size with the ledger open (largest seen) and
// after it closed (last run). Prints the median and
// the range of the runs. Run: build/bench/bench_ledgerdialog [rows ...]; offscreen unless
// QT_QPA_PLATFORM says otherwise.

#include "app/Start.h"
#include "bench/LedgerBench.h"
#include "controls/StringGrid.h"
#include "ledger/CellScrambler.h"
#include "ledger/liste.h"
#include "platform/core/Cp1252.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <dlfcn.h>
#include <functional>
#include <unistd.h>
#include <utility>

using namespace LedgerBench;

namespace {

// Every fsync and fdatasync of the program and of Qt passes here, so that what the dialog does can
// be told apart from the disk's flush.
qint64 flushNanoseconds = 0;

int timedFlush(const char* name, int descriptor) {
    const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, name));
    QElapsedTimer timer;
    timer.start();
    const int result = real(descriptor);
    flushNanoseconds += timer.nsecsElapsed();
    return result;
}

double flushMilliseconds() {
    return double(std::exchange(flushNanoseconds, 0)) / 1e6;
}

} // namespace

extern "C" int fsync(int descriptor) {
    return timedFlush("fsync", descriptor);
}

extern "C" int fdatasync(int descriptor) {
    return timedFlush("fdatasync", descriptor);
}

namespace {

void printResident(const QByteArray& what, Resident figures) {
    std::printf("%-48s   %8.1f MiB  (own data %.1f MiB)\n", what.constData(), figures.total,
                figures.anonymous);
}

// Counts the paints of each widget, so a step can wait until its result is on the screen, and
// calls onGridPainted once after the next first paint of a grid.
class PaintCounter : public QObject {
public:
    QHash<const QObject*, int> paints;
    std::function<void()> onGridPainted;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints[watched];
            const auto* grid = qobject_cast<const StringGrid*>(watched->parent());
            if (onGridPainted && grid && grid->viewport() == watched) {
                // Runs once this paint and the flush of the window are done.
                QTimer::singleShot(0, std::exchange(onGridPainted, nullptr));
            }
        }
        return false;
    }
};

// A data.obm of the given data rows, as the ledger writes it: counts, then the cells column by
// column, each scrambled.
QByteArray ledgerFile(int dataRows) {
    const QStringList purposes{
        QStringLiteral("Praxisgebühr Hausärztin"),        QStringLiteral("Arznei: Ibuprofen 400"),
        QStringLiteral("Krankengymnastik, 6 Übungen"),    QStringLiteral("Fußpflege (Diabetes)"),
        QStringLiteral("Zuzahlung Krankenhaus, 10 Tage"), QStringLiteral("Hörgerätebatterien")};
    QList<QStringList> columns(4);
    columns[0] << QStringLiteral("Nr.");
    columns[1] << QStringLiteral("Datum");
    columns[2] << QStringLiteral("Zuzahlung für");
    columns[3] << QStringLiteral("Gebühr");
    for (int row = 1; row <= dataRows; ++row) {
        columns[0] << QString::number(row) + u'.';
        columns[1] << QStringLiteral("%1.%2.2004")
                          .arg(1 + row % 28, 2, 10, QLatin1Char('0'))
                          .arg(1 + row % 12, 2, 10, QLatin1Char('0'));
        columns[2] << purposes[row % purposes.size()];
        columns[3] << QStringLiteral("%1,%2").arg(row % 200).arg(row % 100, 2, 10,
                                                                 QLatin1Char('0'));
    }
    QByteArray bytes = "4\r\n" + QByteArray::number(dataRows + 1) + "\r\n";
    for (const QStringList& column : std::as_const(columns)) {
        for (const QString& cell : column) {
            bytes += CryptString(Cp1252::encode(cell), true) + "\r\n";
        }
    }
    return bytes;
}

void writeFile(const QString& name, const QByteArray& bytes) {
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() ||
        ::fsync(file.handle()) != 0) {
        qFatal("cannot write %s", qPrintable(name));
    }
}

void copyFile(const QString& from, const QString& to) {
    QFile::remove(to);
    QFile file(to);
    if (!QFile::copy(from, to) || !file.open(QIODevice::ReadWrite) || ::fsync(file.handle()) != 0) {
        qFatal("cannot copy %s", qPrintable(from));
    }
}

// The times of a step that waits for the disk's flush, and of the flushes within each.
struct FlushedTimes {
    QList<double> whole;
    QList<double> flush;

    // The step took `taken`, the flushes since the last reading included.
    void add(double taken) {
        whole << taken;
        flush << flushMilliseconds();
    }
};

// The step without the flush, the flush, then the step as the user waits for it.
void reportFlushed(const char* step, const FlushedTimes& times, const char* flushCall,
                   const char* whole, const QByteArray& at) {
    QList<double> withoutFlush;
    for (qsizetype run = 0; run < times.whole.size(); ++run) {
        withoutFlush << times.whole[run] - times.flush[run];
    }
    report(step + QByteArray(" without the disk's flush") + at, withoutFlush);
    report("  the disk's flush (" + QByteArray(flushCall) + ")" + at, times.flush);
    report("  " + QByteArray(whole) + at, times.whole);
}

struct Samples {
    FlushedTimes open, close;
    QList<double> keystroke, add, remove, teardown;
    Resident openResident;
    Resident closedResident;
};

class Journey {
public:
    Journey(TStartDlg& start, PaintCounter& counter)
        : m_start(start)
        , m_counter(counter) {}

    // One opening of the ledger with its steps, until the start dialog's click returns.
    void run(Samples& samples, int keystrokes, int rowPairs) {
        QElapsedTimer clock;
        double closed = 0;
        m_counter.onGridPainted = [&] {
            samples.open.add(ms(clock));
            TListDlg* dialog = ListDlg;
            steps(*dialog, samples, keystrokes, rowPairs);
            if (const Resident now = resident(); now.total > samples.openResident.total) {
                samples.openResident = now;
            }
            flushMilliseconds();
            const double before = ms(clock);
            dialog->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
            closed = ms(clock);
            if (dialog->isVisible()) {
                qFatal("the ledger did not close");
            }
            samples.close.add(closed - before);
        };
        flushMilliseconds();
        clock.start();
        m_start.btnTwoClick();
        samples.teardown << ms(clock) - closed;
        QApplication::processEvents();
        samples.closedResident = resident();
    }

private:
    static double ms(const QElapsedTimer& clock) { return double(clock.nsecsElapsed()) / 1e6; }

    // Runs the action and the event loop until the widget has been painted once more and nothing
    // is left to do.
    double timed(QWidget* painted, const std::function<void()>& action) {
        const int before = m_counter.paints.value(painted);
        QElapsedTimer clock;
        clock.start();
        action();
        while (m_counter.paints.value(painted) == before) {
            QApplication::processEvents(QEventLoop::AllEvents);
            if (clock.elapsed() > 10000) {
                qFatal("nothing was painted");
            }
        }
        QApplication::processEvents(QEventLoop::AllEvents);
        return double(clock.nsecsElapsed()) / 1e6;
    }

    void steps(TListDlg& dialog, Samples& samples, int keystrokes, int rowPairs) {
        auto* grid = dialog.findChild<StringGrid*>(QStringLiteral("DataGrid"));
        auto* total = dialog.findChild<QLabel*>(QStringLiteral("lblAllPrices"));
        auto* add = dialog.findChild<QPushButton*>(QStringLiteral("btnAdd"));
        auto* remove = dialog.findChild<QPushButton*>(QStringLiteral("btnDel"));
        QApplication::processEvents();

        grid->setFocus();
        grid->setCurrentCell(TListDlg::FeeColumn, 5);
        QApplication::processEvents();
        const QString loaded = total->text();
        for (int key = 0; key < keystrokes; ++key) {
            samples.keystroke << timed(total, [&] {
                QTest::keyClick(grid->cellEditor(), key % 2 ? Qt::Key_Backspace : Qt::Key_5);
            });
            if (key == 0 && total->text() == loaded) {
                qFatal("the keystroke did not change the total %s", qPrintable(loaded));
            }
        }
        // "-" first, so that "+" finds room at the most rows a file may hold.
        for (int pair = 0; pair < rowPairs; ++pair) {
            grid->setCurrentCell(1, 1);
            QApplication::processEvents();
            samples.remove << timed(grid->viewport(), [&] { remove->click(); });
            samples.add << timed(grid->viewport(), [&] { add->click(); });
        }
    }

    TStartDlg& m_start;
    PaintCounter& m_counter;
};

} // namespace

int main(int argc, char** argv) {
    const Session session(argc, argv);
    ConfirmingDialogs confirming;
    PaintCounter counter;
    qApp->installEventFilter(&counter);

    TStartDlg start;
    StartDlg = &start;
    start.show();
    if (!QTest::qWaitForWindowExposed(&start)) {
        qFatal("the start dialog was not shown");
    }
    QTest::qWait(200);
    std::printf("platform %s, load %s\n", qPrintable(QGuiApplication::platformName()),
                loadAverage().constData());
    printResident("resident, start dialog alone", resident());

    Journey journey(start, counter);
    Samples firstOpening;
    writeFile(QStringLiteral("data.obm"), ledgerFile(1));
    journey.run(firstOpening, 0, 0);
    printResident("resident, start dialog after a one-row ledger", firstOpening.closedResident);
    // 499,999 data rows and the header are the most a ledger file may hold.
    for (const int rows : rowCounts({10000, 100000, 499999})) {
        // Kept on the disk, not in memory, so the benchmark's own memory stays out of the figures.
        const QString master = QStringLiteral("ledger-%1.obm").arg(rows);
        writeFile(master, ledgerFile(rows));
        const double megabytes = double(QFileInfo(master).size()) / 1e6;
        const int runs = rows >= 400000 ? 5 : rows >= 100000 ? 7 : 9;
        Samples samples;
        for (int run = 0; run < runs; ++run) {
            // Flushed, as the ledger's last close left it, so the open pays for no one's writing.
            copyFile(master, QStringLiteral("data.obm"));
            journey.run(samples, 20, 3);
        }
        QFile::remove(master);
        const QByteArray at = " at " + QByteArray::number(rows) + " rows";
        std::printf("\n%d data rows, %.1f MB, %d runs, load %s\n", rows, megabytes, runs,
                    loadAverage().constData());
        reportFlushed("open", samples.open, "fdatasync", "open, file to grid painted", at);
        report("fee keystroke until painted" + at, samples.keystroke);
        report("\"-\" on row 1 until painted" + at, samples.remove);
        report("\"+\" until painted" + at, samples.add);
        reportFlushed("close", samples.close, "fsync", "close with the flush", at);
        report("teardown" + at, samples.teardown);
        printResident("resident, ledger open" + at, samples.openResident);
        printResident("resident, after closing" + at, samples.closedResident);
    }
    return 0;
}
