#pragma once

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <QFile>
#include <QString>

#include <sys/stat.h>

// While it lives, files are created with this umask, as from a terminal whose umask it is.
class Umask {
public:
    explicit Umask(mode_t mask)
        : m_previous(umask(mask)) {}
    ~Umask() { umask(m_previous); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

    // The permission bits of what the name leads to, as its creator left them; 0 for nothing.
    static mode_t modeOf(const QString& path) {
        struct stat status {};
        return stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
    }

private:
    mode_t m_previous;
};
#endif
