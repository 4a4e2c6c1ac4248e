#pragma once

#include <QString>

// The calculator's six inputs exactly as its fields and boxes hold them, unconverted.
struct CalculatorInputs {
    QString ownIncome = QStringLiteral("0");
    bool partner = false;
    QString partnerIncome = QStringLiteral("0");
    QString children = QStringLiteral("0");
    QString childrenIncome = QStringLiteral("0");
    bool chronic = false;

    friend bool operator==(const CalculatorInputs&, const CalculatorInputs&) = default;
};
