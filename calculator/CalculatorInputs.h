#pragma once

#include "calculator/BurdenYears.h"

#include <QString>

// The calculator's inputs exactly as its fields, boxes and year choice hold them, unconverted.
struct CalculatorInputs {
    QString ownIncome = QStringLiteral("0");
    bool partner = false;
    QString partnerIncome = QStringLiteral("0");
    QString children = QStringLiteral("0");
    QString childrenIncome = QStringLiteral("0");
    bool chronic = false;
    // The year whose rules and figures apply.
    BurdenYear rules = BurdenYears::first();
    // The household receives Bürgergeld, Grundsicherung or Sozialhilfe.
    bool receivesBenefits = false;

    friend bool operator==(const CalculatorInputs&, const CalculatorInputs&) = default;
};
