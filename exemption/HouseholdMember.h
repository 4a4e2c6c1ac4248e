#pragma once

#include <QString>

// A person of the household whose co-payments and incomes count toward its burden limit, as the
// health insurer asks for each: the applicant, the spouse or registered partner, the children.
struct HouseholdMember {
    enum class Relation { Applicant, Spouse, RegisteredPartner, Child };

    // Seriously chronically ill, and the proof: the doctor's certificate (Muster 55) alone, or
    // with the notice of a care grade of 3 to 5 or of a degree of disability (or reduction in
    // earning capacity) of at least 60.
    enum class Chronic { No, Certificate, CareGrade, Disability };

    Relation relation = Relation::Child;
    QString name = {};
    QString firstName = {};
    QString birthDate = {};
    // Empty: the applicant's.
    QString insurer = {};
    QString insuranceNumber = {};
    Chronic chronic = Chronic::No;
    // A child's own income, whose proof goes with the application; the calculation keeps the
    // children's incomes as one sum.
    bool income = false;

    bool isPartner() const {
        return relation == Relation::Spouse || relation == Relation::RegisteredPartner;
    }

    friend bool operator==(const HouseholdMember&, const HouseholdMember&) = default;
};
