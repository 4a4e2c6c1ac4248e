#pragma once

#include "platform/forms/Form.h"
#include "ui_Info.h"

// The program picture, product name, version and the links to the maker and to information on
// the health reform. The start dialog writes the name and the version into it.
class TInfoDlg : public Form, public Ui_TInfoDlg {
    Q_OBJECT

public:
    explicit TInfoDlg(QWidget* parent = nullptr);
};
