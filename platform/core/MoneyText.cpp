#include "platform/core/MoneyText.h"

#include "platform/core/DecimalAmount.h"

namespace {

const QString Euro = QStringLiteral(" €");

bool isDigit(QChar character) {
    return character >= u'0' && character <= u'9';
}

QChar groupSeparatorFor(QChar separator) {
    return separator == u'.' ? u',' : u'.';
}

// The digits before the decimal separator, or of the whole number, grouped by three from the
// right where asked; a sign or a text that is no number ("INF") stays as it is.
QString grouped(QString number, QChar separator, MoneyText::Grouping grouping) {
    if (grouping == MoneyText::Grouping::Thousands) {
        const qsizetype first = !number.isEmpty() && isDigit(number.front()) ? 0 : 1;
        qsizetype end = number.indexOf(separator);
        end = end < 0 ? number.size() : end;
        for (qsizetype at = end - 3; at > first && isDigit(number.at(at - 1)); at -= 3) {
            number.insert(at, groupSeparatorFor(separator));
        }
    }
    return number + Euro;
}

} // namespace

namespace MoneyText {

QString ofCents(qint64 cents, QChar separator, Grouping grouping) {
    return grouped(DecimalAmount::formatCents(cents, separator), separator, grouping);
}

QString ofEuros(qint64 euros, QChar separator, Grouping grouping) {
    return grouped(QString::number(euros), separator, grouping);
}

QString ofAmount(double amount, QChar separator, Grouping grouping) {
    return grouped(DecimalAmount::format(amount, separator), separator, grouping);
}

} // namespace MoneyText
