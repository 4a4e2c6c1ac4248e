/*
 * Hands out a set moment as the time, moving it by msPerReading after each reading.
 */
#include "tests/support/FixedClock.h"

#include <utility>

FixedClock::FixedClock(QDateTime moment)
    : at(std::move(moment))
    , m_scope(*this) {}

FixedClock::FixedClock(QDate day)
    : FixedClock(QDateTime(day, QTime(10, 0))) {}

QDateTime FixedClock::now() const {
    return std::exchange(at, at.addMSecs(msPerReading));
}
