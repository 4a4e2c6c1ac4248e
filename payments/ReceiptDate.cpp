/*
 * Reads a date typed as free text into one sortable number by fixed positions: length and dots are
 * checked first, then the digit groups between them, then the calendar.
 */
#include "payments/ReceiptDate.h"

#include <QDate>

namespace {

// ASCII digits only: the text is the user's, and other scripts' digits are no date of this form.
std::optional<int> digits(QStringView text) {
    int value = 0;
    for (const QChar character : text) {
        if (character < u'0' || character > u'9') {
            return std::nullopt;
        }
        value = value * 10 + (character.unicode() - u'0');
    }
    return value;
}

} // namespace

namespace ReceiptDate {

std::optional<qint32> dayOf(QStringView text) {
    text = text.trimmed();
    const bool shortYear = text.size() == 8;
    // The size test comes first, since at() needs both positions to exist.
    if ((!shortYear && text.size() != 10) || text.at(2) != u'.' || text.at(5) != u'.') {
        return std::nullopt;
    }
    const std::optional<int> day = digits(text.sliced(0, 2));
    const std::optional<int> month = digits(text.sliced(3, 2));
    std::optional<int> year = digits(text.sliced(6));
    if (!day || !month || !year) {
        return std::nullopt;
    }
    if (shortYear) {
        *year += 2000;
    }
    if (!QDate::isValid(*year, *month, *day)) {
        return std::nullopt;
    }
    // "14.03.24" gives 2024 * 10000 + 3 * 100 + 14 = 20240314.
    return *year * 10000 + *month * 100 + *day;
}

} // namespace ReceiptDate
