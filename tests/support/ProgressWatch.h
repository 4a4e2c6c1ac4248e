#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

class QProgressDialog;

// Watches the progress dialogs of the program while it lives, as a user looks at them: what each
// said as it came up, and what it said at each turn of the event loop after. Where told, it
// presses "Abbrechen" once a dialog says something that begins with the given text, as a user who
// changes their mind does.
class ProgressWatch : public QObject {
public:
    ProgressWatch();
    ~ProgressWatch() override;

    // Presses "Abbrechen" at the first text that begins with this; never while it is empty.
    QString cancelAt;
    // How many dialogs came up.
    int shown = 0;
    // Every text a dialog showed, each once in a row.
    QStringList texts;
    // The caption of the last dialog that came up.
    QString caption;
    bool pressed = false;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void look();
    void note(const QProgressDialog& dialog);

    QTimer m_passes;
};
