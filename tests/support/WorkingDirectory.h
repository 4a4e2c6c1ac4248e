#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A fresh temporary directory made the current directory for the fixture's lifetime, as the
// program keeps its files in the current directory. Readable and writable for every user, so a
// test may drop its privileges inside it.
class WorkingDirectory {
public:
    WorkingDirectory();
    ~WorkingDirectory();
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

    QString path() const { return m_directory.path(); }
    QString filePath(const QString& name) const { return m_directory.filePath(name); }

    void write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const;
    bool exists(const QString& name) const;
    // Takes the write permission from a file or directory, for every user.
    void writeProtect(const QString& name) const;

private:
    QString m_previous;
    QTemporaryDir m_directory;
};
