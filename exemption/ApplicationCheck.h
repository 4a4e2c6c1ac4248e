#pragma once

#include "exemption/Applicant.h"
#include "exemption/HouseholdMember.h"

#include <QDate>
#include <QList>
#include <QString>

// What keeps an application from being printed: a part the health insurer needs that is missing
// (every person's name, date of birth and insurance number, the insurer's name and postal
// address), or a part that cannot be right (a date that is no calendar day, a postcode that is not
// five digits, an IBAN whose check digits fail).
namespace ApplicationCheck {

enum class Field {
    Name,
    FirstName,
    BirthDate,
    InsuranceNumber,
    Place,
    Insurer,
    InsurerStreet,
    InsurerPlace,
    Iban,
    BenefitNoticeDate,
    // Nobody is named seriously chronically ill, where the limit is worked out at 1 %.
    Illness,
};

struct Problem {
    // The person of the household the field belongs to, counted from 0, the applicant; the
    // applicant's address, insurer and account are the applicant's.
    int person = 0;
    Field field = Field::Name;
    // What is wrong, in German, as a sentence.
    QString message;

    friend bool operator==(const Problem&, const Problem&) = default;
};

// What the calculation says of the household.
struct Calculated {
    // On Bürgergeld, Grundsicherung or Sozialhilfe: the notice's date counts.
    bool benefit = false;
    // At the rate of 1 %: someone must be named seriously chronically ill.
    bool chronic = false;
};

// The problems in the order of the persons and, for each, of the fields in the list above.
// `persons` as ApplicationHousehold gives them.
QList<Problem> of(const Applicant& applicant, const QList<HouseholdMember>& persons,
                  Calculated calculated, const QDate& today);

} // namespace ApplicationCheck
