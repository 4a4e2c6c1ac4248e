#pragma once

#include "controls/StringGrid.h"
#include "ledger/liste.h"

#include <QList>
#include <QPoint>
#include <QStringList>

// The ledger dialog with a look inside: it counts its closings, shows the remembered cell and
// opens with given data rows the way its creation would after reading a ledger file.
class ProbeListDlg : public TListDlg {
public:
    int closings = 0;

    void loadRows(const QList<QStringList>& rows) {
        auto* grid = findChild<StringGrid*>(QStringLiteral("DataGrid"));
        grid->setRowCount(int(rows.size()) + 1);
        for (int row = 1; row <= rows.size(); ++row) {
            grid->setRowTexts(row, rows[row - 1]);
        }
        FLastRow = FLastCol = 0;
    }

    QPoint remembered() const { return {FLastCol, FLastRow}; }

protected:
    void FormClose() override {
        ++closings;
        TListDlg::FormClose();
    }
};
