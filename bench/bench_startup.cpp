// The program's start as the user waits for it, against a Qt program that shows one dialog of the
// start dialog's size with one label (startup_baseline): from the moment the process is spawned
// until the first paint of its window reaches the X server, and the resident memory at that
// moment. Both are started from an empty scratch folder on the display in DISPLAY (Xvfb, say),
// without a window manager, in turns: a first pair that warms the page cache is not counted, then
// the given number of pairs. The first paint is seen on the screen: the root window is filled
// with a colour neither program paints, and the centre of the screen, where both centre their
// dialog, is read until it changes. Prints medians, ranges, the ratios and the load before and
// after. Run: DISPLAY=:N build/bench/bench_startup [pairs [program]]; the program is the build's
// own unless another is given.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

extern char** environ;

namespace {

// Neither program paints this.
constexpr quint32 Magenta = 0xFF00FF;
constexpr qint64 PaintTimeoutMs = 30000;

struct Run {
    double milliseconds = 0;
    double residentMiB = 0;
};

class Screen {
public:
    Screen() {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection)) {
            std::fprintf(stderr, "bench_startup: no X display (DISPLAY=%s)\n",
                         std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
            std::exit(1);
        }
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        if (screen->root_depth != 24) {
            std::fprintf(stderr, "bench_startup: needs a screen of 24 bits\n");
            std::exit(1);
        }
        m_root = screen->root;
        m_x = qint16(screen->width_in_pixels / 2);
        m_y = qint16(screen->height_in_pixels / 2);
        const quint32 background = Magenta;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_BACK_PIXEL, &background);
        xcb_clear_area(m_connection, 0, m_root, 0, 0, 0, 0);
        xcb_flush(m_connection);
    }
    ~Screen() { xcb_disconnect(m_connection); }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    bool centreIsBackground() const {
        const xcb_get_image_cookie_t cookie = xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP,
                                                            m_root, m_x, m_y, 1, 1, 0x00FFFFFF);
        const std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
            xcb_get_image_reply(m_connection, cookie, nullptr), &std::free);
        if (!reply || xcb_get_image_data_length(reply.get()) < 4) {
            return true;
        }
        quint32 pixel = 0;
        std::memcpy(&pixel, xcb_get_image_data(reply.get()), sizeof pixel);
        return (pixel & 0x00FFFFFF) == Magenta;
    }

    // Until the centre shows the background again, the last program's window gone.
    bool waitForBackground() const {
        QElapsedTimer clock;
        clock.start();
        while (!centreIsBackground()) {
            if (clock.elapsed() > PaintTimeoutMs) {
                return false;
            }
            usleep(1000);
        }
        return true;
    }

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_root;
    qint16 m_x;
    qint16 m_y;
};

double residentMiB(pid_t pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
        }
    }
    return 0;
}

QByteArray load() {
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray("?");
}

// Spawns the program, waits for its first paint, stops it there, reads its memory and ends it.
Run measure(const Screen& screen, const QByteArray& program) {
    if (!screen.waitForBackground()) {
        qFatal("the screen's centre does not clear");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char* arguments[] = {const_cast<char*>(program.constData()), nullptr};
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.constData(), &actions, nullptr, arguments, environ) != 0) {
        qFatal("cannot start %s", program.constData());
    }
    posix_spawn_file_actions_destroy(&actions);
    while (screen.centreIsBackground()) {
        if (clock.elapsed() > PaintTimeoutMs) {
            kill(pid, SIGKILL);
            qFatal("%s paints nothing", program.constData());
        }
    }
    Run run;
    run.milliseconds = double(clock.nsecsElapsed()) / 1e6;
    kill(pid, SIGSTOP);
    run.residentMiB = residentMiB(pid);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return run;
}

double median(QList<double> samples) {
    std::sort(samples.begin(), samples.end());
    const qsizetype middle = samples.size() / 2;
    return samples.size() % 2 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
}

void report(const char* what, const char* unit, const QList<double>& samples) {
    std::printf("  %-34s median %7.2f %s  (min %.2f, max %.2f)\n", what, median(samples), unit,
                *std::min_element(samples.begin(), samples.end()),
                *std::max_element(samples.begin(), samples.end()));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    const QByteArray programs[] = {argc > 2 ? QByteArray(argv[2])
                                            : QByteArrayLiteral(OBOLMETER_PROGRAM),
                                   QByteArrayLiteral(OBOLMETER_STARTUP_BASELINE)};
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    const QTemporaryDir scratch;
    if (!scratch.isValid() || chdir(scratch.path().toLocal8Bit().constData()) != 0) {
        qFatal("no scratch folder");
    }
    const Screen screen;

    std::printf("load before: %s\n", load().constData());
    QList<double> times[2];
    QList<double> memory[2];
    for (int pair = -1; pair < pairs; ++pair) {
        // Each pair in the other order, so that neither always runs right after the other.
        for (int turn = 0; turn < 2; ++turn) {
            const int which = (pair + turn) % 2 == 0 ? 0 : 1;
            const Run run = measure(screen, programs[which]);
            if (pair >= 0) {
                times[which] << run.milliseconds;
                memory[which] << run.residentMiB;
            }
        }
    }
    std::printf("load after:  %s\n", load().constData());

    std::printf("process start -> first paint, %d runs each:\n", pairs);
    report("obolmeter", "ms", times[0]);
    report("one-label baseline", "ms", times[1]);
    std::printf("  ratio of the medians                %.3f\n",
                median(times[0]) / median(times[1]));
    std::printf("resident memory at first paint:\n");
    report("obolmeter", "MiB", memory[0]);
    report("one-label baseline", "MiB", memory[1]);
    std::printf("  ratio of the medians                %.3f\n",
                median(memory[0]) / median(memory[1]));
}
