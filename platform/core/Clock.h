#pragma once

#include <QDate>
#include <QDateTime>

// The date and time of day as the system tells them. Reached through Seam<Clock>, so that a test
// can live on a day of its choosing: the year a household applies for follows from it.
class Clock {
public:
    virtual ~Clock() = default;

    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }

    static Clock& real();
};
