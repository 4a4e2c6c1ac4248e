#pragma once

#include "calculator/KnownYears.h"
#include "calculator/OwnFigures.h"
#include "platform/forms/Form.h"

#include <functional>
#include <memory>

class QLineEdit;

namespace Ui {
class TWerteDlg;
}

// Takes the three figures of a year after the table as the health insurer published them: the
// allowance for a spouse or registered partner, the allowance per child and the monthly standard
// rate of level 1, whole euros. "Übernehmen" checks them, asks where one strays far from the year
// before, and hands them to `keep`, whose AppError keeps the dialog open.
class TWerteDlg : public Form {
    Q_OBJECT

public:
    using Keep = std::function<void(const BurdenYear& figures)>;

    TWerteDlg(int year, const KnownYears& known, Keep keep, QWidget* parent = nullptr);
    ~TWerteDlg() override;

private:
    void showTexts(const BurdenYear& current);
    void setUpField(OwnFigures::Figure figure, const BurdenYear& current);
    QLineEdit* field(OwnFigures::Figure figure) const;
    void btnOKClick();
    // The figures entered; throws AppError naming the first field that holds none.
    BurdenYear entered() const;
    bool confirmed(const BurdenYear& figures);

    std::unique_ptr<Ui::TWerteDlg> ui;
    int m_year;
    BurdenYear m_before;
    Keep m_keep;
};
