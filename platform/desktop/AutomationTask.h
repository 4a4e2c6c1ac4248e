#pragma once

#include <QObject>

#include <exception>
#include <functional>
#include <memory>

class Automation;
class AutomationWatch;
class QTimer;

// Automation work done on a thread of its own, so that the program stays usable while a server
// works, and is never held by one that hangs. The work creates its objects through the automation
// it is given, with the watch it is given; every call on those objects is watched. When the server
// leaves one call unanswered for the automation's bound (a server that starts, longer) without
// working meanwhile, the work is given up: its connections are cut, every later call of it fails,
// and nothing more is heard of it.
class AutomationTask : public QObject {
    Q_OBJECT

public:
    using Work = std::function<void(Automation& automation, AutomationWatch& watch)>;

    // Starts the work at once, with the automation that Seam<Automation> gives now.
    AutomationTask(Work work, QObject* parent);
    // Gives the work up if it still runs.
    ~AutomationTask() override;

    // Tells no one of the work any more, which ends at its next call over its connection, so that
    // what it leaves behind is released as always. The task then goes once the work has ended, or
    // is given up once its server leaves a call unanswered.
    void stop();

Q_SIGNALS:
    // Once, on the task's thread: the work has returned, or has ended by that exception...
    void finished(const std::exception_ptr& error);
    // ... or it has been given up, its server not answering.
    void notAnswering();

private:
    struct Shared;

    // How often the watchdog looks at the server within one bound.
    static constexpr qint64 LooksPerBound = 4;

    void watchOver();

    std::shared_ptr<Shared> m_shared;
    QTimer* m_watchdog;
};
