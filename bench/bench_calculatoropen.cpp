// The calculator as the user waits for it when berech.obm's first line is a long run of digits,
// 1, 10, 100 and 250 MB (or the sizes in MB given), the other five lines "0": from the click on
// "Höhe der Zuzahlung berechnen", with the file in the page cache, until the first message box (the
// conversion error of the opening's calculation) is up, until the calculator is painted after the
// boxes were confirmed at once, and the peak of the resident memory (VmHWM) over the run. The
// boxes are the real ones. Each size runs in a process of its own, so that each peak is its own.
// Run: build/bench/bench_calculatoropen [MB ...]; offscreen unless QT_QPA_PLATFORM says otherwise.

#include "app/Start.h"
#include "bench/ProcessStatus.h"
#include "calculator/Main.h"
#include "platform/forms/Application.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

// Written in pieces, so that the bench's own memory does not raise the peak.
void writeStateFile(qint64 digits) {
    QFile file(QStringLiteral("berech.obm"));
    const QByteArray piece(1 << 20, '1');
    bool written = file.open(QIODevice::WriteOnly);
    for (qint64 left = digits; written && left > 0; left -= piece.size()) {
        const qint64 size = qMin<qint64>(left, piece.size());
        written = file.write(piece.constData(), size) == size;
    }
    if (!written || file.write("\r\n0\r\n0\r\n0\r\n0\r\n0\r\n") != 17) {
        qFatal("cannot write berech.obm");
    }
}

double ms(const QElapsedTimer& clock) {
    return double(clock.nsecsElapsed()) / 1e6;
}

// One opening in this process.
void measure(qint64 megabytes) {
    writeStateFile(megabytes * 1000 * 1000);
    const double before = statusMiB("VmHWM:");
    QElapsedTimer clock;
    double firstBox = -1;
    double painted = -1;
    int boxes = 0;
    // Confirms each box once it is up, and closes the calculator once it is painted.
    std::function<void()> watch = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->isVisible()) {
            if (++boxes == 1) {
                firstBox = ms(clock);
            }
            box->accept();
        } else if (auto* calculator = qobject_cast<TMainDlg*>(modal);
                   calculator && calculator->isVisible()) {
            calculator->repaint();
            painted = ms(clock);
            calculator->reject();
            return;
        }
        QTimer::singleShot(1, watch);
    };
    TStartDlg start;
    QTimer::singleShot(0, watch);
    clock.start();
    start.btnOneClick();
    std::printf("%4lld MB first line: first box up %9.1f ms, calculator painted %9.1f ms "
                "(%d boxes), peak resident %7.1f MiB (%.1f MiB before)\n",
                megabytes, firstBox, painted, boxes, statusMiB("VmHWM:"), before);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QStringList sizes;
    for (int argument = 1; argument < argc; ++argument) {
        sizes << QString::fromLocal8Bit(argv[argument]);
    }
    if (sizes.isEmpty()) {
        sizes = {QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("100"),
                 QStringLiteral("250")};
    }
    if (qEnvironmentVariableIsSet("BENCH_CALCULATOR_ONE_RUN")) {
        const Application application(argc, argv);
        const QTemporaryDir directory;
        QDir::setCurrent(directory.path());
        measure(sizes.first().toLongLong());
        return 0;
    }
    for (const QString& size : sizes) {
        QProcess run;
        run.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("BENCH_CALCULATOR_ONE_RUN"), QStringLiteral("1"));
        run.setProcessEnvironment(environment);
        run.start(QString::fromLocal8Bit(argv[0]), {size});
        if (!run.waitForFinished(-1) || run.exitCode() != 0) {
            qFatal("the run at %s MB failed", qPrintable(size));
        }
    }
    return 0;
}
