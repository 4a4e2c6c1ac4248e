#pragma once

#include "calculator/CalculatorInputs.h"
#include "calculator/KnownYears.h"
#include "calculator/Main.h"
#include "calculator/OwnYearsFile.h"
#include "tests/support/GuiTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// What the calculator shows: its inputs with the year and the benefits box, and its two results.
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
                                          "'%4' ed_jbl_kinder '%5' chronisch %6 jahr %7 "
                                          "grundsicherung %8 freibetrag '%9' betrag '%10'")
                               .arg(in.ownIncome)
                               .arg(in.partner)
                               .arg(in.partnerIncome, in.children, in.childrenIncome)
                               .arg(in.chronic)
                               .arg(in.rules.year)
                               .arg(in.receivesBenefits)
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
    QComboBox* year() const { return control<QComboBox>("jahr"); }

    // The year with its figures as the user's file beside the others gives them.
    CalculatorShows shows() const {
        CalculatorInputs inputs{field("ed_jbl")->text(),         box("partner")->isChecked(),
                                field("ed_jbl_partner")->text(), field("ed_kinder")->text(),
                                field("ed_jbl_kinder")->text(),  box("chronisch")->isChecked()};
        inputs.rules = KnownYears::ofFile(OwnYearsFile::FileName).of(year()->currentData().toInt());
        inputs.receivesBenefits = box("grundsicherung")->isChecked();
        return {inputs, field("freibetrag")->text(), field("betrag")->text()};
    }

    // Puts the inputs into the controls as pasting would, without typing; the year is chosen
    // from the list.
    void enter(const CalculatorInputs& inputs) const {
        year()->setCurrentIndex(year()->findData(inputs.rules.year));
        box("grundsicherung")->setChecked(inputs.receivesBenefits);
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

// The inputs in the year given, with or without benefits; a year after the table without figures.
inline CalculatorInputs inYear(CalculatorInputs inputs, int year, bool receivesBenefits = false) {
    const BurdenYear* rules = BurdenYears::find(year);
    inputs.rules = rules ? *rules : BurdenYears::missing(year);
    inputs.receivesBenefits = receivesBenefits;
    return inputs;
}

// A state file's bytes: each line ended by CR LF.
inline QByteArray stateFileBytes(const QList<QByteArray>& lines) {
    QByteArray bytes;
    for (const QByteArray& line : lines) {
        bytes += line + "\r\n";
    }
    return bytes;
}
