/*
 * Starts one private scheduler before the first case, ends it after the last, and checks for open
 * windows after each case.
 */
#include "tests/support/CupsTestCase.h"

#include "tests/support/GuiTest.h"

#include <QTest>

void CupsTestCase::initTestCase() {
    const QStringList missing = PrivateCups::missingPrograms();
    if (!missing.isEmpty()) {
        // Skipping here skips every case of the test, so cups() is not reached without a
        // scheduler.
        QSKIP(qPrintable(QStringLiteral("CUPS is not installed, so printing through a CUPS queue "
                                        "is not tried; missing: ") +
                         missing.join(QStringLiteral(", "))));
    }
    m_cups = std::make_unique<PrivateCups>();
    QVERIFY2(m_cups->failure().isEmpty(), qPrintable(m_cups->failure()));
}

void CupsTestCase::cleanupTestCase() {
    m_cups.reset();
}

void CupsTestCase::cleanup() {
    QVERIFY2(GuiTest::visibleWindows().isEmpty(), qPrintable(GuiTest::visibleWindows().join(u',')));
}
