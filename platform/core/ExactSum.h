#pragma once

#include <QList>

// A sum of doubles kept exact as non-overlapping parts, smallest first (Shewchuk's sum), and
// rounded once when read, so that values that come and go leave no trace in it.
class ExactSum {
public:
    void add(double value);
    // Adds another sum exactly, part by part.
    void add(const ExactSum& other);
    // The exact sum rounded to the nearest double.
    double value() const;
    // Once a sum left the range of a double it is no longer exact: from then on the caller adds
    // its values up one by one.
    bool overflowed() const { return m_overflowed; }

private:
    QList<double> m_parts;
    bool m_overflowed = false;
};
