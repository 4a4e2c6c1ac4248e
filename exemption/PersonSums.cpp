/*
 * Adds up a year's dated receipts per person in a single pass. The text each receipt names is
 * turned by nameOf into a name and then into a place in one list, which starts with the household
 * and grows by each name new to it. Undated receipts do not enter the sums.
 */
#include "exemption/PersonSums.h"

#include "exemption/ApplicationHousehold.h"

#include <QHash>

namespace PersonSums {

namespace {

QString keyOf(const QString& name) {
    // Applied to both sides of a comparison, so "  Anna  Maria" and "ANNA MARIA" both become "anna
    // maria".
    return name.simplified().toCaseFolded();
}

} // namespace

QString nameOf(const QString& written, const QList<HouseholdMember>& persons,
               const Applicant& applicant) {
    const QString key = keyOf(written);
    if (key.isEmpty()) {
        return {};
    }
    for (const HouseholdMember& person : persons) {
        QString full = ApplicationHousehold::fullName(person, applicant);
        if (key == keyOf(person.firstName) || key == keyOf(full)) {
            return full;
        }
    }
    return written.simplified();
}

QList<PersonSum> of(const YearReceipts& receipts, const QList<HouseholdMember>& persons,
                    const Applicant& applicant) {
    QList<PersonSum> sums;
    for (const HouseholdMember& person : persons) {
        sums.append({ApplicationHousehold::fullName(person, applicant)});
    }
    // Places below this count are the household's; those from it on are added for a receipt and so
    // never end with zero receipts.
    const qsizetype household = sums.size();
    QHash<QString, qsizetype> places;
    for (qsizetype place = 0; place < sums.size(); ++place) {
        places.insert(keyOf(sums.at(place).person), place);
    }
    // Each text as written is looked up once: a year has many receipts, its persons few names.
    constexpr qsizetype Nobody = -1;
    QHash<QString, qsizetype> placesOfWritten;
    const auto placeOf = [&](const QString& written) {
        const QString name = nameOf(written, persons, applicant);
        if (name.isEmpty()) {
            return Nobody;
        }
        // A second spelling of a name outside the household, "BEN" after "Ben", finds the same
        // place, and the first spelling stays as the name.
        auto found = places.constFind(keyOf(name));
        if (found == places.constEnd()) {
            found = places.insert(keyOf(name), sums.size());
            sums.append({name});
        }
        return *found;
    };
    PersonSum nobody;
    bool named = false;
    for (const YearReceipts::Entry& entry : receipts.dated) {
        auto place = placesOfWritten.constFind(entry.receipt.person);
        if (place == placesOfWritten.constEnd()) {
            place = placesOfWritten.insert(entry.receipt.person, placeOf(entry.receipt.person));
        }
        named = named || *place != Nobody;
        // Bound only after the lookup, since placeOf may append to sums and so move its entries.
        PersonSum& sum = *place == Nobody ? nobody : sums[*place];
        // A receipt without an amount adds no cents but is still counted.
        sum.cents += entry.cents.value_or(0);
        ++sum.receipts;
    }
    if (!named) {
        return {};
    }
    // The household's persons without a receipt are left out, the others kept as they came.
    QList<PersonSum> paid;
    for (qsizetype place = 0; place < sums.size(); ++place) {
        if (place >= household || sums.at(place).receipts > 0) {
            paid.append(sums.at(place));
        }
    }
    if (nobody.receipts > 0) {
        paid.append(nobody);
    }
    return paid;
}

} // namespace PersonSums
