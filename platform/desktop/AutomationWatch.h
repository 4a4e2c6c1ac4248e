#pragma once

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QList>
#include <QMutex>

#include <functional>
#include <utility>

// What automation work on one thread shares with the thread that watches over it: when the
// server's next answer is due, and whether the work is to end. Whoever connects to a server
// registers how to cut that connection; giving the work up cuts it, so that a call still waiting
// on a server that hangs fails at once instead of holding its thread for good. Work stopped
// instead keeps its connection, so that what it leaves behind is released over it. Where the
// server's use of the processor can be read, a server that works is not taken for one that hangs:
// however long a call takes it, its answer is due a bound after the server last worked.
// Thread-safe.
class AutomationWatch {
public:
    // What a server is given by default to answer one call...
    static constexpr qint64 AnswerMs = 10000;
    // ... and, one that does not run yet, to start, on top of that.
    static constexpr qint64 StartMs = 30000;
    // A server works while it uses at least this share of the processor's time (1 / WorkShare).
    static constexpr qint64 WorkShare = 10;

    explicit AutomationWatch(qint64 answerMs = AnswerMs)
        : m_answerMs(answerMs) {
        m_sinceLook.start();
    }

    qint64 answerMs() const { return m_answerMs; }

    // The work waits on the server from now on: its answer is due within the bound, plus startMs
    // for a server that is starting.
    void waiting(qint64 startMs = 0) {
        const QMutexLocker lock(&m_mutex);
        m_due = QDeadlineTimer(m_answerMs + startMs);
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

    // How the server's processor time so far, in milliseconds, can be read; from any thread, and
    // neither throwing nor waiting on the server.
    void measureWorkBy(std::function<qint64()> processorMs) {
        const qint64 now = processorMs();
        const QMutexLocker lock(&m_mutex);
        m_processorMs = std::move(processorMs);
        m_lastProcessorMs = now;
        m_sinceLook.start();
    }
    // For the watcher, every so often: a server that has worked since the last look has its answer
    // due a bound from now, if not later already.
    void look() {
        const QMutexLocker lock(&m_mutex);
        const qint64 elapsed = m_sinceLook.restart();
        if (!m_processorMs) {
            return;
        }
        const qint64 now = m_processorMs();
        const qint64 used = now - std::exchange(m_lastProcessorMs, now);
        const bool worked = used > 0 && used * WorkShare >= elapsed;
        if (worked && !m_due.isForever() && m_due.remainingTime() < m_answerMs) {
            m_due = QDeadlineTimer(m_answerMs);
        }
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
    // The work ends at its next call, its connection kept.
    void stop() {
        const QMutexLocker lock(&m_mutex);
        m_stopped = true;
    }
    // Stopped or abandoned.
    bool ending() const {
        const QMutexLocker lock(&m_mutex);
        return m_stopped || m_abandoned;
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
    const qint64 m_answerMs;
    mutable QMutex m_mutex;
    QDeadlineTimer m_due{QDeadlineTimer::Forever};
    bool m_abandoned = false;
    bool m_stopped = false;
    QList<std::function<void()>> m_cuts;
    std::function<qint64()> m_processorMs;
    qint64 m_lastProcessorMs = 0;
    QElapsedTimer m_sinceLook;
};
