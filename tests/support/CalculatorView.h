#pragma once

#include "calculator/CalculatorInputs.h"
#include "calculator/Main.h"
#include "tests/support/GuiTest.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// What the calculator shows: its six inputs and its two results.
struct CalculatorShows {
    CalculatorInputs inputs;
    QString allowance = QStringLiteral("0");
    QString limit = QStringLiteral("0");

    friend bool operator==(const CalculatorShows&, const CalculatorShows&) = default;
};
Q_DECLARE_METATYPE(CalculatorInputs)
Q_DECLARE_METATYPE(CalculatorShows)

// For QCOMPARE, every control by its name.
inline char* toString(const CalculatorShows& shows) {
    const CalculatorInputs& in = shows.inputs;
    return QTest::toString(QStringLiteral("ed_jbl '%1' partner %2 ed_jbl_partner '%3' ed_kinder "
                                          "'%4' ed_jbl_kinder '%5' chronisch %6 freibetrag '%7' "
                                          "betrag '%8'")
                               .arg(in.ownIncome)
                               .arg(in.partner)
                               .arg(in.partnerIncome, in.children, in.childrenIncome)
                               .arg(in.chronic)
                               .arg(shows.allowance, shows.limit));
}

// Reaches the calculator's controls by their names, as a user sees them.
class CalculatorView {
public:
    explicit CalculatorView(TMainDlg& dialog)
        : m_dialog(dialog) {}

    template <typename Control = QWidget>
    Control* control(const char* name) const {
        return GuiTest::find<Control>(m_dialog, name);
    }
    QLineEdit* field(const char* name) const { return control<QLineEdit>(name); }
    QCheckBox* box(const char* name) const { return control<QCheckBox>(name); }

    CalculatorShows shows() const {
        return {{field("ed_jbl")->text(), box("partner")->isChecked(),
                 field("ed_jbl_partner")->text(), field("ed_kinder")->text(),
                 field("ed_jbl_kinder")->text(), box("chronisch")->isChecked()},
                field("freibetrag")->text(),
                field("betrag")->text()};
    }

    // Puts the inputs into the controls as pasting would, without typing.
    void enter(const CalculatorInputs& inputs) const {
        field("ed_jbl")->setText(inputs.ownIncome);
        box("partner")->setChecked(inputs.partner);
        field("ed_jbl_partner")->setText(inputs.partnerIncome);
        field("ed_kinder")->setText(inputs.children);
        field("ed_jbl_kinder")->setText(inputs.childrenIncome);
        box("chronisch")->setChecked(inputs.chronic);
    }

    void calculate() const { QTest::mouseClick(control<QPushButton>("btnStart"), Qt::LeftButton); }

private:
    TMainDlg& m_dialog;
};

// A state file's bytes: each line ended by CR LF.
inline QByteArray stateFileBytes(const QList<QByteArray>& lines) {
    QByteArray bytes;
    for (const QByteArray& line : lines) {
        bytes += line + "\r\n";
    }
    return bytes;
}
