// The hover sound as the GUI thread waits for it, SystemSound::play("CCSelect") from call to
// return: the first play of the process, which also loads libcanberra and opens the sound system,
// then 1,000 more, each stopping the one before. Without a sound device the first play fails and
// the program stays silent from then on, so the later ones return at once. Prints the first and
// the median and largest of the later ones. Run: build/bench/bench_systemsound

#include "platform/desktop/SystemSound.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double millisecondsToPlay() {
    QElapsedTimer timer;
    timer.start();
    SystemSound::real().play(QStringLiteral("CCSelect"));
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    const QCoreApplication application(argc, argv);
    std::printf("%-40s %9.4f ms\n", "first play, loading the sound system", millisecondsToPlay());
    std::vector<double> later(1000);
    std::generate(later.begin(), later.end(), millisecondsToPlay);
    std::sort(later.begin(), later.end());
    std::printf("%-40s %9.4f ms  (max %.4f, n = %zu)\n", "later plays, median",
                later[later.size() / 2], later.back(), later.size());
}
