#pragma once

// What the benchmarks read of their own process: a figure of /proc/self/status in MiB, such as
// "VmRSS:" (resident now) or "VmHWM:" (the peak of it); 0 where there is none.

#include <QByteArray>
#include <QFile>

inline double statusMiB(const QByteArray& field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field)) {
            return line.simplified().split(' ').value(1).toDouble() / 1024;
        }
    }
    return 0;
}
