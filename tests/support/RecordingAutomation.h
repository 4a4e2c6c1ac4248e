#pragma once

#include "platform/core/Seam.h"
#include "platform/desktop/Automation.h"

#include <QMap>
#include <QMutex>
#include <QStringList>
#include <QWaitCondition>

#include <memory>
#include <optional>

// Stands in for the automation servers while it lives. Every object it makes records each member
// call with its arguments in one log, a line per call:
//   "#1 = create Word.Application"   "#1.Visible = true"   "#2 = #1.Documents"
//   "#3 = #2.Add()"   "#7 = #6.Add(#5, &5, &4)"   "#9.Text = \"Nr.\""
// Objects are numbered in the order they are made; a get is written without parentheses, a method
// call with them, an integer by reference with "&". A failed call ends its line with " fails".
// Every get and method call gives a new object.
//
// The export calls from a thread of its own: set the fields before it starts and read the log once
// it has ended, or through callsSoFar() while it runs.
class RecordingAutomation : public Automation {
public:
    // A call that fails with an error of the server: the member, which of its calls (counted from
    // 1), the error's code and description.
    struct ServerFailure {
        QString member;
        int occurrence = 1;
        quint32 code = 0;
        QString description;
    };
    // A call that the server does not answer until the test releases it, as a busy or a stopped
    // server: the member and which of its calls. It is logged when it comes.
    struct Hold {
        QString member;
        int occurrence = 1;
    };

    RecordingAutomation();
    // Releases a held call and waits until every object is released, so that an export still
    // running finds its server until it ends.
    ~RecordingAutomation() override;

    AutomationRef create(const QString& programmaticId, AutomationWatch& watch) override;
    qint64 answerMs() const override { return answerWithinMs; }

    QStringList calls;
    // What the server is given to answer one call.
    qint64 answerWithinMs = AutomationWatch::AnswerMs;
    bool failCreation = false;
    // Members that no object knows.
    QStringList unknownMembers;
    std::optional<ServerFailure> serverFailure;
    std::optional<Hold> hold;

    // Until the held call has come; false when it has not within the time.
    bool waitUntilHeld(int timeoutMs = 10000);
    void release();
    // The server's processor time grows with the clock while it works, as a busy server's does,
    // and stands still while it does not (from the start), as a stopped server's does.
    void setWorking(bool working);
    QStringList callsSoFar() const;
    // Objects not yet released.
    int liveObjects() const;

private:
    class Object;
    class ProcessorTime;

    void log(const QString& line);
    void waitIfHeld(const QString& member, int occurrence);

    mutable QMutex m_mutex;
    QWaitCondition m_changed;
    int m_made = 0;
    int m_live = 0;
    bool m_held = false;
    bool m_released = false;
    QMap<QString, int> m_callsOf;
    // Shared with the watches, which may outlive this.
    std::shared_ptr<ProcessorTime> m_processorTime;
    Seam<Automation>::Scope m_scope;
};
