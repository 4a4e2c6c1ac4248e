/*
 * Turns a household and a year's fees into the lines and the closing sentence of the application.
 * of() takes the limit from BurdenLimit and has YearFees set it against the payments; the limit of
 * that standing, not the raw result, is what gets shown and stored. linesOf() explains how the
 * limit came about, and a second collector adds what was paid and the difference. Lines appear in
 * the order they are added, so moving a call moves its line on the page.
 */
#include "exemption/ExemptionCalculation.h"

#include "platform/core/MoneyText.h"

namespace ExemptionCalculation {

namespace {

using Line = ExemptionApplication::CalculationLine;

// Collects lines in call order and formats every amount with the one separator, so callers pass
// plain numbers.
class Lines {
public:
    explicit Lines(QChar separator)
        : m_separator(separator) {}

    void add(const QString& label, qint64 cents, bool result = false) {
        m_lines.append({label, MoneyText::ofCents(cents, m_separator), result});
    }
    // Incomes and allowances are whole euros, while limits and payments are cents: 1200 euros go
    // on as 120000 cents.
    void addEuros(const QString& label, qint64 euros) { add(label, euros * 100); }
    // The amount stays an empty string, which sets a note apart from a line whose amount is zero.
    void addNote(const QString& label) { m_lines.append({label, QString(), false}); }
    // Whole euros in a label.
    QString euros(qint64 amount) const { return MoneyText::ofEuros(amount, m_separator); }

