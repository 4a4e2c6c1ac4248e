#include "platform/desktop/AutomationTask.h"

#include "platform/core/Seam.h"
#include "platform/desktop/Automation.h"
#include "platform/desktop/AutomationWatch.h"

#include <QMutex>
#include <QScopeGuard>
#include <QTimer>

#include <thread>

struct AutomationTask::Shared {
    explicit Shared(qint64 answerMs)
        : watch(answerMs) {}

    AutomationWatch watch;
    QMutex reporting;
    // None once the task has gone or has given the work up: the work's end is then told no one.
    AutomationTask* task = nullptr;

    // The work's end cannot be told any more.
    void giveUp() {
        {
            const QMutexLocker lock(&reporting);
            task = nullptr;
        }
        watch.abandon();
    }
};

namespace {

// Ends the work once it has been given up, at its next call.
struct GivenUp {};

template <typename Call>
auto watched(AutomationWatch& watch, Call&& call) {
    if (watch.ending()) {
        throw GivenUp();
    }
    watch.waiting();
    const auto answered = qScopeGuard([&watch] { watch.answered(); });
    auto result = call();
    if (watch.ending()) {
        throw GivenUp();
    }
    return result;
}

// Passes every call on to the server's own object and tells the watch when the server is due to
// answer and when it has. The watch outlives the work's objects.
class WatchedObject : public AutomationObject {
public:
    WatchedObject(AutomationRef real, AutomationWatch& watch)
        : m_real(std::move(real))
        , m_watch(watch) {}

    // Releasing an object is a call to its server, too.
    ~WatchedObject() override {
        m_watch.waiting();
        m_real.reset();
        m_watch.answered();
    }

    AutomationValue invoke(Call call, const QString& member,
                           const QList<AutomationValue>& arguments) override {
        QList<AutomationValue> passed;
        passed.reserve(arguments.size());
        for (const AutomationValue& argument : arguments) {
            passed.append(unwrapped(argument));
        }
        AutomationValue result =
            watched(m_watch, [&] { return m_real->invoke(call, member, passed); });
        if (AutomationRef* object = std::get_if<AutomationRef>(&result); object && *object) {
            return AutomationRef(std::make_shared<WatchedObject>(std::move(*object), m_watch));
        }
        return result;
    }

private:
    // A server takes none but its own objects as arguments.
    static AutomationValue unwrapped(const AutomationValue& value) {
        const auto* object = std::get_if<AutomationRef>(&value);
        const auto* watchedObject =
            object ? dynamic_cast<const WatchedObject*>(object->get()) : nullptr;
        return watchedObject ? AutomationValue(watchedObject->m_real) : value;
    }

    AutomationRef m_real;
    AutomationWatch& m_watch;
};

class WatchedAutomation : public Automation {
public:
    explicit WatchedAutomation(Automation& real)
        : m_real(real) {}

    AutomationRef create(const QString& programmaticId, AutomationWatch& watch) override {
        if (watch.ending()) {
            return nullptr;
        }
        watch.waiting();
        const auto answered = qScopeGuard([&watch] { watch.answered(); });
        AutomationRef created = m_real.create(programmaticId, watch);
        return created ? std::make_shared<WatchedObject>(std::move(created), watch) : nullptr;
    }

private:
    Automation& m_real;
};

} // namespace

AutomationTask::AutomationTask(Work work, QObject* parent)
    : QObject(parent)
    , m_watchdog(new QTimer(this)) {
    Automation& automation = Seam<Automation>::get();
    m_shared = std::make_shared<Shared>(automation.answerMs());
    m_shared->task = this;
    connect(m_watchdog, &QTimer::timeout, this, &AutomationTask::watchOver);
    m_watchdog->start(int(qMax<qint64>(1, automation.answerMs() / LooksPerBound)));

    std::thread([shared = m_shared, &automation, work = std::move(work)] {
        std::exception_ptr error;
        try {
            WatchedAutomation watchedAutomation(automation);
            work(watchedAutomation, shared->watch);
        } catch (...) {
            error = std::current_exception();
        }
        const QMutexLocker lock(&shared->reporting);
        if (AutomationTask* task = shared->task) {
            QMetaObject::invokeMethod(
                task,
                [task, error] {
                    task->m_watchdog->stop();
                    Q_EMIT task->finished(error);
                },
                Qt::QueuedConnection);
        }
    }).detach();
}

AutomationTask::~AutomationTask() {
    m_shared->giveUp();
}

void AutomationTask::stop() {
    disconnect(this, &AutomationTask::finished, nullptr, nullptr);
    disconnect(this, &AutomationTask::notAnswering, nullptr, nullptr);
    connect(this, &AutomationTask::finished, this, &QObject::deleteLater);
    connect(this, &AutomationTask::notAnswering, this, &QObject::deleteLater);
    m_shared->watch.stop();
}

// A server that works meanwhile has its answer due later.
void AutomationTask::watchOver() {
    m_shared->watch.look();
    if (!m_shared->watch.due().hasExpired()) {
        return;
    }
    m_watchdog->stop();
    m_shared->giveUp();
    Q_EMIT notAnswering();
}
