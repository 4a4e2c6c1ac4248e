/*
 * Picks the seed and prints it, so a run can be repeated.
 */
#include "tests/support/TestSeed.h"

#include <QRandomGenerator>
#include <QString>

namespace TestSeed {

quint32 take() {
    bool given = false;
    // Unset or not an unsigned number leaves given false; 0 counts as a given seed.
    const quint32 seed = qEnvironmentVariable("OBOLMETER_TEST_SEED").toUInt(&given);
    const quint32 taken = given ? seed : QRandomGenerator::system()->generate();
    if (given) {
        qInfo("random seed %u, taken from OBOLMETER_TEST_SEED", taken);
    } else {
        qInfo("random seed %u (OBOLMETER_TEST_SEED=%u replays this run)", taken, taken);
    }
    return taken;
}

} // namespace TestSeed
