#pragma once

#include "platform/forms/Form.h"
#include "ui_Start.h"

class TMainDlg;
class TListDlg;
class TInfoDlg;

// The main window: opens the calculator, the ledger and the info dialog, one at a time and
// modally, and shows one of the adverts, picked anew each time it is shown. Closing it ends the
// program.
class TStartDlg : public Form, public Ui_TStartDlg {
    Q_OBJECT

public:
    explicit TStartDlg(QWidget* parent = nullptr);

    void btnOneClick();
    void btnTwoClick();
    void btnInfoClick();
    void btnCloseClick();

protected:
    void FormShow() override;
};

// The program's dialogs, each valid from its creation until it is destroyed. The start dialog
// sets the other three when it creates them and never clears them.
extern TStartDlg* StartDlg;
extern TMainDlg* MainDlg;
extern TListDlg* ListDlg;
extern TInfoDlg* InfoDlg;
