/*
 * Works the export through the dialogs' own widgets and judges its progress by the application's
 * override cursor alone.
 */
#include "tests/support/WordExportSteps.h"

#include "app/Start.h"
#include "controls/StringGrid.h"
#include "tests/support/GuiTest.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace WordExportSteps {

bool busy() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor && (cursor->shape() == Qt::WaitCursor || cursor->shape() == Qt::BusyCursor);
}

bool exportEnded(int timeoutMs) {
    // qWaitFor keeps processing events, without which this thread could not hear of the export's
    // end.
    return QTest::qWaitFor([] { return !busy(); }, timeoutMs);
}

bool closeLedgerDuringExport(const std::function<bool()>& exporting) {
    TStartDlg start;
    start.show();
    QPointer<QWidget> ledger;
    bool atWork = false;
    // Set up before the click on btnTwo, as the results are read right after that click.
    GuiTest::onNextModal([&](QWidget* modal) {
        ledger = modal;
        QTest::mouseClick(GuiTest::find<QPushButton>(*modal, "btnWord"), Qt::LeftButton);
        // Even when this is false the steps go on, so that the ledger is still closed.
        atWork = exporting();
        auto* grid = GuiTest::find<StringGrid>(*modal, "DataGrid");
        GuiTest::clickCell(*grid, 2, 1);
        GuiTest::typeText(grid->cellEditor(), QStringLiteral("Zahnarzt"));
        QTest::mouseClick(GuiTest::find<QPushButton>(*modal, "OKBtn"), Qt::LeftButton);
    });
    QTest::mouseClick(GuiTest::find<QPushButton>(start, "btnTwo"), Qt::LeftButton);
    start.hide();
    // The QPointer turns null only when the ledger is destroyed; a merely hidden one gives false.
    return atWork && ledger.isNull();
}

} // namespace WordExportSteps
