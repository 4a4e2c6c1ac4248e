/*
 * Stands in for an automation server: every call on its objects is written down as a line of text,
 * and calls other than puts answer with a new numbered object. Before a call returns it can be
 * made to fail, or be held until release(). One mutex guards the log, the counters and the held
 * state, and one wait condition announces both a held call and the end of an object. A separate
 * clock, advanced only while the server counts as working, is handed to the watch.
 */
#include "tests/support/RecordingAutomation.h"

#include "platform/core/AppError.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>

// Time that passes only while working is set. It has a mutex of its own and is shared with the
// watch's callback, which may thus outlive the automation.
class RecordingAutomation::ProcessorTime {
public:
    ProcessorTime() { m_sinceRead.start(); }

    void setWorking(bool working) {
        const QMutexLocker lock(&m_mutex);
        // Books the time so far under the old state before it changes: after 30 ms of work,
        // setWorking(false) still adds those 30.
        read();
        m_working = working;
    }
    qint64 ms() {
        const QMutexLocker lock(&m_mutex);
        return read();
    }

private:
    // Call with the mutex held. Each reading restarts the timer, so no stretch is counted twice.
    qint64 read() {
        const qint64 elapsed = m_sinceRead.restart();
        m_ms += m_working ? elapsed : 0;
        return m_ms;
    }

    QMutex m_mutex;
    QElapsedTimer m_sinceRead;
    qint64 m_ms = 0;
    bool m_working = false;
};

// Counted by its owner from construction to destruction and numbered in the order of creation,
// "#1" first. It refers to the owner, which must therefore live longer.
class RecordingAutomation::Object : public AutomationObject {
public:
    explicit Object(RecordingAutomation& owner)
        : m_owner(owner) {
        const QMutexLocker lock(&owner.m_mutex);
        m_name = QStringLiteral("#%1").arg(++owner.m_made);
        ++owner.m_live;
    }
    ~Object() override {
        const QMutexLocker lock(&m_owner.m_mutex);
        --m_owner.m_live;
        // The owner's destructor may be waiting for the last object to go.
        m_owner.m_changed.wakeAll();
    }

    const QString& name() const { return m_name; }

    AutomationValue invoke(Call call, const QString& member,
                           const QList<AutomationValue>& arguments) override {
        QString line = m_name + u'.' + member;
        if (call == Call::Put) {
            line += QStringLiteral(" = ") + text(arguments.value(0));
        } else if (call == Call::Method) {
            QStringList texts;
            for (const AutomationValue& argument : arguments) {
                texts.append(text(argument));
            }
            line += u'(' + texts.join(QStringLiteral(", ")) + u')';
        }
        int occurrence = 0;
        {
            // The lock ends with this block because log() and waitIfHeld() take the same mutex,
            // which is not recursive.
            const QMutexLocker lock(&m_owner.m_mutex);
            // Counted by member name over all objects, failing calls included: a second call of
            // the same member on another object is occurrence 2.
            occurrence = ++m_owner.m_callsOf[member];
        }
        if (m_owner.unknownMembers.contains(member)) {
            m_owner.log(line + QStringLiteral(" fails"));
            throw AppError::unknownMember(member);
        }
        const auto& failure = m_owner.serverFailure;
        if (failure && failure->member == member && failure->occurrence == occurrence) {
            m_owner.log(line + QStringLiteral(" fails"));
            throw AppError::automation(failure->code, failure->description);
        }
        if (call == Call::Put) {
            // Logged before the wait, so callsSoFar() already shows a call that is being held.
            m_owner.log(line);
            m_owner.waitIfHeld(member, occurrence);
            return {};
        }
        // Every get or method yields an object, whatever the member; the log then reads like "#2 =
        // #1.Name".
        auto result = std::make_shared<Object>(m_owner);
        m_owner.log(result->name() + QStringLiteral(" = ") + line);
        m_owner.waitIfHeld(member, occurrence);
        return AutomationRef(std::move(result));
    }

private:
    static QString text(const AutomationValue& value) {
        if (const bool* flag = std::get_if<bool>(&value)) {
            return *flag ? QStringLiteral("true") : QStringLiteral("false");
        }
        if (const qint32* number = std::get_if<qint32>(&value)) {
            return QString::number(*number);
        }
        if (const IntReference* reference = std::get_if<IntReference>(&value)) {
            // Shows the number referred to as it is at the time of the call.
            return u'&' + QString::number(*reference->target);
        }
        if (const QString* string = std::get_if<QString>(&value)) {
            return u'"' + *string + u'"';
        }
        if (const AutomationRef* object = std::get_if<AutomationRef>(&value)) {
            const auto* recorded = dynamic_cast<const Object*>(object->get());
            return recorded ? recorded->name() : QStringLiteral("foreign object");
        }
        return QStringLiteral("empty");
    }

    RecordingAutomation& m_owner;
    QString m_name;
};

RecordingAutomation::RecordingAutomation()
    : m_processorTime(std::make_shared<ProcessorTime>())
    , m_scope(*this) {}

RecordingAutomation::~RecordingAutomation() {
    // A call still held would keep its objects alive, so it is let go before the wait below.
    release();
    const QMutexLocker lock(&m_mutex);
    // One limit for the whole wait, not a new minute for each object that goes. Waiting gives up
    // the mutex, which the objects' destructors need.
    const QDeadlineTimer deadline(60000);
    while (m_live > 0) {
        if (!m_changed.wait(&m_mutex, deadline)) {
            qFatal("the export still holds %d automation objects", m_live);
        }
    }
}

AutomationRef RecordingAutomation::create(const QString& programmaticId, AutomationWatch& watch) {
    // Handed over before the failure check, so the watch has its clock even when creation fails.
    watch.measureWorkBy([time = m_processorTime] { return time->ms(); });
    if (failCreation) {
        log(QStringLiteral("create ") + programmaticId + QStringLiteral(" fails"));
        return nullptr;
    }
    auto object = std::make_shared<Object>(*this);
    log(object->name() + QStringLiteral(" = create ") + programmaticId);
    return object;
}

void RecordingAutomation::setWorking(bool working) {
    m_processorTime->setWorking(working);
}

bool RecordingAutomation::waitUntilHeld(int timeoutMs) {
    const QMutexLocker lock(&m_mutex);
    const QDeadlineTimer deadline(timeoutMs);
    // The condition is also woken when objects go, so the flag is checked again each time. It is
    // never reset: once a call was held, this returns true at once.
    while (!m_held) {
        if (!m_changed.wait(&m_mutex, deadline)) {
            return false;
        }
    }
    return true;
}

void RecordingAutomation::release() {
    const QMutexLocker lock(&m_mutex);
    // Stays set: a call that reaches its hold later passes without stopping.
    m_released = true;
    m_changed.wakeAll();
}

QStringList RecordingAutomation::callsSoFar() const {
    const QMutexLocker lock(&m_mutex);
    return calls;
}

int RecordingAutomation::liveObjects() const {
    const QMutexLocker lock(&m_mutex);
    return m_live;
}

void RecordingAutomation::log(const QString& line) {
    const QMutexLocker lock(&m_mutex);
    calls.append(line);
}

void RecordingAutomation::waitIfHeld(const QString& member, int occurrence) {
    if (!hold || hold->member != member || hold->occurrence != occurrence) {
        return;
    }
    const QMutexLocker lock(&m_mutex);
    m_held = true;
    // Wakes waitUntilHeld() in the test before this thread goes to sleep.
    m_changed.wakeAll();
    while (!m_released) {
        m_changed.wait(&m_mutex);
    }
}
