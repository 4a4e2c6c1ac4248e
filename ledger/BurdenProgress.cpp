#include "ledger/BurdenProgress.h"

#include "platform/core/MoneyText.h"

namespace {

const QString ApplyForExemption = QStringLiteral("Befreiung bei der Krankenkasse beantragen");

// Without grouping, as the total under the line and the calculator's result write amounts.
QString euros(qint64 cents, QChar separator) {
    return MoneyText::ofCents(cents, separator, MoneyText::Grouping::None);
}

// The line in full, and in brief for where a note follows it.
struct Line {
    QString full;
    QString brief;
    int share = 0;
};

Line lineOf(const BurdenLimit::Result& limit, const YearFees::Standing& standing, QChar separator) {
    using BurdenProgress::FullShare;
    const bool of2004 = limit.rules.rule == BurdenYear::Rule::Of2004;
    const QString limitText =
        (of2004 ? QStringLiteral("Belastungsgrenze ")
                : QStringLiteral("Belastungsgrenze %1: ").arg(limit.rules.year)) +
        euros(limit.limitCents, separator);
    if (standing.reached()) {
        // With the year and the cents, " erreicht" would push a limit of four digits out of the
        // line; the full bar says it.
        return {limitText + (of2004 ? QStringLiteral(" erreicht – ") : QStringLiteral(" – ")) +
                    ApplyForExemption,
                limitText + QStringLiteral(" erreicht"), FullShare};
    }
    const QString rest =
        limitText + QStringLiteral(" – noch ") + euros(-standing.aboveCents(), separator);
    return {rest + QStringLiteral(" bis zur Befreiung"), rest, standing.share(FullShare)};
}

// Named in the tooltip one by one, runs of rows as one; beyond that many only counted.
constexpr int NamedRuns = 20;

QString rows(qsizetype count) {
    return count == 1 ? QStringLiteral("1 Zeile") : QStringLiteral("%1 Zeilen").arg(count);
}

// "Zeilen 2, 5 bis 9, 12", in ascending order.
QString rowNumbers(const QList<int>& numbers) {
    QStringList runs;
    qsizetype index = 0;
    for (; index < numbers.size() && runs.size() < NamedRuns; ++index) {
        const int first = numbers.at(index);
        while (index + 1 < numbers.size() && numbers.at(index + 1) == numbers.at(index) + 1) {
            ++index;
        }
        runs.append(first == numbers.at(index)
                        ? QString::number(first)
                        : QStringLiteral("%1 bis %2").arg(first).arg(numbers.at(index)));
    }
    QString named = (numbers.size() == 1 ? QStringLiteral("Zeile ") : QStringLiteral("Zeilen ")) +
                    runs.join(QStringLiteral(", "));
    if (index < numbers.size()) {
        named += QStringLiteral(" und %1 weitere").arg(numbers.size() - index);
    }
    return named;
}

// Which rows in short; the tooltip tells them apart.
QString briefly(qint32 otherYears, qint32 undated) {
    const QString which = undated == 0      ? QStringLiteral(" anderer Jahre")
                          : otherYears == 0 ? QStringLiteral(" ohne Datum")
                                            : QString();
    return QStringLiteral(" – %1%2 nicht gezählt").arg(rows(otherYears + undated), which);
}

QString named(const QString& text, const YearFees::NotCounted& notCounted, int year) {
    QString tip = text;
    if (!notCounted.otherYears.isEmpty()) {
        tip += QStringLiteral("\nNicht gezählt, da aus einem anderen Jahr als %1: ").arg(year) +
               rowNumbers(notCounted.otherYears);
    }
    if (!notCounted.undated.isEmpty()) {
        tip += QStringLiteral("\nNicht gezählt, da ohne erkennbares Datum (TT.MM.JJ oder "
                              "TT.MM.JJJJ): ") +
               rowNumbers(notCounted.undated);
    }
    return tip;
}

} // namespace

namespace BurdenProgress {

// Rows not counted are said after the line in brief, so that the note fits, and named in the
// tooltip below the line in full.
Progress of(const std::optional<BurdenLimit::Result>& limit, const YearFees& fees,
            QChar separator) {
    if (!limit) {
        return {QStringLiteral("Belastungsgrenze noch nicht berechnet"), std::nullopt};
    }
    const int year = limit->rules.year;
    const Line line = lineOf(*limit, fees.against(year, limit->limitCents), separator);
    const qint32 otherYears = fees.otherYearsFeeRows(year);
    const qint32 undated = fees.year(0).feeRows;
    if (otherYears == 0 && undated == 0) {
        return {line.full, line.share};
    }
    return {line.brief + briefly(otherYears, undated), line.share};
}

QString toolTip(const std::optional<BurdenLimit::Result>& limit, const YearFees& fees,
                QChar separator) {
    if (!limit) {
        return {};
    }
    const int year = limit->rules.year;
    const YearFees::NotCounted notCounted = fees.notCounted(year);
    if (notCounted.otherYears.isEmpty() && notCounted.undated.isEmpty()) {
        return {};
    }
    return named(lineOf(*limit, fees.against(year, limit->limitCents), separator).full, notCounted,
                 year);
}

} // namespace BurdenProgress
