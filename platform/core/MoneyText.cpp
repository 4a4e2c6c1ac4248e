#include "platform/core/MoneyText.h"

namespace {

const QString Euro = QStringLiteral(" €");

// The magnitude's digits, grouped by three from the right where asked.
QString digitsOf(quint64 magnitude, QChar groupSeparator, MoneyText::Grouping grouping) {
    QString digits = QString::number(magnitude);
    if (grouping == MoneyText::Grouping::Thousands) {
        for (qsizetype at = digits.size() - 3; at > 0; at -= 3) {
            digits.insert(at, groupSeparator);
        }
    }
    return digits;
}

quint64 magnitudeOf(qint64 value) {
    return value < 0 ? 0 - quint64(value) : quint64(value);
}

QChar groupSeparatorFor(QChar separator) {
    return separator == u'.' ? u',' : u'.';
}

} // namespace

namespace MoneyText {

QString ofCents(qint64 cents, QChar separator, Grouping grouping) {
    const quint64 magnitude = magnitudeOf(cents);
    QString text = digitsOf(magnitude / 100, groupSeparatorFor(separator), grouping) + separator +
                   QString::number(magnitude % 100).rightJustified(2, u'0') + Euro;
    return cents < 0 ? u'-' + text : text;
}

QString ofEuros(qint64 euros, QChar separator, Grouping grouping) {
    const QString text =
        digitsOf(magnitudeOf(euros), groupSeparatorFor(separator), grouping) + Euro;
    return euros < 0 ? u'-' + text : text;
}

} // namespace MoneyText
