#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

class QProgressBar;
class QProgressDialog;
class QWidget;

// How far long work has come, for the user who waits for it, with "Abbrechen" to stop it: a
// dialog that shows only once the work has taken longer than half a second, so that a short job
// shows nothing at all. The program's one progress dialog: the printouts and the Word export
// show it.
//
// Work on the GUI thread makes one for its run and calls step() before each step:
//
//     WorkProgress progress(window, title);
//     progress.begin(QStringLiteral("Seite %1 von %2 wird gedruckt …"), pages);
//     for (int page = 1; page <= pages; ++page) {
//         if (!progress.step(page)) {
//             ... // "Abbrechen": undo what the work left behind, say what was done, stop
//         }
//         ... // page `page`
//     }
//
// In the text of a step, %1 stands for the step at hand and %2 for the count, both grouped as
// Germans write numbers ("Seite 120 von 3.850 wird gedruckt …"); a text may have neither. begin()
// again starts another part of the same work with its own text and count (the pages counted
// before they are printed), the dialog staying. step() lets the windows paint and answer every
// 25 ms, so no pass of the event loop waits longer than that and one step; until the dialog shows,
// the user's input waits, and once it shows, it keeps the input from the other windows. step()
// returns false, and so does every call after it, once the user has clicked "Abbrechen", pressed
// Esc or closed the dialog.
//
// Work on a thread of its own tells each step from the GUI thread (for instance by a queued
// signal) with report(), which shows the dialog when due and updates it without handling events
// itself, and hears of "Abbrechen" by cancelled().
//
// Time comes from Seam<Clock>: a test with a clock that moves on at each reading
// (tests/support/FixedClock) decides when the dialog shows and waits for nothing.
class WorkProgress : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 ShowAfterMs = 500;
    static constexpr qint64 PassEveryMs = 25;

    // `window`: the dialog's parent, which it is centred on. `title`: its caption.
    WorkProgress(QWidget* window, QString title);
    ~WorkProgress() override;
    WorkProgress(const WorkProgress&) = delete;
    WorkProgress& operator=(const WorkProgress&) = delete;

    void begin(const QString& stepText, qint64 steps);
    bool step(qint64 done);
    void report(qint64 done);
    // Whether the dialog has come up.
    bool shown() const { return !m_dialog.isNull(); }

    // A number as the texts of the steps write it: "3.850".
    static QString grouped(qint64 number);

Q_SIGNALS:
    void cancelled();

private:
    void show();
    void makeRoom();
    void update();
    QString textAt(qint64 done) const;

    QPointer<QWidget> m_window;
    QString m_title;
    QString m_stepText;
    qint64 m_steps = 0;
    qint64 m_done = 0;
    QDateTime m_started;
    QDateTime m_nextPass;
    QPointer<QProgressDialog> m_dialog;
    QProgressBar* m_bar = nullptr;
    bool m_cancelled = false;
};
