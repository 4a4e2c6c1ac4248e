#pragma once

#include "calculator/CalculatorInputs.h"
#include "calculator/OwnYears.h"
#include "platform/core/FileAccess.h"
#include "platform/forms/Form.h"

#include <memory>

class FileLock;
class QAction;

namespace Ui {
class TMainDlg;
}

// The burden-limit calculator: the household's incomes, children and chronic illness and the year
// of the rules in, the household allowance and the yearly burden limit out. Opening it restores
// the last inputs and calculates; every successful calculation saves the inputs.
class TMainDlg : public Form {
    Q_OBJECT

public:
    explicit TMainDlg(QWidget* parent = nullptr);
    ~TMainDlg() override;

    // True when the calculator's file was refused to the dialog, as another window holds it or
    // its lock cannot be taken: the dialog then restores and saves nothing and is not to be shown.
    bool inputsRefused() const;

protected:
    void FormShow() override;
    void FormResize() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void lockInputs();
    void planBackup();
    void ed_jblKeyPress(QObject* sender, QChar& key);
    void partnerMouseUp();
    void partnerKeyUp();
    void partnerExit();
    void btnStartClick();
    void btnCancelClick();
    void btnPrintClick();

    void calculate();
    void saveInputs(const CalculatorInputs& read);
    // The results of other inputs than those shown do not stand.
    void clearResults();
    // Which inputs count: the benefits box in a year with a standard rate, the incomes unless it
    // counts, the partner's income while a partner lives in the household.
    void followInputs();
    void followYear();
    void yearChosen();
    // The figures of the chosen year, as the user enters them; the calculation follows.
    void askFigures();
    // The years the choice offers, the chosen one kept.
    void fillYears();
    void chooseYear(int year);
    BurdenYear chosenYear() const;
    bool filterPartnerEvent(QEvent* event);
    CalculatorInputs inputs() const;
    void showInputs(const CalculatorInputs& inputs);

    std::unique_ptr<Ui::TMainDlg> ui;
    FileReading m_stateFile;
    // Where a file not read whole is kept and the backups move, taken before the first save.
    FileAccess::BackupPlan m_backupPlan;
    std::unique_ptr<FileLock> m_lock;
    OwnYears m_ownYears;
    // A year the state file names, offered even where the day would not.
    int m_namedYear = 0;
    QAction* m_figuresAction = nullptr;
    // While the saved inputs are shown, their results follow.
    bool m_restoring = false;
};
