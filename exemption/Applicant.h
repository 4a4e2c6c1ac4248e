#pragma once

#include <QString>

// What the health insurer needs to know of the applicant, entered once and kept in the
// applicant's file. Each part is free text.
struct Applicant {
    QString name;
    QString firstName;
    QString birthDate;
    QString street;
    QString place;
    QString insurer;
    QString insuranceNumber;
    // Optional: where a refund is to go.
    QString iban;

    friend bool operator==(const Applicant&, const Applicant&) = default;
};
