/*
 * Serves the system's local time from one clock built on first use.
 */
#include "platform/core/Clock.h"

namespace {

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

} // namespace

Clock& Clock::real() {
    static SystemClock clock;
    return clock;
}
