#pragma once

#include "calculator/SavedBurdenLimit.h"
#include "controls/StringGrid.h"
#include "platform/core/FileAccess.h"
#include "platform/forms/ClosingSave.h"
#include "platform/forms/Form.h"

#include <memory>
#include <optional>

class FeeTotal;
class QCompleter;
class FileLock;
class WordExport;

namespace Ui {
class TListDlg;
}

// The ledger of co-payments paid so far: the table of payments with their total, and beside it
// the catalogue of co-payment rules.
class TListDlg : public Form {
    Q_OBJECT

public:
    explicit TListDlg(QWidget* parent = nullptr);
    ~TListDlg() override;

    // The column that holds the fees, whatever the column count.
    static constexpr int FeeColumn = 3;
    static constexpr int DateColumn = 1;
    static constexpr int PurposeColumn = 2;
    // Appended after the fee where the user asks for it, headed "Person".
    static constexpr int PersonColumn = 4;

    // True when the ledger's file was refused to the dialog, as another window holds it or its
    // lock cannot be taken: the dialog then loads and saves nothing and is not to be shown.
    bool ledgerRefused() const;

protected:
    void FormCreate();
    void FormShow() override;
    void FormClose() override;
    void FormResize() override;
    void SplitterMoved();

    void DataGridDrawCell(QObject* sender, int column, int row, const QRect& rect,
                          StringGrid::DrawStates state, QPainter& canvas);
    void DataGridKeyDown(QObject* sender, int& key, Qt::KeyboardModifiers shift);
    void DataGridKeyPress(QObject* sender, QChar& key);
    void DataGridSelectCell(QObject* sender, int column, int row);

    void InitGridHeader();
    void NumberRows();
    void FitColumns();
    void LoadLedger();
    void SaveLedger();

    void btnAddClick();
    void btnDelClick();
    void btnUpClick();
    void btnDownClick();
    // Removes the row, the rows below moving up; the only data row is emptied instead, since the
    // ledger keeps its header and one data row.
    void DeleteGridRow(qint32 row, StringGrid& grid);
    // Exchanges the two rows whole, their numbers included.
    void SwapGridRows(StringGrid& grid, qint32 a, qint32 b);
    void btnPrintClick();
    void btnWordClick();
    void Button1Click();

    qint32 FLastRow = 0;
    qint32 FLastCol = 0;

private:
    void connectHandlers();
    // The column of the persons, shown or taken away as the user asks; its box offered only while
    // the grid has the four columns or those and that one.
    bool hasPersonColumn() const;
    void followPersonColumn();
    void showPersonColumn(bool shown);
    void fitEditorTo(int column);
    void offerHouseholdNames();
    // The application for exemption, with the ledger's rows as its receipts.
    void applyForExemption();
    void lockLedger();
    void rememberLedgerAsRead();
    void placePanels();
    void keepPanelsWhole();
    // The total and how far it is from the burden limit, as FeeTotal announces each change: fees
    // and dates move fees into the limit's year and out of it, and rows move with their numbers.
    void showTotal();
    void showBurdenProgress();

    FeeTotal* m_total;
    // The household's burden limit as the calculator last saved it, read once at opening.
    std::optional<SavedBurdenLimit::Inputs> m_savedInputs;
    std::unique_ptr<Ui::TListDlg> ui;

    FileReading m_ledgerFile;
    ClosingSave m_closingSave;
    std::unique_ptr<FileLock> m_lock;
    // The export that runs, a child of the dialog; none when none runs.
    WordExport* m_wordExport = nullptr;
    // The household's first names, offered in the column of the persons; read from the
    // application's file once a person's cell is first entered, and again after the application.
    QCompleter* m_names = nullptr;
};
