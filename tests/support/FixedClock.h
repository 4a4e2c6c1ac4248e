#pragma once

#include "platform/core/Clock.h"
#include "platform/core/Seam.h"

// Stands in for the system's clock while it lives: the program lives on the day it is set to.
class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime at);
    explicit FixedClock(QDate day);

    QDateTime now() const override { return at; }

    QDateTime at;

private:
    Seam<Clock>::Scope m_scope;
};
