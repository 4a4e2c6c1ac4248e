#pragma once

#include "platform/desktop/AutomationObject.h"
#include "platform/desktop/AutomationWatch.h"

#include <QString>

// Creates automation objects by their programmatic identifier. Reached through Seam<Automation>.
// On Windows this is COM; elsewhere "Word.Application" is an object of the program's own that
// drives the user's LibreOffice Writer.
class Automation {
public:
    virtual ~Automation() = default;

    // The new object, or none when it cannot be created (the server is not installed or does not
    // start). Throws AppError only for a server named to the program that cannot be reached. May
    // be called on any thread, each object then used on that thread alone. A server that has to
    // be started first extends what is due on the watch; a connection that giving the watch up
    // can cut, and how the server's work can be measured, are registered with it.
    virtual AutomationRef create(const QString& programmaticId, AutomationWatch& watch) = 0;
    // What its server is given to answer one call.
    virtual qint64 answerMs() const { return AutomationWatch::AnswerMs; }

    static Automation& real();
    // The word processor behind "Word.Application" here, as the user knows it.
    static QString wordProcessor();
};
