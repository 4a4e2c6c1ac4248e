#pragma once

#include "tests/support/PrivateCups.h"

#include <QObject>

#include <memory>

// What a test that prints through a CUPS queue as a user would has first: one scheduler of its own
// for all its cases, or the whole test skipped where CUPS is not installed, and no window left open
// after a case. The test derives from it and adds its cases as private slots.
class CupsTestCase : public QObject {
    Q_OBJECT

protected:
    PrivateCups& cups() const { return *m_cups; }

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

private:
    std::unique_ptr<PrivateCups> m_cups;
};
