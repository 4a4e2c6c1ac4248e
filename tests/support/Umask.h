#pragma once

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <sys/stat.h>

// While it lives, files are created with this umask, as from a terminal whose umask it is.
class Umask {
public:
    explicit Umask(mode_t mask)
        : m_previous(umask(mask)) {}
    ~Umask() { umask(m_previous); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t m_previous;
};
#endif
