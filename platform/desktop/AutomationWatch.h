#pragma once

#include <QDeadlineTimer>
#include <QList>
#include <QMutex>

#include <functional>
#include <utility>

// What automation work on one thread shares with the thread that watches over it: when the
// server's next answer is due, and whether the watcher has given the work up. Whoever connects to
// a server registers how to cut that connection; giving up cuts it, so that a call still waiting
// on a server that hangs fails at once instead of holding its thread for good. Thread-safe.
class AutomationWatch {
public:
    // What a server is given to answer one call.
    static constexpr qint64 AnswerMs = 10000;
    // What a server that does not run yet is given to start, on top of that.
    static constexpr qint64 StartMs = 30000;

    // The work waits on the server from now on: its answer is due within AnswerMs, plus startMs
    // for a server that is starting.
    void waiting(qint64 startMs = 0) {
        const QMutexLocker lock(&m_mutex);
        m_due = QDeadlineTimer(AnswerMs + startMs);
    }
    // Nothing is due until the work waits again.
    void answered() {
        const QMutexLocker lock(&m_mutex);
        m_due = QDeadlineTimer(QDeadlineTimer::Forever);
    }
    QDeadlineTimer due() const {
        const QMutexLocker lock(&m_mutex);
        return m_due;
    }

    // Every cut registered runs now, on the calling thread; one registered later runs at once.
    void abandon() {
        QList<std::function<void()>> cuts;
        {
            const QMutexLocker lock(&m_mutex);
            m_abandoned = true;
            cuts = std::exchange(m_cuts, {});
        }
        for (const std::function<void()>& cut : cuts) {
            cut();
        }
    }
    bool abandoned() const {
        const QMutexLocker lock(&m_mutex);
        return m_abandoned;
    }
    // The cut must not throw and must not wait on the server.
    void onAbandon(std::function<void()> cut) {
        {
            const QMutexLocker lock(&m_mutex);
            if (!m_abandoned) {
                m_cuts.append(std::move(cut));
                return;
            }
        }
        cut();
    }

private:
    mutable QMutex m_mutex;
    QDeadlineTimer m_due{QDeadlineTimer::Forever};
    bool m_abandoned = false;
    QList<std::function<void()>> m_cuts;
};
