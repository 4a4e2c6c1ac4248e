#pragma once

#include "calculator/BurdenLimit.h"
#include "calculator/SavedBurdenLimit.h"
#include "exemption/Applicant.h"
#include "exemption/HouseholdMember.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The persons an application names: the applicant first, then the spouse or registered partner
// where the calculation counts one, then as many children as it counts. Each is taken from the
// applicant's data as entered there, or is new.
namespace ApplicationHousehold {

// The calculator takes two digits for the children.
constexpr int MostChildren = 99;

struct Counted {
    bool partner = false;
    int children = 0;
};

// Who the calculator's saved inputs count, a partner and the children; that does not depend on the
// year's figures. None where the inputs do not convert.
Counted countedBy(const std::optional<SavedBurdenLimit::Inputs>& saved);

QList<HouseholdMember> persons(const Applicant& applicant, Counted counted);
// Puts the person at that place of persons() back into the applicant's data; a member still as
// new is not added.
void store(Applicant& applicant, Counted counted, int index, const HouseholdMember& person);

// Who of the persons has an income whose proof goes with the application, by the calculation: the
// applicant and the partner where theirs is not 0, the children marked so where theirs is not;
// nobody where the benefit's notice stands for the proofs. True where the children have an income
// but none of them is marked with one.
bool markIncomes(QList<HouseholdMember>& persons, const BurdenLimit::Household& household);

// "Erika Müller"; a member without a name of their own bears the applicant's.
QString fullName(const HouseholdMember& person, const Applicant& applicant);
// The first name, or the full name where that is empty.
QString shortName(const HouseholdMember& person, const Applicant& applicant);
// The insurer, the applicant's where the person names none.
QString insurerOf(const HouseholdMember& person, const Applicant& applicant);

// "Antragsteller/in", "Ehepartner/in", "eingetragene/r Lebenspartner/in", "Kind".
QString relationText(HouseholdMember::Relation relation);

// A date as the application's fields take it, TT.MM.JJJJ (day and month may have one digit),
// blanks around it aside, naming a real calendar day; none for anything else.
std::optional<QDate> dateOf(const QString& text);

// What the dialog points out for the person in the year, from the date of birth, without
// deciding it: the counselling that the 1 % may take for one named seriously chronically ill,
// and that a child older than 18 counts only while family-insured.
QStringList notesFor(const HouseholdMember& person, int year);

} // namespace ApplicationHousehold
