#pragma once

#include "tests/support/ProbeListDlg.h"
#include "tests/support/WorkingDirectory.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QStringList>

class QLabel;
class QLineEdit;

// The ledger dialog shown in a directory of its own, as the dialog reads and writes its file
// there, with the user's ways of working it. Closed when the fixture goes.
class Ledger {
public:
    // Without rows, the fresh ledger of four empty rows.
    explicit Ledger(const QList<QStringList>& rows = {});
    ~Ledger();
    Ledger(const Ledger&) = delete;
    Ledger& operator=(const Ledger&) = delete;

    QLineEdit* editor() const;
    QPoint current() const;
    // "left,top-right,bottom".
    QString selection() const;
    // The texts of one column over the data rows.
    QStringList column(int column) const;
    // Everything a row operation may change, one line each, so a difference shows where it is.
    QStringList state() const;
    // The grid as painted, at its own coordinates.
    QImage picture() const;

    void click(int column, int row) const;
    void type(const QString& text) const;
    void key(Qt::Key key) const;
    void paste(const QString& text) const;
    void press(const QString& button) const;
    // Types the fee into the first row and gives the total then shown: the ledger is still usable.
    QString totalAfterTypingFee(const QString& fee) const;

    WorkingDirectory directory;
    ProbeListDlg dialog;
    StringGrid* grid = nullptr;
    QLabel* total = nullptr;
};
