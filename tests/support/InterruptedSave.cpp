/*
 * Forks a child that saves under a file size limit it must exceed, and tells from the child's wait
 * status whether SIGXFSZ ended it.
 */
#include "tests/support/InterruptedSave.h"

#include "platform/core/FileAccess.h"
#include "tests/support/Unprivileged.h"

#include <QFileInfo>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

bool interruptSaveInPlace(const QString& path, const QByteArray& contents) {
    if (contents.size() <= QFileInfo(path).size()) {
        return false;
    }
    const pid_t child = fork();
    if (child == 0) {
        const Unprivileged unprivileged;
        // Contents of 5000 bytes give a limit of 4999, so the full size cannot be reserved.
        const rlimit limit{rlim_t(contents.size() - 1), rlim_t(contents.size() - 1)};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, SIG_DFL);
        try {
            FileAccess::replace(path, contents);
        } catch (...) {
            // _exit skips the exit handlers inherited from the test process.
            _exit(1);
        }
        _exit(0);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFSIGNALED(status) &&
           WTERMSIG(status) == SIGXFSZ;
}
