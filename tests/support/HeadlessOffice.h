#pragma once

#include <QList>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A LibreOffice of the test's own: headless, with a fresh profile in a temporary folder, accepting
// UNO connections on a pipe of a name no other test uses. It ends with the fixture, and with the
// test process should that die first. The test reads what the office holds through a connection
// of its own.
class HeadlessOffice {
public:
    struct TextDocument {
        QString title;
        // Saved somewhere, or loaded from a file.
        bool hasLocation = false;
        bool modified = false;
        // Its views do not follow changes.
        bool viewLocked = false;
        // Each table as its rows of cell texts...
        QList<QList<QStringList>> tables;
        // ... and where its columns part, in ten-thousandths of its width.
        QList<QList<int>> columnSeparators;
    };

    HeadlessOffice();
    ~HeadlessOffice();
    HeadlessOffice(const HeadlessOffice&) = delete;
    HeadlessOffice& operator=(const HeadlessOffice&) = delete;

    static bool installed();

    // Starts the office and waits until it accepts connections; gives the reason when it does not.
    QString start();
    // For OBOLMETER_UNO_URL.
    QString url() const;
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    // Ends the office as the user does who quits it, its documents unsaved; returns when it has
    // ended.
    void quit();
    // Stops the office as a hang does, leaving its connections open (SIGSTOP), and lets it go on
    // (SIGCONT). From any thread.
    void stop() const;
    void resume() const;

    // The office's text documents, by title.
    QList<TextDocument> textDocuments() const;
    // Closes every document, as the user closes its window.
    void closeDocuments();

    // A new text document with a table of these rows, made through the office's API alone: the
    // view locked, an empty table inserted, its texts set in one call, the view unlocked.
    void addTableDocument(const QList<QStringList>& rows);
    // The document of that title as the office writes it into a flat XML file, less its metadata
    // and its view's settings, which change from one saving to the next.
    QString flatXml(const QString& title) const;

private:
    struct Connection;

    bool launch();

    QTemporaryDir m_profile;
    QString m_pipe;
    QProcess m_process;
    // Of the office that runs, for stop() and resume() from another thread.
    qint64 m_pid = 0;
    std::unique_ptr<Connection> m_connection;
};
