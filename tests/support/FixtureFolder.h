#pragma once

#include <QAnyStringView>
#include <QByteArray>
#include <QString>

// The fixture files of one folder below tests/data/, read by name:
//   const FixtureFolder fixture(QStringLiteral("ledger"));   fixture("filled.obm")
// A missing file ends the test program: an empty array in its place could let a comparison with
// the file pass.
class FixtureFolder {
public:
    explicit FixtureFolder(const QString& folder)
        : m_folder(folder) {}

    QByteArray operator()(QAnyStringView name) const;

private:
    QString m_folder;
};
