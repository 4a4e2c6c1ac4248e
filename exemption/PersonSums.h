#pragma once

#include "exemption/Applicant.h"
#include "exemption/HouseholdMember.h"
#include "exemption/YearReceipts.h"

#include <QList>
#include <QString>

// What each person of the household paid in the year, by the person the ledger's column names for
// each receipt, on the same cents as the year's sum.
struct PersonSum {
    // The person's full name where the household has the person, else the name as written;
    // empty for the receipts that name nobody.
    QString person;
    qint64 cents = 0;
    int receipts = 0;

    friend bool operator==(const PersonSum&, const PersonSum&) = default;
};

namespace PersonSums {

// The persons of the household first, in its order: a receipt names one by the first name or the
// full name, whatever the case, blanks aside. Then the other names as first written, in the order
// they first come; last the receipts that name nobody. None where no receipt names anyone.
QList<PersonSum> of(const YearReceipts& receipts, const QList<HouseholdMember>& persons,
                    const Applicant& applicant);

// The name a receipt's person stands for, as of() gives it.
QString nameOf(const QString& written, const QList<HouseholdMember>& persons,
               const Applicant& applicant);

} // namespace PersonSums
