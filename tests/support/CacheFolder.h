#pragma once

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

// A cache folder of the test's own, which anyone may write so that a test may drop its privileges,
// made $XDG_CACHE_HOME while the fixture lives: where in-place saves keep their copies.
class CacheFolder {
public:
    CacheFolder();
    ~CacheFolder();
    CacheFolder(const CacheFolder&) = delete;
    CacheFolder& operator=(const CacheFolder&) = delete;

    QString path() const { return m_directory.path(); }
    // The folder of the copies: "obolmeter" below path().
    QString copies() const;
    // The names of the copies there now.
    QStringList copyNames() const;

private:
    QTemporaryDir m_directory;
    QByteArray m_previous;
    bool m_wasSet;
};
