#include "tests/support/FixedClock.h"

FixedClock::FixedClock(QDateTime at)
    : at(std::move(at))
    , m_scope(*this) {}

FixedClock::FixedClock(QDate day)
    : FixedClock(QDateTime(day, QTime(10, 0))) {}
