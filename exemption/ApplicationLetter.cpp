#include "exemption/ApplicationLetter.h"

#include "platform/core/MoneyText.h"

namespace ApplicationLetter {

namespace {

using Kind = Block::Kind;

Block paragraph(const QString& text, int gapBefore = 0) {
    return {.kind = Kind::Text, .text = text, .gapBefore = gapBefore};
}

Block heading(const QString& text) {
    return {.kind = Kind::Text, .text = text, .bold = true, .gapBefore = 1};
}

Block item(const QString& text) {
    return {.kind = Kind::Item, .text = text};
}

QString fullName(const Applicant& applicant) {
    return QStringList{applicant.firstName, applicant.name}.join(u' ').trimmed();
}

QList<Block> senderAndRecipient(const Applicant& applicant, const QDate& written) {
    return {paragraph(fullName(applicant)),
            paragraph(applicant.street),
            paragraph(applicant.place),
            paragraph(applicant.insurer, 2),
            {.kind = Kind::Text,
             .text = written.toString(QStringLiteral("dd.MM.yyyy")),
             .right = true,
             .gapBefore = 2}};
}

QList<Block> subjectAndPerson(const ExemptionApplication& application) {
    const Applicant& applicant = application.applicant;
    QString person = QStringLiteral("Versicherte Person: ") + fullName(applicant);
    if (!applicant.birthDate.trimmed().isEmpty()) {
        person += QStringLiteral(", geboren am ") + applicant.birthDate.trimmed();
    }
    return {heading(subject(application.year)), paragraph(person),
            paragraph(QStringLiteral("Versichertennummer: ") + applicant.insuranceNumber)};
}

QString request(const ExemptionApplication& application) {
    const QString year = QString::number(application.year);
    const QChar separator = application.separator;
    if (application.request == ExemptionApplication::Request::Prepayment) {
        return QStringLiteral("hiermit beantrage ich für mich und die Angehörigen in meinem "
                              "Haushalt die Befreiung von den Zuzahlungen für das Jahr %1 gegen "
                              "Vorauszahlung der Belastungsgrenze von %2. Bitte teilen Sie mir "
                              "mit, wie ich den Betrag zahlen soll, und senden Sie mir die "
                              "Bescheinigung über die Befreiung.")
            .arg(year, MoneyText::ofCents(application.limitCents, separator));
    }
    return QStringLiteral("hiermit beantrage ich für mich und die Angehörigen in meinem Haushalt "
                          "die Befreiung von den Zuzahlungen für den Rest des Jahres %1 und die "
                          "Erstattung der Zuzahlungen, die über die Belastungsgrenze hinaus "
                          "gezahlt wurden: %2.")
        .arg(year, MoneyText::ofCents(application.aboveLimitCents(), separator));
}

QList<Block> requestParagraphs(const ExemptionApplication& application) {
    QList<Block> blocks{paragraph(QStringLiteral("Sehr geehrte Damen und Herren,"), 1),
                        paragraph(request(application), 1)};
    const QString iban = application.applicant.iban.trimmed();
    if (application.request == ExemptionApplication::Request::Refund && !iban.isEmpty()) {
        blocks.append(paragraph(
            QStringLiteral("Bitte überweisen Sie den Betrag auf mein Konto mit der IBAN %1.")
                .arg(iban)));
    }
    return blocks;
}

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

QString receiptsItem(const ExemptionApplication& application) {
    const qsizetype count = application.receipts.dated.size();
    const QString receipts = count == 1 ? QStringLiteral("1 Originalbeleg")
                                        : QStringLiteral("%1 Originalbelege").arg(count);
    return receipts + QStringLiteral(" der Zuzahlungen %1, einzeln aufgeführt in der beigefügten "
                                     "Aufstellung")
                          .arg(application.year);
}

QList<Block> attachments(const ExemptionApplication& application) {
    QList<Block> blocks{heading(QStringLiteral("Anlagen"))};
    if (!application.receipts.dated.isEmpty()) {
        blocks.append(item(receiptsItem(application)));
    }
    // The notice of the benefit stands for the proofs of income.
    blocks.append(item(application.benefit
                           ? QStringLiteral("Bescheid über den Bezug von Bürgergeld, "
                                            "Grundsicherung oder Sozialhilfe")
                           : QStringLiteral("Nachweise der Bruttoeinnahmen zum Lebensunterhalt "
                                            "aller Angehörigen im Haushalt")));
    if (application.chronic) {
        blocks.append(item(QStringLiteral("Bescheinigung des Arztes über die schwerwiegende "
                                          "chronische Erkrankung (Muster 55)")));
    }
    return blocks;
}

} // namespace

QList<Block> of(const ExemptionApplication& application) {
    QList<Block> blocks = senderAndRecipient(application.applicant, application.written);
    blocks += subjectAndPerson(application);
    blocks += requestParagraphs(application);
    blocks += calculation(application);
    blocks += attachments(application);
    blocks.append(paragraph(QStringLiteral("Mit freundlichen Grüßen"), 1));
    blocks.append({.kind = Kind::Signature,
                   .text = QStringLiteral("Ort, Datum"),
                   .amount = QStringLiteral("Unterschrift")});
    return blocks;
}

QString subject(int year) {
    return QStringLiteral("Antrag auf Befreiung von Zuzahlungen für das Jahr %1 (§ 62 SGB V)")
        .arg(year);
}

} // namespace ApplicationLetter