    QList<Line> lines() const { return m_lines; }

private:
    QChar m_separator;
    QList<Line> m_lines;
};

void addIncomes(Lines& lines, const BurdenLimit::Household& household,
                const BurdenLimit::Result& result) {
    lines.addEuros(QStringLiteral("Eigene Bruttoeinnahmen zum Lebensunterhalt"),
                   household.ownIncome);
    if (household.partner) {
        lines.addEuros(QStringLiteral("Bruttoeinnahmen des Ehepartners"), household.partnerIncome);
    }
    // Either condition is enough: children without an income get a line of zero, and an income
    // entered with a count of 0 children is still listed.
    if (household.children > 0 || household.childrenIncome != 0) {
        lines.addEuros(QStringLiteral("Bruttoeinnahmen der Kinder"), household.childrenIncome);
    }
    // The sum is the one BurdenLimit worked out, not added up again here.
    lines.addEuros(QStringLiteral("Summe der Bruttoeinnahmen"), result.income);
}

QString children(qint32 count) {
    return count == 1 ? QStringLiteral("1 Kind") : QStringLiteral("%1 Kinder").arg(count);
}

void addAllowances(Lines& lines, const BurdenLimit::Household& household,
                   const BurdenLimit::Result& result) {
    const BurdenYear& rules = household.rules;
    // The 2004 rule gets a single line for all dependants, in which partnerAllowance serves as the
    // amount for the first and childAllowance as that for each further one. The early return keeps
    // the separate partner and children lines out.
    if (rules.rule == BurdenYear::Rule::Of2004) {
        if (result.allowance > 0) {
            lines.addEuros(
                QStringLiteral("abzüglich Freibeträge der Angehörigen (%1 für den "
                               "ersten, je %2 für jeden weiteren)")
                    .arg(lines.euros(rules.partnerAllowance), lines.euros(rules.childAllowance)),
                result.allowance);
        }
        return;
    }
    // Here the household decides whether a line appears, not the amount, so an allowance of 0 is
    // still shown.
    if (household.partner) {
        lines.addEuros(QStringLiteral("abzüglich Freibetrag für den Ehepartner"),
                       result.partnerAllowance);
    }
    if (household.children > 0) {
        lines.addEuros(QStringLiteral("abzüglich Freibetrag für %1 (je %2)")
                           .arg(children(household.children), lines.euros(rules.childAllowance)),
                       result.childrenAllowance);
    }
}

// "davon" refers to the line above, so the limit has to follow directly after the income that
// counts. For a rate of 1 under the 2004 rule the label reads "Belastungsgrenze: 1 % davon
// (chronische Erkrankung), auf volle Euro abgerundet".
QString limitLabel(const BurdenLimit::Result& result) {
    QString label = QStringLiteral("Belastungsgrenze: %1 % davon").arg(result.ratePercent);
    if (result.ratePercent == 1) {
        label += QStringLiteral(" (chronische Erkrankung)");
    }
    if (result.rules.rule == BurdenYear::Rule::Of2004) {
        label += QStringLiteral(", auf volle Euro abgerundet");
    }
    return label;
}

// limitCents comes in separately because the caller passes the standing's limit, which is the one
// compared with the payments.
QList<Line> linesOf(const BurdenLimit::Household& household, const BurdenLimit::Result& result,
                    qint64 limitCents, QChar separator) {
    Lines lines(separator);
    // Figures the program does not hold are the applicant's: the insurer sees which were used.
    if (household.rules.source == BurdenYear::Source::Own) {
        lines.addNote(QStringLiteral("Gerechnet mit den Werten für %1, wie von der Krankenkasse "
                                     "veröffentlicht: %2")
                          .arg(BurdenYears::yearText(household.rules),
                               BurdenYears::figuresText(household.rules, separator)));
    }
    // On the standard rate, twelve times that rate stands in for the incomes, and no allowances
    // are listed. The dereference relies on onStandardRate() holding only where the rules have a
    // standardRate. of() sets `benefit` by the same call, so the flag and this branch agree.
    if (BurdenLimit::onStandardRate(household.rules, household.receivesBenefits)) {
        lines.addEuros(QStringLiteral("Regelbedarf der Stufe 1 (Bürgergeld, Grundsicherung, "
                                      "Sozialhilfe): 12 × %1")
                           .arg(lines.euros(*household.rules.standardRate)),
                       result.income);
    } else {
        addIncomes(lines, household, result);
        addAllowances(lines, household, result);
        // Allowances above the incomes leave nothing that counts, not less than nothing.
        const qint64 counted = result.income - result.allowance;
        // Incomes of 10000 and allowances of 12000 give -2000: the line then shows 0 and its label
        // says why.
        lines.addEuros(counted < 0 ? QStringLiteral("Maßgebliche Einnahmen (die Freibeträge "
                                                    "übersteigen die Einnahmen)")
                                   : QStringLiteral("Maßgebliche Einnahmen"),
                       qMax<qint64>(0, counted));
    }
    lines.add(limitLabel(result), limitCents, true);
    return lines.lines();
}

QString receiptsCounted(qsizetype count) {
    return count == 1 ? QStringLiteral("1 Beleg") : QStringLiteral("%1 Belege").arg(count);
}

} // namespace

ExemptionApplication of(const BurdenLimit::Household& household, const YearFees& fees,
                        QChar separator) {
    const int year = household.rules.year;
    const BurdenLimit::Result result = BurdenLimit::of(household);
    const YearFees::Standing standing = fees.against(year, result.limitCents);

    ExemptionApplication application;
    application.year = year;
    application.separator = separator;
    application.limitCents = standing.limitCents;
    application.paidCents = standing.paidCents;
    application.chronic = household.chronic;
    application.benefit = BurdenLimit::onStandardRate(household.rules, household.receivesBenefits);
    // Needs application.limitCents, set above from the standing.
    application.calculation = linesOf(household, result, application.limitCents, separator);

    Lines paid(separator);
    paid.add(QStringLiteral("Zuzahlungen %1 laut Aufstellung (%2)")
                 .arg(year)
                 .arg(receiptsCounted(fees.year(year).receipts)),
             standing.paidCents);
    // Signed: below the limit it is negative. With a limit of 20000 cents and 15050 paid it is
    // -4950, and the last branch shows 4950 as missing.
    const qint64 above = standing.aboveCents();
    // A limit of 0 has sentences of its own, so it is tested ahead of reached(). With nothing
    // paid, `above` is 0 and the outcome says that nothing is due; otherwise the whole sum paid
    // counts as excess.
    if (standing.limitCents == 0) {
        paid.add(QStringLiteral("Über der Belastungsgrenze gezahlt"), above, true);
        const QString none = QStringLiteral("Die Belastungsgrenze beträgt %1: ")
                                 .arg(MoneyText::ofCents(0, separator));
        application.outcome = above == 0
                                  ? none + QStringLiteral("Es ist nichts zuzuzahlen")
                                  : none + QStringLiteral("Alle %1 wurden darüber hinaus gezahlt")
                                               .arg(MoneyText::ofCents(above, separator));
    } else if (standing.reached()) {
        paid.add(QStringLiteral("Über der Belastungsgrenze gezahlt"), above, true);
        application.outcome =
            QStringLiteral("Die Belastungsgrenze ist erreicht: %1 wurden darüber hinaus gezahlt")
                .arg(MoneyText::ofCents(above, separator));
    } else {
        // Negated, so that the missing amount is shown as a positive figure.
        paid.add(QStringLiteral("Bis zur Belastungsgrenze fehlen"), -above, true);
        application.outcome = QStringLiteral("Bis zur Belastungsgrenze fehlen noch %1")
                                  .arg(MoneyText::ofCents(-above, separator));
    }
    // Appended last, so the payments and the difference stand below the limit they are measured
    // against.
    application.calculation += paid.lines();
    return application;
}

} // namespace ExemptionCalculation
