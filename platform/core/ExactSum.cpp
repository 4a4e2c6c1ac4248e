#include "platform/core/ExactSum.h"

#include <cmath>
#include <utility>

// Each part takes what the next larger one cannot hold.
void ExactSum::add(double value) {
    if (value == 0 || m_overflowed) {
        return;
    }
    double x = value;
    double* parts = m_parts.data();
    qsizetype kept = 0;
    for (qsizetype part = 0; part < m_parts.size(); ++part) {
        double y = parts[part];
        if (std::fabs(x) < std::fabs(y)) {
            std::swap(x, y);
        }
        const double high = x + y;
        const double low = y - (high - x);
        if (low != 0) {
            parts[kept++] = low;
        }
        x = high;
    }
    m_parts.resize(kept);
    if (!std::isfinite(x)) {
        m_overflowed = true;
        return;
    }
    if (x != 0) {
        m_parts.append(x);
    }
}

void ExactSum::add(const ExactSum& other) {
    m_overflowed = m_overflowed || other.m_overflowed;
    for (const double part : other.m_parts) {
        add(part);
    }
}

// The parts do not overlap, so adding them from the largest down is exact until the first
// rounding; a rest of half a unit then goes the way the parts below it tip it.
double ExactSum::value() const {
    double sum = 0;
    double rest = 0;
    qsizetype part = m_parts.size();
    while (part > 0) {
        const double x = sum;
        const double y = m_parts[--part];
        sum = x + y;
        rest = y - (sum - x);
        if (rest != 0) {
            break;
        }
    }
    if (part > 0 && ((rest < 0 && m_parts[part - 1] < 0) || (rest > 0 && m_parts[part - 1] > 0))) {
        const double doubled = rest * 2;
        const double rounded = sum + doubled;
        if (doubled == rounded - sum) {
            sum = rounded;
        }
    }
    return sum;
}
