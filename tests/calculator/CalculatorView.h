/*
 * Lets a test drive a TMainDlg through its widgets: enter() fills the inputs, calculate() clicks
 * the button, and shows() reads inputs and results back as one CalculatorShows. Each call looks
 * its widgets up again by object name, so nothing is cached. COMPARE_SHOWS is a macro so that a
 * failing QCOMPARE inside it leaves the test function itself.
 */
#pragma once

#include "calculator/Main.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// What the calculator shows: its six inputs and its two results.
struct CalculatorShows {
    // Keep the order of the members: shows() fills them by position, so two swapped text members
    // would still compile and mix up the values.
    QString ownIncome = QStringLiteral("0");
    bool partner = false;
    QString partnerIncome = QStringLiteral("0");
    QString children = QStringLiteral("0");
    QString childrenIncome = QStringLiteral("0");
    bool chronic = false;
    // A result, not an input: enter() leaves this and the limit alone.
    QString allowance = QStringLiteral("0");
    QString limit = QStringLiteral("0");
};
Q_DECLARE_METATYPE(CalculatorShows)

// Reaches the calculator's controls by their names, as a user sees them.
class CalculatorView {
public:
    explicit CalculatorView(TMainDlg& dialog)
        : m_dialog(dialog) {}

    template <typename Control = QWidget>
    Control* control(const char* name) const {
        // The search covers nested children and matches name and type together, so a control of
        // another widget class counts as missing.
        Control* found = m_dialog.findChild<Control*>(QLatin1String(name));
        if (!found) {
            // Ends the whole test program, so callers can use the pointer without checking for
            // null.
            qFatal("the calculator has no control %s", name);
        }
        return found;
    }
    QLineEdit* field(const char* name) const { return control<QLineEdit>(name); }
    QCheckBox* box(const char* name) const { return control<QCheckBox>(name); }

    CalculatorShows shows() const {
        return {field("ed_jbl")->text(),         box("partner")->isChecked(),
                field("ed_jbl_partner")->text(), field("ed_kinder")->text(),
                field("ed_jbl_kinder")->text(),  box("chronisch")->isChecked(),
                field("freibetrag")->text(),     field("betrag")->text()};
    }

    // Puts the inputs into the controls as pasting would, without typing.
    void enter(const CalculatorShows& inputs) const {
        field("ed_jbl")->setText(inputs.ownIncome);
        box("partner")->setChecked(inputs.partner);
        field("ed_jbl_partner")->setText(inputs.partnerIncome);
        field("ed_kinder")->setText(inputs.children);
        field("ed_jbl_kinder")->setText(inputs.childrenIncome);
        box("chronisch")->setChecked(inputs.chronic);
    }

    void calculate() const { QTest::mouseClick(control<QPushButton>("btnStart"), Qt::LeftButton); }

private:
    // Must outlive the view. As a reference it stays changeable in const methods, so enter() and
    // calculate() can be const.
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

// Compares everything the calculator shows, naming the control that differs.
#define COMPARE_SHOWS(actual, expected)                                                            \
    do {                                                                                           \
        const CalculatorShows a_ = (actual);                                                       \
        const CalculatorShows e_ = (expected);                                                     \
        QCOMPARE(a_.ownIncome, e_.ownIncome);                                                      \
        QCOMPARE(a_.partner, e_.partner);                                                          \
        QCOMPARE(a_.partnerIncome, e_.partnerIncome);                                              \
        QCOMPARE(a_.children, e_.children);                                                        \
        QCOMPARE(a_.childrenIncome, e_.childrenIncome);                                            \
        QCOMPARE(a_.chronic, e_.chronic);                                                          \
        QCOMPARE(a_.allowance, e_.allowance);                                                      \
        QCOMPARE(a_.limit, e_.limit);                                                              \
    } while (false)
