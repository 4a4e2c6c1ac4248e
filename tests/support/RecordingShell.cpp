/*
 * Notes address and parent first, so onOpen already sees both recorded.
 */
#include "tests/support/RecordingShell.h"

RecordingShell::RecordingShell()
    : m_scope(*this) {}

void RecordingShell::open(QWidget* parent, const QString& address) {
    opened.append(address);
    lastParent = parent;
    if (onOpen) {
        onOpen(address);
    }
}
