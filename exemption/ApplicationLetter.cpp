/*
 * Builds the letter as a flat list of blocks that say what each piece of text is and leave its
 * placing to whoever lays them out. The entry point appends the parts in reading order, each made
 * by a helper that reads the same application and changes nothing. Wording that depends on the
 * kind of exemption goes through one small class, which also gives the parts a common form for
 * amounts and names. Amounts, sums and calculation lines arrive ready in the application; here
 * they are only put into words. Optional details drop out together with the words around them.
 */
#include "exemption/ApplicationLetter.h"

#include "exemption/ApplicationHousehold.h"
#include "platform/core/MoneyText.h"

namespace ApplicationLetter {

namespace {

using Kind = Block::Kind;
using Exemption = ExemptionRequest::Exemption;
using Chronic = HouseholdMember::Chronic;

// The designated initialisers here and below have to follow the order in which Block declares its
// members, or the code doesn't compile. Members left out keep their defaults.
Block paragraph(const QString& text, int gapBefore = 0) {
    return {.kind = Kind::Text, .text = text, .gapBefore = gapBefore};
}

Block heading(const QString& text) {
    return {.kind = Kind::Text, .text = text, .bold = true, .gapBefore = 1};
}

Block item(const QString& text) {
    return {.kind = Kind::Item, .text = text};
}

// The text put into the form; nothing where it is blank.
QString unlessBlank(const QString& text, const QString& form) {
    // Returns an empty string for blank text, so that callers can append the result without
    // asking: " vom %1" with "01.02.2024" gives " vom 01.02.2024", with "  " nothing. The form has
    // to bring its own leading space or brackets.
    return text.trimmed().isEmpty() ? QString() : form.arg(text.trimmed());
}

// Puts the request into sentences. It keeps references to the application and its request, not
// copies, so the application has to outlive it; the functions below create one on the stack and
// drop it on return.
class Words {
public:
    explicit Words(const ExemptionApplication& application)
        : m_application(application)
        , m_request(application.request)
        , m_year(QString::number(application.year)) {}

    QString money(qint64 cents) const { return MoneyText::ofCents(cents, m_application.separator); }
    QString nameOf(const HouseholdMember& person) const {
        return ApplicationHousehold::fullName(person, m_application.applicant);
    }

    // "für mich und die Angehörigen in meinem Haushalt" where the household is more than one.
    QString forWhom() const {
        return m_application.persons.size() > 1
                   ? QStringLiteral("für mich und die Angehörigen in meinem Haushalt")
                   : QStringLiteral("für mich");
    }

    // Each sentence starts in lower case because it continues the salutation, which ends with a
    // comma. The switch has no default, so that compilers can warn when Exemption gains a value
    // without a case; such a value would leave the loop of cases and give an empty paragraph.
    QString request() const {
        switch (m_request.exemption) {
        case Exemption::None:
            return QStringLiteral("hiermit beantrage ich %1 die Erstattung der Zuzahlungen des "
                                  "Jahres %2, die über die Belastungsgrenze von %3 hinaus gezahlt "
                                  "wurden: %4.")
                .arg(forWhom(), m_year, money(m_request.limitCents), money(m_request.refundCents));
        case Exemption::RestOfYear:
            return restOfYear();
        case Exemption::InAdvance:
            return inAdvance();
        case Exemption::AtOnce:
            return atOnce();
        }
        return {};
    }

private:
    // Starts with a space because it is appended straight after a full stop.
    QString certificate() const {
        return QStringLiteral(" Bitte senden Sie mir die Bescheinigung über die Befreiung.");
    }

