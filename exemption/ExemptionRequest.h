#pragma once

#include <QChar>
#include <QString>
#include <QtGlobal>

// What the application asks the health insurer for. It follows from the year applied for against
// the current one and from what was paid toward that year's burden limit: a year that is over
// leaves only the refund of what was paid above the limit; the current or the coming year, the
// exemption as well, once the limit is reached for the rest of that year, before that in advance
// against paying what is left of the limit.
struct ExemptionRequest {
    enum class Timing { Past, Current, Coming };

    enum class Exemption {
        // A year that is over: there is nothing left to exempt.
        None,
        // The limit is reached: for the rest of the year.
        RestOfYear,
        // The limit is not reached yet: in advance, against paying the rest of it.
        InAdvance,
        // The limit is 0: at once, with nothing to pay.
        AtOnce,
    };

    int year = 0;
    Timing timing = Timing::Current;
    Exemption exemption = Exemption::None;
    qint64 limitCents = 0;
    // The year's receipts, which go with the application.
    qint64 paidCents = 0;
    // What was paid above the limit; 0 where no refund is asked for.
    qint64 refundCents = 0;
    // The limit less what was paid, the whole limit where nothing was; 0 but in advance.
    qint64 prepaymentCents = 0;

    // The request for the year, `currentYear` being the clock's. A limit below 0 counts as 0.
    static ExemptionRequest of(int year, int currentYear, qint64 limitCents, qint64 paidCents);

    // Nothing to ask for: a year that is over whose limit was not exceeded.
    bool isEmpty() const { return exemption == Exemption::None && refundCents == 0; }
    // The prepayment takes into account the receipts enclosed.
    bool prepaysTheRest() const { return paidCents > 0; }

    // The request in a sentence, as the dialog shows it before printing.
    QString summary(QChar separator) const;
};
