#pragma once

#include <QString>

// The system's event sounds by their alias. Reached through Seam<SystemSound>.
class SystemSound {
public:
    virtual ~SystemSound() = default;

    // Starts the sound and returns at once; a sound still playing from an earlier start stops.
    // An alias without a sound plays nothing (no fallback), and so does a machine without a
    // sound device.
    virtual void play(const QString& alias) = 0;

    static SystemSound& real();
};