    // Only a request whose timing is Current speaks of the rest of the year; any other timing asks
    // for the year as a whole.
    QString restOfYear() const {
        const QString period = m_request.timing == ExemptionRequest::Timing::Current
                                   ? QStringLiteral("für den Rest des Jahres %1").arg(m_year)
                                   : QStringLiteral("für das Jahr %1").arg(m_year);
        QString text = QStringLiteral("hiermit beantrage ich %1 die Befreiung von den Zuzahlungen "
                                      "%2, da die Belastungsgrenze von %3 erreicht ist")
                           .arg(forWhom(), period, money(m_request.limitCents));
        // The sentence is still open here, without a full stop, so that the refund can join it as
        // a second object. With refundCents at 0 it ends at "erreicht ist"; with 3550 it goes on
        // with ", und die Erstattung" and the amount. The full stop is added once for both below.
        if (m_request.refundCents > 0) {
            text += QStringLiteral(", und die Erstattung der Zuzahlungen, die darüber hinaus "
                                   "gezahlt wurden: %1")
                        .arg(money(m_request.refundCents));
        }
        return text + u'.' + certificate();
    }

    // Both branches continue the same unfinished sentence and have to end with a full stop
    // themselves, as the closing request is appended with only a space before it.
    QString inAdvance() const {
        QString text = QStringLiteral("hiermit beantrage ich %1 die Befreiung von den Zuzahlungen "
                                      "für das Jahr %2 im Voraus")
                           .arg(forWhom(), m_year);
        // The three amounts are printed as the request gives them and not checked against each
        // other. For the sentence to be true with a limit of 20000 cents and 5000 paid,
        // prepaymentCents has to be 15000.
        if (m_request.prepaysTheRest()) {
            text += QStringLiteral(". Von der Belastungsgrenze von %1 habe ich im Jahr %2 bereits "
                                   "%3 gezahlt (Belege anbei); den Rest von %4 zahle ich im "
                                   "Voraus.")
                        .arg(money(m_request.limitCents), m_year, money(m_request.paidCents),
                             money(m_request.prepaymentCents));
        } else {
            // Here the prepayment is itself called the limit, so prepaymentCents has to hold the
            // whole limit whenever prepaysTheRest() is false.
            text += QStringLiteral(" gegen Vorauszahlung der Belastungsgrenze von %1.")
                        .arg(money(m_request.prepaymentCents));
        }
        return text + QStringLiteral(" Bitte teilen Sie mir mit, wie ich den Betrag zahlen soll, "
                                     "und senden Sie mir die Bescheinigung über die Befreiung.");
    }

    // The limit is written as zero outright and limitCents is not read, so this wording fits only
    // a household whose limit is nothing. It refers to "der folgenden Berechnung", which is why
    // the calculation has to come after the request in the letter.
    QString atOnce() const {
        QString text =
            QStringLiteral("die Belastungsgrenze meines Haushalts für das Jahr %1 "
                           "beträgt nach der folgenden Berechnung %2. Ich beantrage "
                           "daher %3 die sofortige Befreiung von den Zuzahlungen für das "
                           "Jahr %1")
                .arg(m_year, money(0), forWhom());
        // With a limit of zero every payment lies above it, so the refund is worded as what has
        // already been paid this year, not as what went beyond the limit.
        if (m_request.refundCents > 0) {
            text += QStringLiteral(" und die Erstattung der Zuzahlungen, die ich in diesem Jahr "
                                   "bereits gezahlt habe: %1")
                        .arg(money(m_request.refundCents));
        }
        return text + u'.' + certificate();
    }

