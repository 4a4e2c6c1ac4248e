#pragma once

#include "exemption/Applicant.h"

#include <QByteArray>
#include <QList>

// Erika Müller, who applies: her name, date of birth, insurer and insurance number.
inline Applicant erika() {
    Applicant applicant;
    applicant.name = QStringLiteral("Müller");
    applicant.firstName = QStringLiteral("Erika");
    applicant.birthDate = QStringLiteral("12.08.1964");
    applicant.insurer = QStringLiteral("AOK Rheinland/Hamburg");
    applicant.insuranceNumber = QStringLiteral("A123456780");
    return applicant;
}

// The household of four the application's dialog tests print for: Erika Müller, who applies, her
// husband Hans, and their children Lena, seriously chronically ill with a notice of her degree of
// disability, and Tim; every part the insurer needs entered.
inline Applicant householdOfFour() {
    Applicant applicant = erika();
    applicant.street = QStringLiteral("Heidestraße 17");
    applicant.place = QStringLiteral("51147 Köln");
    applicant.iban = QStringLiteral("DE02120300000000202051");
    applicant.insurerStreet = QStringLiteral("Kasernenstraße 61");
    applicant.insurerPlace = QStringLiteral("40213 Düsseldorf");
    applicant.members = {{.relation = HouseholdMember::Relation::Spouse,
                          .firstName = QStringLiteral("Hans"),
                          .birthDate = QStringLiteral("03.05.1961"),
                          .insurer = QStringLiteral("Techniker Krankenkasse"),
                          .insuranceNumber = QStringLiteral("H987654321")},
                         {.relation = HouseholdMember::Relation::Child,
                          .firstName = QStringLiteral("Lena"),
                          .birthDate = QStringLiteral("14.02.2010"),
                          .insuranceNumber = QStringLiteral("L123123123"),
                          .chronic = HouseholdMember::Chronic::Disability},
                         {.relation = HouseholdMember::Relation::Child,
                          .firstName = QStringLiteral("Tim"),
                          .birthDate = QStringLiteral("30.09.2013"),
                          .insuranceNumber = QStringLiteral("T456456456")}};
    return applicant;
}

// The calculator's file of the household: 30,000 € and the husband's 10,000 €, two children
// without income, a chronic illness, by the rules of the year: for 2026 a limit of 133,69 €.
inline QList<QByteArray> calculationOfFour(const QByteArray& year) {
    return {"30000", "1", "10000", "2", "0", "1", year, "0"};
}
