#pragma once

#include "platform/core/Clock.h"
#include "platform/core/Seam.h"

// Stands in for the system's clock while it lives: the program lives on the day it is set to.
// Time stands still unless told to move on by a step at every reading, as it does for long work
// that reads the clock between its steps.
class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime moment);
    explicit FixedClock(QDate day);

    QDateTime now() const override;

    mutable QDateTime at;
    qint64 msPerReading = 0;

private:
    Seam<Clock>::Scope m_scope;
};
