#pragma once

#include "exemption/HouseholdMember.h"

#include <QList>
#include <QString>

// What the health insurer needs to know of the applicant and the household, entered once and
// kept in the applicant's file. Each text is free text.
struct Applicant {
    QString name = {};
    QString firstName = {};
    QString birthDate = {};
    QString street = {};
    QString place = {};
    // The applicant's health insurer, to which the application goes.
    QString insurer = {};
    QString insuranceNumber = {};
    // Optional: where a refund is to go.
    QString iban = {};

    // The insurer's postal address: street or post box, then postcode and place.
    QString insurerStreet = {};
    QString insurerPlace = {};
    // Optional, as the forms ask.
    QString phone = {};
    // Optional: where the account is not the applicant's own.
    QString accountHolder = {};
    HouseholdMember::Chronic chronic = HouseholdMember::Chronic::No;
    // On Bürgergeld, Grundsicherung or Sozialhilfe: the date and the office of the last notice.
    QString benefitNoticeDate = {};
    QString benefitOffice = {};
    // The spouse or registered partner and the children as entered, in that order; kept whole
    // while the calculation counts fewer of them.
    QList<HouseholdMember> members = {};

    friend bool operator==(const Applicant&, const Applicant&) = default;
};
