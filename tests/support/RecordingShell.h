#pragma once

#include "platform/core/Seam.h"
#include "platform/desktop/Shell.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

// Stands in for the desktop shell while it lives: records every address it is asked to open.
class RecordingShell : public Shell {
public:
    RecordingShell();

    void open(QWidget* parent, const QString& address) override;

    QStringList opened;
    QPointer<QWidget> lastParent;
    // Runs on every open, e.g. to log its order among other effects.
    std::function<void(const QString& address)> onOpen;

private:
    Seam<Shell>::Scope m_scope;
};
