/*
 * Walks through the persons of an application, checks what is entered for each and collects a
 * Problem where a field is missing or cannot be right. `of` drives the checks: the person at place
 * 0 has to be the applicant, since the address, insurer and account checks run with that one
 * alone. A Problems object carries the list and the person being checked from one check to the
 * next. A last check looks at the household as a whole, and an empty list means that nothing was
 * found.
 */
#include "exemption/ApplicationCheck.h"

#include "exemption/ApplicationHousehold.h"

#include <QRegularExpression>

#include <algorithm>

namespace ApplicationCheck {

namespace {

bool isBlank(const QString& text) {
    return text.trimmed().isEmpty();
}

// Five digits, then the place.
bool isPostcodeAndPlace(const QString& text) {
    // The blank after the fifth digit is part of the form: "20095 Hamburg" fits, "200951 Hamburg"
    // and "20095" alone do not.
    static const QRegularExpression form(QStringLiteral("^[0-9]{5} +\\S"));
    return form.match(text.trimmed()).hasMatch();
}

// ISO 13616: the country's two letters, two check digits and the account, blanks between groups
// allowed; the check digits make the number, read with its first four characters moved to the
// end and every letter as 10 to 35, leave 1 when divided by 97.
bool isIban(const QString& text) {
    // Four characters and 11 to 30 more: the length is bounded in general, not for each country.
    // Upper-casing and removing the blanks come before the match, since the form takes neither
    // small letters nor blanks; a hyphen makes it fail.
    static const QRegularExpression form(QStringLiteral("^[A-Z]{2}[0-9]{2}[A-Z0-9]{11,30}$"));
    QString iban = text.toUpper();
    iban.remove(u' ');
    if (!form.match(iban).hasMatch()) {
        return false;
    }
    const QString rearranged = iban.mid(4) + iban.left(4);
    // So long a number fits no built-in integer, so only the remainder is carried from character
    // to character. A letter stands for two decimal digits and shifts by 100, a digit by 10: after
    // a remainder of 5, D (13) gives 513 % 97 = 28.
    int remainder = 0;
    for (const QChar character : rearranged) {
        const int value =
            character.isDigit() ? character.unicode() - u'0' : character.unicode() - u'A' + 10;
        remainder = (remainder * (value < 10 ? 10 : 100) + value) % 97;
    }
    return remainder == 1;
}

// Stamps each problem with the person set last, so setPerson has to come before that person's
// checks.
class Problems {
public:
    explicit Problems(int person)
        : m_person(person) {}

    void add(Field field, const QString& message) { m_list.append({m_person, field, message}); }
    void required(Field field, const QString& text, const QString& message) {
        if (isBlank(text)) {
            add(field, message);
        }
    }
    void setPerson(int person) { m_person = person; }
    QList<Problem> list() const { return m_list; }

private:
    int m_person;
    QList<Problem> m_list;
};

void checkPerson(Problems& problems, const HouseholdMember& person, const QDate& today) {
    // Members may leave the surname blank, because ApplicationHousehold::fullName then gives them
    // the applicant's.
    if (person.relation == HouseholdMember::Relation::Applicant) {
        problems.required(Field::Name, person.name, QStringLiteral("Bitte den Namen eintragen."));
    }
    problems.required(Field::FirstName, person.firstName,
                      QStringLiteral("Bitte den Vornamen eintragen."));
    // At most one problem comes of the date: missing, no calendar day, or in the future. The last
    // branch may read *birth because an empty one is caught before it. A birth date of today
    // passes.
    if (isBlank(person.birthDate)) {
        problems.add(Field::BirthDate,
                     QStringLiteral("Bitte das Geburtsdatum eintragen (TT.MM.JJJJ)."));
    } else if (const std::optional<QDate> birth = ApplicationHousehold::dateOf(person.birthDate);
               !birth) {
        problems.add(Field::BirthDate, QStringLiteral("Das Geburtsdatum ist kein Kalendertag: "
                                                      "bitte als TT.MM.JJJJ eintragen."));
    } else if (*birth > today) {
        problems.add(Field::BirthDate,
                     QStringLiteral("Das Geburtsdatum liegt nach dem heutigen Tag."));
    }
    problems.required(Field::InsuranceNumber, person.insuranceNumber,
                      QStringLiteral("Bitte die Versichertennummer eintragen (sie steht auf der "
                                     "Gesundheitskarte)."));
}

// The applicant's place and the IBAN may stay blank and are checked only when filled in; the
// insurer's name, street and place must be there.
void checkAddresses(Problems& problems, const Applicant& applicant, bool benefit) {
    const QString postcode = QStringLiteral("Die Postleitzahl muss aus fünf Ziffern bestehen, "
                                            "gefolgt vom Ort (etwa „20095 Hamburg“).");
    if (!isBlank(applicant.place) && !isPostcodeAndPlace(applicant.place)) {
        problems.add(Field::Place, postcode);
    }
    problems.required(Field::Insurer, applicant.insurer,
                      QStringLiteral("Bitte den Namen der Krankenkasse eintragen."));
    problems.required(Field::InsurerStreet, applicant.insurerStreet,
                      QStringLiteral("Bitte Straße oder Postfach der Krankenkasse eintragen."));
    if (isBlank(applicant.insurerPlace)) {
        problems.add(Field::InsurerPlace,
                     QStringLiteral("Bitte Postleitzahl und Ort der Krankenkasse eintragen."));
    } else if (!isPostcodeAndPlace(applicant.insurerPlace)) {
        problems.add(Field::InsurerPlace, postcode);
    }
    if (!isBlank(applicant.iban) && !isIban(applicant.iban)) {
        problems.add(Field::Iban, QStringLiteral("Die IBAN ist ungültig: Ländercode, "
                                                 "Prüfziffern oder Länge stimmen nicht."));
    }
    // Without a benefit the notice's date plays no part, so even an unreadable one raises nothing.
    // A blank one passes in either case.
    if (benefit && !isBlank(applicant.benefitNoticeDate) &&
        !ApplicationHousehold::dateOf(applicant.benefitNoticeDate)) {
        problems.add(Field::BenefitNoticeDate, QStringLiteral("Das Datum des Bescheids ist kein "
                                                              "Kalendertag: bitte als TT.MM.JJJJ "
                                                              "eintragen."));
    }
}

} // namespace

QList<Problem> of(const Applicant& applicant, const QList<HouseholdMember>& persons,
                  Calculated calculated, const QDate& today) {
    Problems problems(0);
    for (int person = 0; person < persons.size(); ++person) {
        problems.setPerson(person);
        checkPerson(problems, persons.at(person), today);
        if (person == 0) {
            checkAddresses(problems, applicant, calculated.benefit);
        }
    }
    // One person named ill is enough, whoever it is. The reverse, someone named ill while the
    // calculation does not use 1 %, is no problem.
    const bool named = std::any_of(persons.cbegin(), persons.cend(), [](const auto& person) {
        return person.chronic != HouseholdMember::Chronic::No;
    });
    if (calculated.chronic && !named) {
        problems.setPerson(0);
        problems.add(Field::Illness,
                     QStringLiteral("Die Belastungsgrenze ist mit 1 % berechnet: bitte angeben, "
                                    "wer im Haushalt schwerwiegend chronisch krank ist."));
    }
    return problems.list();
}

} // namespace ApplicationCheck
