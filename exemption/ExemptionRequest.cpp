/*
 * Decides what can be asked for and puts it into a sentence. of() clamps the limit, derives the
 * refund for any year and then, unless the year is over, picks one kind of exemption. summary()
 * works from the stored fields alone and decides nothing anew.
 */
#include "exemption/ExemptionRequest.h"

#include "platform/core/MoneyText.h"

namespace {

// Every later year counts as Coming, not just the next one.
ExemptionRequest::Timing timingOf(int year, int currentYear) {
    if (year < currentYear) {
        return ExemptionRequest::Timing::Past;
    }
    return year == currentYear ? ExemptionRequest::Timing::Current
                               : ExemptionRequest::Timing::Coming;
}

} // namespace

ExemptionRequest ExemptionRequest::of(int year, int currentYear, qint64 limitCents,
                                      qint64 paidCents) {
    ExemptionRequest request;
    request.year = year;
    request.timing = timingOf(year, currentYear);
    // Clamped before anything is compared with it: with a limit of -500 and 3000 paid, the refund
    // is 3000, not 3500.
    request.limitCents = qMax<qint64>(0, limitCents);
    request.paidCents = paidCents;
    const qint64 above = qMax<qint64>(0, paidCents - request.limitCents);
    request.refundCents = above;
    // Leaves with the refund set, the exemption at None and the prepayment at 0.
    if (request.timing == Timing::Past) {
        return request;
    }
    // Has to come before the comparison below, where 0 paid against a limit of 0 would pass as
    // RestOfYear.
    if (request.limitCents == 0) {
        // Paying exactly the limit is enough: 10000 of 10000 gives RestOfYear with a refund of 0.
        request.exemption = Exemption::AtOnce;
    } else if (paidCents >= request.limitCents) {
        request.exemption = Exemption::RestOfYear;
    } else {
        request.exemption = Exemption::InAdvance;
        // A limit of 20000 with 15050 paid leaves 4950. A negative sum paid counts as 0 and cannot
        // push the prepayment above the limit.
        request.prepaymentCents = request.limitCents - qMax<qint64>(0, paidCents);
    }
    return request;
}

QString ExemptionRequest::summary(QChar separator) const {
    const auto money = [separator](qint64 cents) { return MoneyText::ofCents(cents, separator); };
    // Built up front for several cases, but put into a sentence only where there is a refund.
    const QString refund = QStringLiteral("die Erstattung von %1").arg(money(refundCents));
    switch (exemption) {
    case Exemption::None:
        if (isEmpty()) {
            return QStringLiteral("Für %1 ist nichts zu beantragen: Die Zuzahlungen liegen nicht "
                                  "über der Belastungsgrenze.")
                .arg(year);
        }
        return QStringLiteral("Beantragt wird %1, die %2 über der Belastungsgrenze gezahlt "
                              "wurden.")
            .arg(refund)
            .arg(year);
    case Exemption::RestOfYear: {
        // The limit of a coming year can be reached as well; its exemption then covers the whole
        // year, not a rest.
        const QString exempted =
            timing == Timing::Current
                ? QStringLiteral("die Befreiung für den Rest des Jahres %1").arg(year)
                : QStringLiteral("die Befreiung für das Jahr %1").arg(year);
        return refundCents > 0 ? QStringLiteral("Beantragt wird %1 und %2.").arg(exempted, refund)
                               : QStringLiteral("Beantragt wird %1.").arg(exempted);
    }
    case Exemption::InAdvance:
        if (prepaysTheRest()) {
            return QStringLiteral("Beantragt wird die Befreiung für %1 im Voraus gegen "
                                  "Vorauszahlung des Rests von %2 (Belastungsgrenze %3 abzüglich "
                                  "%4 laut Belegen).")
                .arg(QString::number(year), money(prepaymentCents), money(limitCents),
                     money(paidCents));
        }
        return QStringLiteral("Beantragt wird die Befreiung für %1 im Voraus gegen Vorauszahlung "
                              "der Belastungsgrenze von %2.")
            .arg(QString::number(year), money(prepaymentCents));
    case Exemption::AtOnce:
        // The last placeholder takes the refund with its "und", or an empty string, so the
        // sentence closes properly either way.
        return QStringLiteral("Die Belastungsgrenze beträgt %1. Beantragt wird die sofortige "
                              "Befreiung für %2%3.")
            .arg(money(0), QString::number(year),
                 refundCents > 0 ? QStringLiteral(" und ") + refund : QString());
    }
    return {};
}
