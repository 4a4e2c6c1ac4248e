#pragma once

// Root ignores file modes. While this lives, a test running as root acts with the rights of an
// ordinary user (effective ids of "nobody", no supplementary groups), so write-protected files
// and directories refuse it as they refuse the program's users. For other users it does nothing.
class Unprivileged {
public:
    Unprivileged();
    ~Unprivileged();
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

private:
    bool m_dropped = false;
};
