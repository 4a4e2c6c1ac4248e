/*
 * Reads a date by fixed positions in the trimmed text. Both public functions rest on the same
 * check, so a text has a year exactly where it has a date.
 */
#include "exemption/ReceiptDate.h"

namespace {

// ASCII digits only: the text is the user's, and other scripts' digits are no date of this form.
std::optional<int> digits(QStringView text) {
    // Callers pass two or four characters, so the value stays at 9999 or below and cannot
    // overflow.
    int value = 0;
    for (const QChar character : text) {
        if (character < u'0' || character > u'9') {
            return std::nullopt;
        }
        value = value * 10 + (character.unicode() - u'0');
    }
    return value;
}

struct DayMonthYear {
    int day;
    int month;
    int year;
};

std::optional<DayMonthYear> realDayOf(QStringView text) {
    text = text.trimmed();
    const bool shortYear = text.size() == 8;
    // The length is tested first, which keeps the fixed positions here and the slices below inside
    // the text.
    if ((!shortYear && text.size() != 10) || text.at(2) != u'.' || text.at(5) != u'.') {
        return std::nullopt;
    }
    const std::optional<int> day = digits(text.sliced(0, 2));
    const std::optional<int> month = digits(text.sliced(3, 2));
    const std::optional<int> year = digits(text.sliced(6));
    if (!day || !month || !year) {
        return std::nullopt;
    }
    // "05.03.24" gives day 5, month 3 and year 2024, while "05.03.0024" keeps the year 24.
    const DayMonthYear date{*day, *month, shortYear ? 2000 + *year : *year};
    // Refuses days the calendar lacks, such as 29.02.2023.
    if (!QDate::isValid(date.year, date.month, date.day)) {
        return std::nullopt;
    }
    return date;
}

} // namespace

namespace ReceiptDate {

std::optional<QDate> recognise(QStringView text) {
    const std::optional<DayMonthYear> date = realDayOf(text);
    if (!date) {
        return std::nullopt;
    }
    return QDate(date->year, date->month, date->day);
}

std::optional<int> yearOf(QStringView text) {
    const std::optional<DayMonthYear> date = realDayOf(text);
    if (!date) {
        return std::nullopt;
    }
    return date->year;
}

} // namespace ReceiptDate
