#pragma once

#include "exemption/Applicant.h"
#include "exemption/ExemptionRequest.h"
#include "exemption/HouseholdMember.h"
#include "exemption/PersonSums.h"
#include "exemption/YearReceipts.h"

#include <QChar>
#include <QDate>
#include <QList>
#include <QString>

// Everything the application for exemption from co-payments of one year says: who applies, for
// whom and what for, the burden limit worked out line by line and the year's receipts.
struct ExemptionApplication {
    // One line of the calculation: what it is, and its amount as shown.
    struct CalculationLine {
        QString label;
        QString amount;
        // The limit and what follows from it stand out.
        bool result = false;

        friend bool operator==(const CalculationLine&, const CalculationLine&) = default;
    };

    Applicant applicant;
    // The household as ApplicationHousehold names it, the applicant first, each marked where an
    // income's proof goes with the application.
    QList<HouseholdMember> persons;
    QDate written;
    int year = 0;
    ExemptionRequest request;
    QList<CalculationLine> calculation;
    // "Die Belastungsgrenze ist erreicht: …" or "Bis zur Belastungsgrenze fehlen noch …".
    QString outcome;
    qint64 limitCents = 0;
    // The sum of the year's fees, as the ledger's line counts them.
    qint64 paidCents = 0;
    // The limit is worked out at the rate of 1 %.
    bool chronic = false;
    // Bürgergeld, Grundsicherung or Sozialhilfe: the notice of the benefit proves the income.
    bool benefit = false;
    // The children have an income, but none of them is marked with one.
    bool childrenIncomeUnassigned = false;
    // The statement, filled for printing, and what each person paid where the receipts name them.
    YearReceipts receipts;
    QList<PersonSum> sumsByPerson;
    QChar separator = u',';
};
