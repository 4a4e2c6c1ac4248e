#pragma once

#include "platform/core/Seam.h"
#include "platform/desktop/Automation.h"

#include <QMap>
#include <QStringList>

#include <functional>
#include <optional>

// Stands in for the automation servers while it lives. Every object it makes records each member
// call with its arguments in one log, a line per call:
//   "#1 = create Word.Application"   "#1.Visible = true"   "#2 = #1.Documents"
//   "#3 = #2.Add()"   "#7 = #6.Add(#5, &5, &4)"   "#9.Text = \"Nr.\""
// Objects are numbered in the order they are made; a get is written without parentheses, a method
// call with them, an integer by reference with "&". A failed call ends its line with " fails".
// Every get and method call gives a new object.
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

    RecordingAutomation();

    AutomationRef create(const QString& programmaticId) override;

    QStringList calls;
    bool failCreation = false;
    // Members that no object knows.
    QStringList unknownMembers;
    std::optional<ServerFailure> serverFailure;
    // Runs on every call, after it is logged.
    std::function<void(const QString& line)> onCall;

    // Objects not yet released.
    int liveObjects() const { return m_live; }

private:
    class Object;

    void log(const QString& line);

    int m_made = 0;
    int m_live = 0;
    QMap<QString, int> m_callsOf;
    Seam<Automation>::Scope m_scope;
};
