#pragma once

#include <functional>

class QWidget;

// The save a dialog makes as it closes. A failure cancels the closing, so that nothing is lost
// unseen; from the second failure on, the user may close without saving.
class ClosingSave {
public:
    // Throws what the save throws at its first failure, and EventGuard::Abort where the user
    // then chooses to stay, both of which keep the dialog open.
    void run(QWidget* dialog, const std::function<void()>& save);

private:
    int m_failures = 0;
};
