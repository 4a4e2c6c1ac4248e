#pragma once

#include "platform/core/Seam.h"
#include "platform/desktop/SystemSound.h"

#include <QStringList>

#include <functional>

// Stands in for the system sounds while it lives: records every alias it is asked to play.
class RecordingSound : public SystemSound {
public:
    RecordingSound();

    void play(const QString& alias) override;

    QStringList played;
    std::function<void(const QString& alias)> onPlay;

private:
    Seam<SystemSound>::Scope m_scope;
};
