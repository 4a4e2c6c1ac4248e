#pragma once

#include "platform/desktop/AutomationObject.h"

#include <QString>

// Creates automation objects by their programmatic identifier. Reached through Seam<Automation>.
// On Windows this is COM; elsewhere "Word.Application" is an object of the program's own that
// drives the user's LibreOffice Writer.
class Automation {
public:
    virtual ~Automation() = default;

    // The new object, or none when it cannot be created for whatever reason (the server is not
    // installed or does not start). Never throws.
    virtual AutomationRef create(const QString& programmaticId) = 0;

    static Automation& real();
};
