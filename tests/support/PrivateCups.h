#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A CUPS scheduler of the test's own, leaving the machine's CUPS alone: configuration, spool,
// logs and socket in a temporary folder, and one queue, the default, that writes each job as PDF
// into a file there. The test process and every program it starts reach
// it through CUPS_SERVER, set while this lives. The scheduler stops when this goes, and also
// when the test process dies.
class PrivateCups {
public:
    static constexpr const char* QueueName = "Obolmeter-Test";
    // The queue's sheet is A4 at 600 dpi with this much unprintable on every side, in points.
    static constexpr int UnprintablePoints = 12;

    // The CUPS programs that are not installed, each with its Debian package; empty when all are.
    static QStringList missingPrograms();

    PrivateCups();
    ~PrivateCups();
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    // Why the scheduler or its queue is not there, with its error log; empty when they are.
    QString failure() const { return m_failure; }
    QString outputPath() const { return m_directory.filePath(QStringLiteral("out/printed.pdf")); }

    struct FinishedJob {
        int id = 0;
        QString name;
        int pages = 0;
        bool operator==(const FinishedJob&) const = default;
    };

    // The jobs the scheduler has finished, as its page log tells them.
    QList<FinishedJob> finishedJobs() const;
    // Whether the scheduler has jobs not yet finished; false, with the failure noted, when it
    // cannot be asked.
    bool jobsLeft();
    // Waits until no job is left to print; false on timeout.
    bool waitUntilIdle(int timeoutMs = 20000);
    // The queue refuses every new job (as cupsreject makes it), or takes them again.
    bool setAccepting(bool accepting);
    // The queue is stopped, holding the jobs it takes (as cupsdisable makes it), or prints again.
    bool setEnabled(bool enabled);
    bool removeQueue();

private:
    bool writeConfiguration();
    bool start();
    bool addQueue();
    // Runs a CUPS client program against this scheduler; false, with the failure noted, when it
    // fails.
    bool client(const QString& program, const QStringList& arguments, QByteArray* output = nullptr);
    void fail(const QString& what);

    QTemporaryDir m_directory;
    QProcess m_scheduler;
    QByteArray m_previousServer;
    bool m_hadPreviousServer = false;
    QString m_failure;
};
