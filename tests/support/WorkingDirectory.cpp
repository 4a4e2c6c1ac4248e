/*
 * Gives a test its own current directory, a process-wide setting, so two overlapping fixtures must
 * end in reverse order.
 */
#include "tests/support/WorkingDirectory.h"

#include <QDir>
#include <QFile>
#include <QTest>

WorkingDirectory::WorkingDirectory()
    : m_previous(QDir::currentPath()) {
    // A failed check returns from the constructor, leaving the current directory unchanged.
    QVERIFY2(m_directory.isValid(), "no temporary directory");
    QFile::setPermissions(m_directory.path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                              QFile::ReadOther | QFile::WriteOther | QFile::ExeOther |
                              QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup);
    QDir::setCurrent(m_directory.path());
}

WorkingDirectory::~WorkingDirectory() {
    // Leave the directory first: m_directory deletes it only after this body has run.
    QDir::setCurrent(m_previous);
    // Deleting the entries needs the owner's write permission, which writeProtect may have taken
    // from the directory.
    QFile::setPermissions(m_directory.path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void WorkingDirectory::write(const QString& name, const QByteArray& bytes) const {
    QFile file(filePath(name));
    // A failed check ends only this method; the calling test runs on.
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    QCOMPARE(file.write(bytes), bytes.size());
    file.setPermissions(file.permissions() | QFile::WriteOther | QFile::ReadOther);
}

QByteArray WorkingDirectory::read(const QString& name) const {
    QFile file(filePath(name));
    // A file that can't be opened reads like an empty one; exists() tells a missing file apart.
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

bool WorkingDirectory::exists(const QString& name) const {
    return QFile::exists(filePath(name));
}

void WorkingDirectory::writeProtect(const QString& name) const {
    // An empty name means the directory itself, where no files can then be created or removed.
    const QString target = name.isEmpty() ? path() : filePath(name);
    QFile::setPermissions(target,
                          QFile::permissions(target) & ~(QFile::WriteOwner | QFile::WriteUser |
                                                         QFile::WriteGroup | QFile::WriteOther));
}
