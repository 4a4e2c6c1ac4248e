// The program's start as the user waits for it, against two Qt programs written for the benchmark:
// one that shows one dialog of the start dialog's size with one label (startup_baseline), and one
// that shows a dialog with what the start dialog shows, its size, texts, faces, pixel sizes and
// picture (startup_content_baseline). Each is timed from the moment its process is spawned until
// the first paint of its window reaches the X server; its resident memory is read at that moment,
// and the processor time its threads took until then once it has ended. All are started from an
// empty scratch folder on the display in DISPLAY (Xvfb, say), without a window manager, in turns: a
// first round that warms the page cache is not counted, then the given number of rounds, each round
// in another order. The first paint is seen on the screen: the root window is filled with a colour
// none of them paints, and the centre of the screen, where each centres its dialog, is read until
// it changes. Prints medians, ranges, the program's ratios to each baseline and the load before and
// after. Run: DISPLAY=:N build/bench/bench_startup [rounds [program]]; the program is the build's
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
#include <iterator>
#include <memory>
#include <spawn.h>
#include <sys/resource.h>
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
    // What the process's threads ran on the processors until it was stopped at its first paint,
    // waiting for the X server and for the disk not counted: less moved by the load than the time.
    double cpuMilliseconds = 0;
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
    rusage usage{};
    wait4(pid, nullptr, 0, &usage);
    const auto milliseconds = [](const timeval& time) {
        return double(time.tv_sec) * 1e3 + double(time.tv_usec) / 1e3;
    };
    run.cpuMilliseconds = milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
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
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    struct Measured {
        const char* name;
        QByteArray program;
        QList<double> times = {};
        QList<double> cpu = {};
        QList<double> memory = {};
    };
    Measured measured[] = {
        {"obolmeter", argc > 2 ? QByteArray(argv[2]) : QByteArrayLiteral(OBOLMETER_PROGRAM)},
        {"one-label baseline", QByteArrayLiteral(OBOLMETER_STARTUP_BASELINE)},
        {"same-content baseline", QByteArrayLiteral(OBOLMETER_STARTUP_CONTENT_BASELINE)},
    };
    constexpr int Count = int(std::size(measured));
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    const QTemporaryDir scratch;
    if (!scratch.isValid() || chdir(scratch.path().toLocal8Bit().constData()) != 0) {
        qFatal("no scratch folder");
    }
    const Screen screen;

    std::printf("load before: %s\n", load().constData());
    for (int round = -1; round < rounds; ++round) {
        // Each round starts with another, so that none always runs right after the same one.
        for (int turn = 0; turn < Count; ++turn) {
            Measured& which = measured[(round + Count + turn) % Count];
            const Run run = measure(screen, which.program);
            if (round >= 0) {
                which.times << run.milliseconds;
                which.cpu << run.cpuMilliseconds;
                which.memory << run.residentMiB;
            }
        }
    }
    std::printf("load after:  %s\n", load().constData());

    const auto table = [&](const char* title, const char* unit, auto samples) {
        std::printf("%s, %d runs each:\n", title, rounds);
        for (const Measured& each : measured) {
            report(each.name, unit, samples(each));
        }
        for (int baseline = 1; baseline < Count; ++baseline) {
            std::printf("  obolmeter / %-22s %.3f\n", measured[baseline].name,
                        median(samples(measured[0])) / median(samples(measured[baseline])));
        }
    };
    table("process start -> first paint", "ms", [](const Measured& each) { return each.times; });
    table("processor time until the first paint", "ms",
          [](const Measured& each) { return each.cpu; });
    table("resident memory at first paint", "MiB",
          [](const Measured& each) { return each.memory; });
}
