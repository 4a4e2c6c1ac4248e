#include "ledger/BurdenProgress.h"

#include "calculator/BurdenLimit.h"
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
                : QStringLiteral("Belastungsgrenze %1: ").arg(BurdenYears::yearText(limit.rules))) +
        // A limit below 0, as the 2004 rule may give, counts as 0, as in the application.
        euros(standing.limitCents, separator);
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

// A year whose figures the program lacks has no limit to compare with: the line says so and where
// they are added.
Line lineWithoutFigures(int year) {
    const QString brief = QStringLiteral("Belastungsgrenze %1: Werte fehlen").arg(year);
    return {brief + QStringLiteral(" – in der Berechnung eintragen"), brief, 0};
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

// Rows not counted are said after the line in brief, so that the note fits.
BurdenProgress::Progress progressOf(const Line& line, std::optional<int> share,
                                    const YearFees& fees, int year) {
    const qint32 otherYears = fees.otherYearsFeeRows(year);
    const qint32 undated = fees.year(0).feeRows;
    if (otherYears == 0 && undated == 0) {
        return {line.full, share};
    }
    return {line.brief + briefly(otherYears, undated), share};
}

// The line in full above the rows not counted, by their numbers.
QString toolTipOf(const QString& line, const YearFees& fees, int year) {
    const YearFees::NotCounted notCounted = fees.notCounted(year);
    if (notCounted.otherYears.isEmpty() && notCounted.undated.isEmpty()) {
        return {};
    }
    return named(line, notCounted, year);
}

// The line of the limit, a limit of 0 or below reached; without a limit, that none is worked out.
BurdenProgress::Progress progressOfLimit(const std::optional<BurdenLimit::Result>& limit,
                                         const YearFees& fees, QChar separator) {
    if (!limit) {
        return {QStringLiteral("Belastungsgrenze noch nicht berechnet"), std::nullopt};
    }
    const int year = limit->rules.year;
    const Line line = lineOf(*limit, fees.against(year, limit->limitCents), separator);
    return progressOf(line, line.share, fees, year);
}

// Its tooltip, empty where every row counts.
QString toolTipOfLimit(const std::optional<BurdenLimit::Result>& limit, const YearFees& fees,
                       QChar separator) {
    if (!limit) {
        return {};
    }
    const int year = limit->rules.year;
    return toolTipOf(lineOf(*limit, fees.against(year, limit->limitCents), separator).full, fees,
                     year);
}

// The calculator's year, or the current one once a receipt is dated in it and the calculator's is
// an earlier one.
int yearOfLine(int calculatorYear, const YearFees& fees, QDate today) {
    const int current = today.year();
    return calculatorYear < current && fees.year(current).receipts > 0 ? current : calculatorYear;
}

} // namespace

namespace BurdenProgress {

Progress of(const std::optional<SavedBurdenLimit::Inputs>& saved, const YearFees& fees, QDate today,
            QChar separator) {
    if (!saved) {
        return progressOfLimit(std::nullopt, fees, separator);
    }
    const int year = yearOfLine(saved->inputs.rules.year, fees, today);
    if (!saved->known.of(year).hasFigures()) {
        return progressOf(lineWithoutFigures(year), std::nullopt, fees, year);
    }
    const std::optional<SavedBurdenLimit::Saved> limit = saved->inYear(year);
    return progressOfLimit(limit ? std::optional(limit->result) : std::nullopt, fees, separator);
}

QString toolTip(const std::optional<SavedBurdenLimit::Inputs>& saved, const YearFees& fees,
                QDate today, QChar separator) {
    if (!saved) {
        return {};
    }
    const int year = yearOfLine(saved->inputs.rules.year, fees, today);
    if (!saved->known.of(year).hasFigures()) {
        const QString tip = toolTipOf(lineWithoutFigures(year).full, fees, year);
        return BurdenYears::missingText(year) + u' ' + BurdenYears::whereToAddText(year) +
               (tip.isEmpty() ? QString() : u'\n' + tip);
    }
    const std::optional<SavedBurdenLimit::Saved> limit = saved->inYear(year);
    const std::optional<BurdenLimit::Result> result =
        limit ? std::optional(limit->result) : std::nullopt;
    QString tip = toolTipOfLimit(result, fees, separator);
    // The ledger keeps the user's file as it is; the calculator replaces the figures there.
    for (const BurdenYear& own : saved->known.superseded()) {
        if (own.year == year) {
            tip = BurdenYears::supersededText(own, separator) + u'\n' +
                  (tip.isEmpty() ? progressOfLimit(result, fees, separator).text : tip);
        }
    }
    return tip;
}

} // namespace BurdenProgress
