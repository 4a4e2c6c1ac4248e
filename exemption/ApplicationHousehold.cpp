/*
 * Builds the list of persons from the applicant's data and the counts of the calculation, and puts
 * an edited person back. `persons` and `store` share one numbering: 0 is the applicant, 1 the
 * partner where one is counted, and the children follow, so both need the same Counted for an
 * index to mean the same person. Members beyond the counts are left out of the list but stay in
 * the applicant's data. The other functions keep no state and work out names, dates, income marks
 * and notes from the persons they are given.
 */
#include "exemption/ApplicationHousehold.h"

#include <QRegularExpression>

namespace ApplicationHousehold {

namespace {

using Relation = HouseholdMember::Relation;

// The values go in by position, so their order has to follow the fields of HouseholdMember. The
// income starts as false; markIncomes sets it from the calculation.
HouseholdMember applicantAsPerson(const Applicant& applicant) {
    return {Relation::Applicant, applicant.name,
            applicant.firstName, applicant.birthDate,
            applicant.insurer,   applicant.insuranceNumber,
            applicant.chronic,   false};
}

// Where the members hold the partner; -1 where they hold none.
qsizetype partnerPlace(const QList<HouseholdMember>& members) {
    for (qsizetype index = 0; index < members.size(); ++index) {
        if (members.at(index).isPartner()) {
            return index;
        }
    }
    return -1;
}

// Where the members hold the child counted from 0; -1 where they hold fewer children.
qsizetype childPlace(const QList<HouseholdMember>& members, int child) {
    int children = 0;
    for (qsizetype index = 0; index < members.size(); ++index) {
        // The count goes up only at a child, since && skips the increment for other members. With
        // a partner and two children, child 1 is found at index 2.
        if (members.at(index).relation == Relation::Child && children++ == child) {
            return index;
        }
    }
    return -1;
}

// Keeps the list bounded whatever was saved: -1 counts as 0 children, 120 as 99.
int countedChildren(Counted counted) {
    return qBound(0, counted.children, MostChildren);
}

} // namespace

Counted countedBy(const std::optional<SavedBurdenLimit::Inputs>& saved) {
    if (!saved) {
        return {};
    }
    // The inputs' own year is tried first and the last known year stands in where that one does
    // not convert. Only the counts are taken, so the household of either year serves.
    for (const int year : {saved->inputs.rules.year, BurdenYears::last().year}) {
        if (const std::optional<SavedBurdenLimit::Saved> inYear = saved->inYear(year)) {
            return {inYear->household.partner, inYear->household.children};
        }
    }
    return {};
}

// The length follows from the counts alone: with a partner and two children counted but only one
// child entered, the list is the applicant, a new spouse, that child and a new child.
QList<HouseholdMember> persons(const Applicant& applicant, Counted counted) {
    QList<HouseholdMember> persons{applicantAsPerson(applicant)};
    if (counted.partner) {
        const qsizetype place = partnerPlace(applicant.members);
        persons.append(place >= 0 ? applicant.members.at(place)
                                  : HouseholdMember{.relation = Relation::Spouse});
    }
    for (int child = 0; child < countedChildren(counted); ++child) {
        const qsizetype place = childPlace(applicant.members, child);
        persons.append(place >= 0 ? applicant.members.at(place) : HouseholdMember{});
    }
    return persons;
}

void store(Applicant& applicant, Counted counted, int index, const HouseholdMember& person) {
    // Relation and income are not taken over; applicantAsPerson sets both afresh.
    if (index == 0) {
        applicant.name = person.name;
        applicant.firstName = person.firstName;
        applicant.birthDate = person.birthDate;
        applicant.insurer = person.insurer;
        applicant.insuranceNumber = person.insuranceNumber;
        applicant.chronic = person.chronic;
        return;
    }
    QList<HouseholdMember>& members = applicant.members;
    // Without a counted partner, index 1 is the first child and falls through to the code below.
    if (counted.partner && index == 1) {
        const qsizetype place = partnerPlace(members);
        if (place >= 0) {
            members[place] = person;
        } else if (person != HouseholdMember{.relation = Relation::Spouse}) {
            // In front, since the members are kept with the partner before the children.
            members.prepend(person);
        }
        return;
    }
    // With a partner, index 3 is child 1; without one it is child 2.
    const int child = index - 1 - (counted.partner ? 1 : 0);
    // Only a child not there yet is skipped when blank; one already entered can be overwritten
    // with blanks.
    if (childPlace(members, child) < 0 && person == HouseholdMember{}) {
        return;
    }
    // The children before it come first, as new ones where they are not there yet.
    while (childPlace(members, child) < 0) {
        // Children are found by counting, so a third stored without a second would come back as
        // the second. With one child there, storing child 2 appends two. The loop ends only
        // because a default HouseholdMember counts as a child.
        members.append(HouseholdMember{});
    }
    members[childPlace(members, child)] = person;
}

bool markIncomes(QList<HouseholdMember>& persons, const BurdenLimit::Household& household) {
    const bool benefit = BurdenLimit::onStandardRate(household.rules, household.receivesBenefits);
    bool childMarked = false;
    for (HouseholdMember& person : persons) {
        if (benefit) {
            person.income = false;
        } else if (person.relation == Relation::Applicant) {
            person.income = household.ownIncome != 0;
        } else if (person.isPartner()) {
            person.income = household.partnerIncome != 0;
        } else {
            // The calculation has one amount for all the children and cannot tell whose it is, so
            // it may only take a mark away, never set one.
            person.income = person.income && household.childrenIncome != 0;
            childMarked = childMarked || person.income;
        }
    }
    return !benefit && household.childrenIncome != 0 && !childMarked;
}

QString fullName(const HouseholdMember& person, const Applicant& applicant) {
    const QString name = person.name.trimmed().isEmpty() ? applicant.name : person.name;
    // The outer trim drops the joining blank where the first name or the surname is empty.
    return QStringList{person.firstName.trimmed(), name.trimmed()}.join(u' ').trimmed();
}

QString shortName(const HouseholdMember& person, const Applicant& applicant) {
    const QString first = person.firstName.trimmed();
    return first.isEmpty() ? fullName(person, applicant) : first;
}

QString insurerOf(const HouseholdMember& person, const Applicant& applicant) {
    return person.insurer.trimmed().isEmpty() ? applicant.insurer.trimmed()
                                              : person.insurer.trimmed();
}

QString relationText(HouseholdMember::Relation relation) {
    switch (relation) {
    case Relation::Applicant:
        return QStringLiteral("Antragsteller/in");
    case Relation::Spouse:
        return QStringLiteral("Ehepartner/in");
    case Relation::RegisteredPartner:
        return QStringLiteral("eingetragene/r Lebenspartner/in");
    case Relation::Child:
        return QStringLiteral("Kind");
    }
    // Reached only by a value outside the enumerators.
    return {};
}

std::optional<QDate> dateOf(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral("^([0-9]{1,2})\\.([0-9]{1,2})\\.([0-9]{4})$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    // QDate takes year, month, day, so the captures go in reversed. The form alone would let
    // "31.02.2000" through; isValid turns it down.
    const QDate date(match.captured(3).toInt(), match.captured(2).toInt(),
                     match.captured(1).toInt());
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// Women born after 1 April 1987 from 20, men born after 1 April 1962 from 50 (the counselling on
// the early detection of cancer, within two years of reaching that age).
QStringList notesFor(const HouseholdMember& person, int year) {
    const std::optional<QDate> birth = dateOf(person.birthDate);
    if (!birth) {
        return {};
    }
    // The age reached in the course of that year, not on a given day: born on 31.12.2005, a person
    // counts as 20 for all of 2025.
    const int age = year - birth->year();
    QStringList notes;
    // The person's data does not say whether it is a woman or a man, so both rules are tried on
    // everyone and either brings the same single note. The comparison is strict: a birth on 1
    // April itself is not meant.
    const bool women = *birth > QDate(1987, 4, 1) && age >= 20;
    const bool men = *birth > QDate(1962, 4, 1) && age >= 50;
    if (person.chronic != HouseholdMember::Chronic::No && (women || men)) {
        notes.append(QStringLiteral(
            "Frauen, geboren nach dem 1. April 1987, und Männer, geboren nach dem 1. April 1962, "
            "erhalten die 1 % nur nach einer einmaligen ärztlichen Beratung zur "
            "Krebsfrüherkennung (Gebärmutterhals ab 20, Darm und Brust ab 50 Jahren, binnen zwei "
            "Jahren). Ausgenommen: schwer psychisch Kranke, geistig Behinderte, bereits Erkrankte. "
            "Das Programm prüft das nicht."));
    }
    if (person.relation == HouseholdMember::Relation::Child && age >= 18) {
        notes.append(QStringLiteral("%1 wird %2 Jahre alt: Ein Kind ab 18 zählt nur mit, "
                                    "solange es familienversichert ist.")
                         .arg(year)
                         .arg(age));
    }
    return notes;
}

} // namespace ApplicationHousehold
