/*
 * Records the alias before onPlay runs with it.
 */
#include "tests/support/RecordingSound.h"

RecordingSound::RecordingSound()
    : m_scope(*this) {}

void RecordingSound::play(const QString& alias) {
    played.append(alias);
    if (onPlay) {
        onPlay(alias);
    }
}