    const ExemptionApplication& m_application;
    const ExemptionRequest& m_request;
    QString m_year;
};

// The sender at the top, then the insurer's address where a window envelope shows it, with the
// sender's line above it, then the date.
QList<Block> senderAndRecipient(const Applicant& applicant, const QDate& written) {
    // The name, street and place are separate paragraphs, so the telephone line can follow them or
    // be left out without leaving a gap.
    QList<Block> blocks{paragraph(applicantName(applicant)), paragraph(applicant.street),
                        paragraph(applicant.place)};
    if (!applicant.phone.trimmed().isEmpty()) {
        blocks.append(paragraph(QStringLiteral("Telefon ") + applicant.phone.trimmed()));
    }
    QStringList sender{applicantName(applicant), applicant.street.trimmed(),
                       applicant.place.trimmed()};
    // Empty parts go before joining, or the line would show a separator with nothing beside it:
    // "Name", "", "Ort" becomes "Name · Ort". A null QString compares equal to an empty one, so
    // this removes both.
    sender.removeAll(QString());
    const QStringList recipient{applicant.insurer.trimmed(), applicant.insurerStreet.trimmed(),
                                applicant.insurerPlace.trimmed()};
    // The recipient is a single block with line breaks in it, so that the address stays together
    // as one unit, whereas the sender's line is joined into one row. The date is padded to two
    // digits, as in 05.03.2024.
    blocks += {{.kind = Kind::ReturnAddress, .text = sender.join(QStringLiteral(" · "))},
               {.kind = Kind::Recipient, .text = recipient.join(u'\n')},
               {.kind = Kind::Text,
                .text = written.toString(QStringLiteral("dd.MM.yyyy")),
                .right = true}};
    return blocks;
}

QList<Block> subjectAndPerson(const ExemptionApplication& application) {
    const Applicant& applicant = application.applicant;
    QString person = QStringLiteral("Versicherte Person: ") + applicantName(applicant);
    // The birth date is printed as it was entered, without being read as a date; only the
    // signatures need its value.
    if (!applicant.birthDate.trimmed().isEmpty()) {
        person += QStringLiteral(", geboren am ") + applicant.birthDate.trimmed();
    }
    return {heading(subject(application.request)), paragraph(person),
            paragraph(QStringLiteral("Versichertennummer: ") + applicant.insuranceNumber)};
}

QList<Block> requestParagraphs(const ExemptionApplication& application) {
    const Words words(application);
    QList<Block> blocks{paragraph(QStringLiteral("Sehr geehrte Damen und Herren,"), 1),
                        paragraph(words.request(), 1)};
    const Applicant& applicant = application.applicant;
    const QString iban = applicant.iban.trimmed();
    // Account details make sense only when money is to come back, so they need both a refund above
    // 0 and an IBAN. The account holder is added in brackets where one is given.
    if (application.request.refundCents > 0 && !iban.isEmpty()) {
        blocks.append(paragraph(
            QStringLiteral("Bitte überweisen Sie den Betrag auf das Konto mit der IBAN %1%2.")
                .arg(iban,
                     unlessBlank(applicant.accountHolder, QStringLiteral(" (Kontoinhaber: %1)")))));
    }
    return blocks;
}

// Begins with its own separator so that it can be appended to a finished line. The kinds of
// chronic illness are not told apart here; they matter only for the proofs among the attachments.
QString chronicText(Chronic chronic) {
    return chronic == Chronic::No ? QString() : QStringLiteral("; schwerwiegend chronisch krank");
}

// One item for each person, in the order of the application: name, birth date if given, and
// relation separated by commas, then after semicolons the insurer with the insurance number and,
// where it applies, the illness.
QList<Block> household(const ExemptionApplication& application) {
    const Words words(application);
    QList<Block> blocks{heading(QStringLiteral("Zum Haushalt gehören"))};
    for (const HouseholdMember& person : application.persons) {
        QStringList parts{words.nameOf(person)};
        if (!person.birthDate.trimmed().isEmpty()) {
            parts.append(QStringLiteral("geboren am ") + person.birthDate.trimmed());
        }
        parts.append(ApplicationHousehold::relationText(person.relation));
        QString text = parts.join(QStringLiteral(", "));
        // Only the insurer and number go through the form; the name and birth date are already in
        // the text and are not scanned for place markers, so a "%1" typed there stays as it is.
        text += QStringLiteral("; %1, Versichertennummer %2")
                    .arg(ApplicationHousehold::insurerOf(person, application.applicant),
                         person.insuranceNumber.trimmed());
        blocks.append(item(text + chronicText(person.chronic)));
    }
    return blocks;
}

// The lines come with label and amount already formatted, and those marked as a result are set
// bold. The full stop is added to the outcome here, so the outcome has to come without one.
QList<Block> calculation(const ExemptionApplication& application) {
    QList<Block> blocks{
        heading(QStringLiteral("Berechnung der Belastungsgrenze %1").arg(application.year))};
    for (const ExemptionApplication::CalculationLine& line : application.calculation) {
        blocks.append(
            {.kind = Kind::Amount, .text = line.label, .amount = line.amount, .bold = line.result});
    }
    blocks.append(paragraph(application.outcome + u'.', 1));
    return blocks;
}

// Where the receipts name their persons.
QList<Block> sumsByPerson(const ExemptionApplication& application) {
    // Returning early keeps the heading from standing above an empty list.
    if (application.sumsByPerson.isEmpty()) {
        return {};
    }
    QList<Block> blocks{
        heading(QStringLiteral("Zuzahlungen %1 nach Personen").arg(application.year))};
    for (const PersonSum& sum : application.sumsByPerson) {
        const QString receipts = sum.receipts == 1 ? QStringLiteral("1 Beleg")
                                                   : QStringLiteral("%1 Belege").arg(sum.receipts);
        // Receipts that name no person form a group with an empty name, which gets words of its
        // own so that its sum is still shown.
        const QString person =
            sum.person.isEmpty() ? QStringLiteral("ohne Angabe der Person") : sum.person;
        blocks.append({.kind = Kind::Amount,
                       .text = QStringLiteral("%1 (%2)").arg(person, receipts),
                       .amount = MoneyText::ofCents(sum.cents, application.separator)});
    }
    return blocks;
}

// Counts the dated receipts alone; those without a recognisable date are not part of this number.
// The singular has its own text, as "1 Originalbelege" would be wrong.
QString receiptsItem(const ExemptionApplication& application) {
    const qsizetype count = application.receipts.dated.size();
    const QString receipts = count == 1 ? QStringLiteral("1 Originalbeleg")
                                        : QStringLiteral("%1 Originalbelege").arg(count);
    return receipts + QStringLiteral(" der Zuzahlungen %1, einzeln aufgeführt in der beigefügten "
                                     "Aufstellung")
                          .arg(application.year);
}

QString benefitItem(const Applicant& applicant) {
    return QStringLiteral("Bescheid über den Bezug von Bürgergeld, Grundsicherung oder "
                          "Sozialhilfe") +
           unlessBlank(applicant.benefitNoticeDate, QStringLiteral(" vom %1")) +
           unlessBlank(applicant.benefitOffice, QStringLiteral(" (%1)"));
}

// The proofs of income of those who have one, or the notice of the benefit that stands for them.
QList<Block> incomeItems(const ExemptionApplication& application, const Words& words) {
    // The notice replaces every proof of income, including that for the children, whatever the
    // persons' own income entries say.
    if (application.benefit) {
        return {item(benefitItem(application.applicant))};
    }
    QList<Block> blocks;
    for (const HouseholdMember& person : application.persons) {
        if (person.income) {
            blocks.append(item(QStringLiteral("Nachweise der Bruttoeinnahmen zum Lebensunterhalt "
                                              "von %1")
                                   .arg(words.nameOf(person))));
        }
    }
    // Income of the children that isn't assigned to one of them can't be listed under a name, so
    // it gets one common item after the named persons.
    if (application.childrenIncomeUnassigned) {
        blocks.append(item(QStringLiteral("Nachweise der Bruttoeinnahmen zum Lebensunterhalt der "
                                          "Kinder")));
    }
    return blocks;
}

// Everyone marked as chronically ill needs the doctor's certificate. A care grade or a disability
// adds one further notice directly below it, so that the papers of one person stay together; any
// other value adds nothing more.
QList<Block> illnessItems(const ExemptionApplication& application, const Words& words) {
    QList<Block> blocks;
    for (const HouseholdMember& person : application.persons) {
        const QString name = words.nameOf(person);
        if (person.chronic == Chronic::No) {
            continue;
        }
        blocks.append(item(QStringLiteral("Bescheinigung des Arztes über die schwerwiegende "
                                          "chronische Erkrankung von %1 (Muster 55)")
                               .arg(name)));
        if (person.chronic == Chronic::CareGrade) {
            blocks.append(
                item(QStringLiteral("Bescheid über den Pflegegrad von %1 (Kopie)").arg(name)));
        } else if (person.chronic == Chronic::Disability) {
            blocks.append(item(QStringLiteral("Bescheid über den Grad der Behinderung oder die "
                                              "Minderung der Erwerbsfähigkeit von %1 (Kopie)")
                                   .arg(name)));
        }
    }
    return blocks;
}

QList<Block> attachments(const ExemptionApplication& application) {
    const Words words(application);
    QList<Block> blocks{heading(QStringLiteral("Anlagen"))};
    // Without dated receipts the item is left out, so the letter never announces "0
    // Originalbelege".
    if (!application.receipts.dated.isEmpty()) {
        blocks.append(item(receiptsItem(application)));
    }
    blocks += incomeItems(application, words);
    blocks += illnessItems(application, words);
    return blocks;
}

QList<Block> declaration() {
    return {paragraph(QStringLiteral("Ich versichere, dass die Angaben vollständig und richtig "
                                     "sind. Änderungen der Einnahmen oder des Haushalts teile ich "
                                     "der Krankenkasse unverzüglich mit."),
                      1)};
}

// Place and date, and a line to sign for the applicant and every other person of age on the day
// the letter is written, as each gives the data of their own.
QList<Block> signatures(const ExemptionApplication& application) {
    const Words words(application);
    QList<Block> blocks;
    for (const HouseholdMember& person : application.persons) {
        const std::optional<QDate> birth = ApplicationHousehold::dateOf(person.birthDate);
        // The 18th birthday itself counts: born on 15.03.2006, a person signs a letter written on
        // 15.03.2024 but not one of 14.03.2024. A birth date that gives no value makes the person
        // count as not of age.
        const bool adult = birth && birth->addYears(18) <= application.written;
        // The applicant signs whatever the birth date says, even when it is missing or can't be
        // read.
        if (person.relation != HouseholdMember::Relation::Applicant && !adult) {
            continue;
        }
        // The list is still empty while the first block is being built, so "Ort, Datum" appears
        // beside the first signature only. The others get an empty text and just their line to
        // sign.
        blocks.append({.kind = Kind::Signature,
                       .text = blocks.isEmpty() ? QStringLiteral("Ort, Datum") : QString(),
                       .amount = QStringLiteral("Unterschrift ") + words.nameOf(person)});
    }
    return blocks;
}

} // namespace

// The order matters beyond looks: the request points forward to the calculation, and the
// declaration has to stand above the signatures that confirm it.
QList<Block> of(const ExemptionApplication& application) {
    QList<Block> blocks = senderAndRecipient(application.applicant, application.written);
    blocks += subjectAndPerson(application);
    blocks += requestParagraphs(application);
    blocks += household(application);
    blocks += calculation(application);
    blocks += sumsByPerson(application);
    blocks += attachments(application);
    blocks += declaration();
    blocks.append(paragraph(QStringLiteral("Mit freundlichen Grüßen"), 1));
    blocks += signatures(application);
    return blocks;
}

// Trimming after the join removes the space left when one of the two names is empty: "" and
// "Muster" give "Muster". With both empty the result is empty, and the sender's line then drops
// it.
QString applicantName(const Applicant& applicant) {
    return QStringList{applicant.firstName, applicant.name}.join(u' ').trimmed();
}

QString title(const ExemptionRequest& request) {
    // A year that is over leaves nothing to exempt: the letter asks for the refund alone.
    return request.exemption == ExemptionRequest::Exemption::None
               ? QStringLiteral("Antrag auf Erstattung von Zuzahlungen")
               : QStringLiteral("Antrag auf Befreiung von Zuzahlungen");
}

// The year is read from the request, while the sentences and headings of the letter use that of
// the application, so the two have to agree. The title is filled in first and must therefore
// contain no place marker of its own, or the year would land in it.
QString subject(const ExemptionRequest& request) {
    return QStringLiteral("%1 für das Jahr %2 (§ 62 SGB V)").arg(title(request)).arg(request.year);
}

} // namespace ApplicationLetter
