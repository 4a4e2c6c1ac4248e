#pragma once

#include "platform/forms/Form.h"

#include <memory>

class TMainDlg;
class TListDlg;
class TInfoDlg;

namespace Ui {
class TStartDlg;
}

// The main window: opens the calculator, the ledger and the info dialog, one at a time and
// modally, and shows one of the adverts, picked anew each time it is shown. Closing it ends the
// program.
class TStartDlg : public Form {
    Q_OBJECT

public:
    explicit TStartDlg(QWidget* parent = nullptr);
    ~TStartDlg() override;

    void btnOneClick();
    void btnTwoClick();
    void btnInfoClick();
    void btnCloseClick();

protected:
    void FormShow() override;

private:
    std::unique_ptr<Ui::TStartDlg> ui;
};

// The program's dialogs, each valid from its creation until it is destroyed. The start dialog
// sets the other three when it creates them and never clears them.
extern TStartDlg* StartDlg;
extern TMainDlg* MainDlg;
extern TListDlg* ListDlg;
extern TInfoDlg* InfoDlg;
