#include "ledger/BurdenProgress.h"

#include "platform/core/DecimalAmount.h"

#include <cmath>

namespace {

const QString ApplyForExemption = QStringLiteral("Befreiung bei der Krankenkasse beantragen");

QString euros(double amount, QChar separator) {
    return DecimalAmount::format(amount, separator) + QStringLiteral(" €");
}

// The line in full, and in brief for where a note follows it.
struct Line {
    QString full;
    QString brief;
    int share = 0;
};

Line lineOf(const BurdenLimit::Result& limit, double total, QChar separator) {
    using BurdenProgress::FullShare;
    const bool of2004 = limit.rules.rule == BurdenYear::Rule::Of2004;
    const QString limitText =
        (of2004 ? QStringLiteral("Belastungsgrenze ")
                : QStringLiteral("Belastungsgrenze %1: ").arg(limit.rules.year)) +
        DecimalAmount::formatCents(limit.limitCents, separator) + QStringLiteral(" €");
    const double limitEuros = double(limit.limitCents) / 100;
    const double shown = DecimalAmount::roundToCents(total);
    const double remaining = limitEuros - shown;
    if (!(remaining > 0) || (!of2004 && limit.limitCents <= 0)) {
        // With the year and the cents, " erreicht" would push a limit of four digits out of the
        // line; the full bar says it.
        return {limitText + (of2004 ? QStringLiteral(" erreicht – ") : QStringLiteral(" – ")) +
                    ApplyForExemption,
                limitText + QStringLiteral(" erreicht"), FullShare};
    }
    const double share = std::floor(shown / limitEuros * FullShare);
    const QString rest = limitText + QStringLiteral(" – noch ") + euros(remaining, separator);
    return {rest + QStringLiteral(" bis zur Befreiung"), rest,
            int(qBound(0.0, share, double(FullShare - 1)))};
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
QString briefly(const BurdenProgress::Uncounted& uncounted) {
    const qsizetype count = uncounted.otherYears.size() + uncounted.undated.size();
    const QString which = uncounted.undated.isEmpty()      ? QStringLiteral(" anderer Jahre")
                          : uncounted.otherYears.isEmpty() ? QStringLiteral(" ohne Datum")
                                                           : QString();
    return QStringLiteral(" – %1%2 nicht gezählt").arg(rows(count), which);
}

QString named(const QString& text, const BurdenProgress::Uncounted& uncounted, int year) {
    QString tip = text;
    if (!uncounted.otherYears.isEmpty()) {
        tip += QStringLiteral("\nNicht gezählt, da aus einem anderen Jahr als %1: ").arg(year) +
               rowNumbers(uncounted.otherYears);
    }
    if (!uncounted.undated.isEmpty()) {
        tip += QStringLiteral("\nNicht gezählt, da ohne erkennbares Datum (TT.MM.JJ oder "
                              "TT.MM.JJJJ): ") +
               rowNumbers(uncounted.undated);
    }
    return tip;
}

// Rows not counted are said after the line in brief, so that the note fits, and named in the
// tooltip below the line in full.
BurdenProgress::Progress progressOf(const Line& line, const BurdenProgress::Uncounted& uncounted,
                                    int year) {
    if (uncounted.otherYears.isEmpty() && uncounted.undated.isEmpty()) {
        return {line.full, line.share};
    }
    return {line.brief + briefly(uncounted), line.share, named(line.full, uncounted, year)};
}

} // namespace

namespace BurdenProgress {

Progress of(const std::optional<BurdenLimit::Result>& limit, double total, QChar separator,
            const Uncounted& uncounted) {
    if (!limit) {
        return {QStringLiteral("Belastungsgrenze noch nicht berechnet"), std::nullopt};
    }
    return progressOf(lineOf(*limit, total, separator), uncounted, limit->rules.year);
}

} // namespace BurdenProgress
