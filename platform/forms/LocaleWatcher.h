#pragma once

#include <QObject>

// Adopts the system's decimal separator whenever the application announces that the regional
// settings changed. The application object keeps one for its lifetime.
class LocaleWatcher : public QObject {
public:
    explicit LocaleWatcher(QObject* application);

    bool eventFilter(QObject* watched, QEvent* event) override;
};
