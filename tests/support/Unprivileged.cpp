/*
 * Switches the effective ids of the process away from root and back, which works because the real
 * user id is left alone.
 */
#include "tests/support/Unprivileged.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <grp.h>
#include <unistd.h>
#include <vector>

namespace {
constexpr uid_t NobodyUser = 65534;
constexpr gid_t NobodyGroup = 65534;
std::vector<gid_t> savedGroups;
} // namespace

Unprivileged::Unprivileged() {
    // An instance nested in another also ends here, so the saved groups stay those of the outer
    // one.
    if (geteuid() != 0) {
        return;
    }
    const int count = getgroups(0, nullptr);
    savedGroups.resize(count > 0 ? count : 0);
    if (count > 0) {
        getgroups(count, savedGroups.data());
    }
    // The user goes last: without root's rights the group calls would be refused. The destructor
    // takes the user back first for the same reason.
    if (setgroups(0, nullptr) != 0 || setegid(NobodyGroup) != 0 || seteuid(NobodyUser) != 0) {
        qFatal("cannot drop root privileges for the test");
    }
    m_dropped = true;
}

Unprivileged::~Unprivileged() {
    if (!m_dropped) {
        return;
    }
    if (seteuid(0) != 0 || setegid(0) != 0 ||
        setgroups(savedGroups.size(), savedGroups.data()) != 0) {
        qFatal("cannot take back root privileges after the test");
    }
}
#else
Unprivileged::Unprivileged() {}
Unprivileged::~Unprivileged() {}
#endif
