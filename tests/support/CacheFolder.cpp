/*
 * Points XDG_CACHE_HOME at a fresh temporary directory for the life of the object and then
 * restores the variable's earlier state.
 */
#include "tests/support/CacheFolder.h"

#include <QDir>
#include <QFile>
#include <QTest>

CacheFolder::CacheFolder()
    : m_previous(qgetenv("XDG_CACHE_HOME"))
    , m_wasSet(qEnvironmentVariableIsSet("XDG_CACHE_HOME")) {
    QVERIFY2(m_directory.isValid(), "no temporary directory");
    QFile::setPermissions(m_directory.path(), QFile::Permissions(0x7777));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_directory.path()));
}

CacheFolder::~CacheFolder() {
    // An unset variable and an empty one both read as an empty array, so the flag decides between
    // restoring and removing.
    if (m_wasSet) {
        qputenv("XDG_CACHE_HOME", m_previous);
    } else {
        qunsetenv("XDG_CACHE_HOME");
    }
}

QString CacheFolder::copies() const {
    return m_directory.filePath(QStringLiteral("obolmeter"));
}

QStringList CacheFolder::copyNames() const {
    return QDir(copies()).entryList(QDir::Files | QDir::Hidden | QDir::System);
}
