#pragma once

#include "platform/forms/Form.h"

#include <memory>

class QLabel;

namespace Ui {
class TInfoDlg;
}

// The program picture, product name, version and the links to the maker and to information on
// the health reform. The start dialog writes the name and the version into it.
class TInfoDlg : public Form {
    Q_OBJECT

public:
    explicit TInfoDlg(QWidget* parent = nullptr);
    ~TInfoDlg() override;

    QLabel* lblProductName() const;
    QLabel* lblProductVersion() const;

private:
    std::unique_ptr<Ui::TInfoDlg> ui;
};
