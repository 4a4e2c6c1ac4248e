#pragma once

#include <QString>

class QWidget;

// The desktop shell: opens web and mail addresses with the desktop's "open" action.
// Reached through Seam<Shell>.
class Shell {
public:
    virtual ~Shell() = default;

    // Hands the address to the desktop as a URL, never as a command line. Whether the desktop
    // manages to open it is not reported: the program shows nothing either way.
    virtual void open(QWidget* parent, const QString& address) = 0;

    static Shell& real();
};
