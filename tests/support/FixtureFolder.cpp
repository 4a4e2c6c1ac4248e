/*
 * Reads a whole fixture file from a folder below the test data path that is set at build time.
 */
#include "tests/support/FixtureFolder.h"

#include <QFile>

QByteArray FixtureFolder::operator()(QAnyStringView name) const {
    const QString path =
        QStringLiteral(OBOLMETER_TEST_DATA "/") + m_folder + u'/' + name.toString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("missing fixture %s", qPrintable(path));
    }
    return file.readAll();
}
