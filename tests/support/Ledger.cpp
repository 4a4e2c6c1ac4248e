/*
 * Drives a shown ledger dialog as a user would and reads back what it then holds. The constructor
 * loads the rows, shows the dialog and looks up the grid and the total label, which the other
 * methods use. Input goes to the grid's current cell editor, so a test clicks a cell before it
 * types, pastes or sends keys.
 */
#include "tests/support/Ledger.h"

#include "tests/support/GuiTest.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

Ledger::Ledger(const QList<QStringList>& rows) {
    if (!rows.isEmpty()) {
        dialog.loadRows(rows);
    }
    dialog.show();
    // On failure QVERIFY returns from the constructor at once, and grid and total stay null.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    grid = GuiTest::find<StringGrid>(dialog, "DataGrid");
    total = GuiTest::find<QLabel>(dialog, "lblAllPrices");
}

Ledger::~Ledger() {
    dialog.close();
}

QLineEdit* Ledger::editor() const {
    return grid->cellEditor();
}

// Column first, then row, as x and y.
QPoint Ledger::current() const {
    return {grid->currentColumn(), grid->currentRow()};
}

QString Ledger::selection() const {
    const StringGrid::Selection s = grid->selection();
    return QStringLiteral("%1,%2-%3,%4").arg(s.left).arg(s.top).arg(s.right).arg(s.bottom);
}

QStringList Ledger::column(int column) const {
    QStringList texts;
    // Row 0 is the header.
    for (int row = 1; row < grid->rowCount(); ++row) {
        texts.append(grid->cell(column, row));
    }
    return texts;
}

QStringList Ledger::state() const {
    QStringList lines;
    for (int row = 0; row < grid->rowCount(); ++row) {
        lines.append(grid->rowTexts(row).join(u'|'));
    }
    lines << QStringLiteral("current %1,%2").arg(current().x()).arg(current().y())
          << QStringLiteral("selection ") + selection()
          << QStringLiteral("remembered %1,%2")
                 .arg(dialog.remembered().x())
                 .arg(dialog.remembered().y())
          << QStringLiteral("total ") + total->text()
          << QStringLiteral("purpose width %1").arg(grid->colWidth(2));
    return lines;
}

QImage Ledger::picture() const {
    return grid->grab().toImage();
}

void Ledger::click(int column, int row) const {
    GuiTest::clickCell(*grid, column, row);
}

void Ledger::type(const QString& text) const {
    GuiTest::typeText(editor(), text);
}

void Ledger::key(Qt::Key key) const {
    QTest::keyClick(editor(), key);
}

// Replaces what the application's clipboard held.
void Ledger::paste(const QString& text) const {
    QApplication::clipboard()->setText(text);
    editor()->paste();
}

void Ledger::press(const QString& button) const {
    QTest::mouseClick(GuiTest::find<QPushButton>(dialog, qPrintable(button)), Qt::LeftButton);
}

// Column 3 is the fee, row 1 the first below the header. Returns the label's text, currency sign
// included if it shows one.
QString Ledger::totalAfterTypingFee(const QString& fee) const {
    click(3, 1);
    type(fee);
    return total->text();
}
