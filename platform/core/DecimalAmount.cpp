#include "platform/core/DecimalAmount.h"

#include "platform/core/AppError.h"
#include "platform/core/DecimalSeparator.h"

#include <QVarLengthArray>

#include <charconv>
#include <cmath>
#include <string>

namespace {

bool isDigit(QChar character) {
    return character >= u'0' && character <= u'9';
}

// The text split into its parts by the reading grammar; the digits are views of the text, so
// reading a fee allocates nothing.
struct NumberParts {
    bool negative = false;
    QStringView integerDigits;
    QStringView fractionDigits;
    bool exponentNegative = false;
    int exponent = 0;
};

class NumberScanner {
public:
    NumberScanner(QStringView text, QChar separator)
        : m_text(text)
        , m_separator(separator) {}

    std::optional<NumberParts> scan() {
        NumberParts parts;
        skipBlanks();
        if (accept(u'-')) {
            parts.negative = true;
        } else {
            accept(u'+');
        }
        const qsizetype start = m_position;
        qsizetype separatorAt = -1;
        while (m_position < m_text.size()) {
            const QChar character = m_text[m_position];
            if (character == m_separator && separatorAt < 0) {
                separatorAt = m_position;
            } else if (!isDigit(character)) {
                break;
            }
            ++m_position;
        }
        const qsizetype integerEnd = separatorAt < 0 ? m_position : separatorAt;
        parts.integerDigits = m_text.sliced(start, integerEnd - start);
        if (separatorAt >= 0) {
            parts.fractionDigits = m_text.sliced(separatorAt + 1, m_position - separatorAt - 1);
        }
        if (separatorAt < 0 && parts.integerDigits.isEmpty()) {
            return std::nullopt;
        }
        if ((accept(u'e') || accept(u'E')) && !scanExponent(parts)) {
            return std::nullopt;
        }
        skipBlanks();
        if (m_position != m_text.size()) {
            return std::nullopt;
        }
        return parts;
    }

private:
    bool accept(char16_t expected) {
        if (m_position < m_text.size() && m_text[m_position] == expected) {
            ++m_position;
            return true;
        }
        return false;
    }

    void skipBlanks() {
        while (accept(u' ')) {
        }
    }

    bool scanExponent(NumberParts& parts) {
        if (accept(u'-')) {
            parts.exponentNegative = true;
        } else {
            accept(u'+');
        }
        const qsizetype start = m_position;
        // Saturates far beyond the range of a double, so a long exponent cannot overflow.
        constexpr int Saturation = 100000;
        while (m_position < m_text.size() && isDigit(m_text[m_position])) {
            parts.exponent =
                qMin(Saturation, parts.exponent * 10 + (m_text[m_position].unicode() - u'0'));
            ++m_position;
        }
        return m_position > start;
    }

    QStringView m_text;
    QChar m_separator;
    qsizetype m_position = 0;
};

// Where the first digit other than 0 stands, or -1.
qsizetype firstNonZero(QStringView digits) {
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (digits[i] != u'0') {
            return i;
        }
    }
    return -1;
}

// The power of ten of the leading digit plus one; only compared against 0.
long magnitudeOf(const NumberParts& parts) {
    const long exponent = parts.exponentNegative ? -parts.exponent : parts.exponent;
    if (const qsizetype first = firstNonZero(parts.integerDigits); first >= 0) {
        return long(parts.integerDigits.size() - first) + exponent;
    }
    const qsizetype leading = firstNonZero(parts.fractionDigits);
    return -long(leading < 0 ? 0 : leading) + exponent;
}

constexpr double PowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A fee of up to 15 digits and a power of ten up to 22 are both exact doubles, so one
// multiplication or division rounds their exact product once, to the value the conversion of
// the whole text gives.
std::optional<double> fromFewDigits(const NumberParts& parts) {
    constexpr int MaxPower = int(std::size(PowersOfTen)) - 1;
    if (parts.integerDigits.size() + parts.fractionDigits.size() > 15) {
        return std::nullopt;
    }
    const int power = (parts.exponentNegative ? -parts.exponent : parts.exponent) -
                      int(parts.fractionDigits.size());
    if (power < -MaxPower || power > MaxPower) {
        return std::nullopt;
    }
    qint64 digits = 0;
    for (const QStringView run : {parts.integerDigits, parts.fractionDigits}) {
        for (const QChar digit : run) {
            digits = digits * 10 + (digit.unicode() - u'0');
        }
    }
    const double value =
        power >= 0 ? double(digits) * PowersOfTen[power] : double(digits) / PowersOfTen[-power];
    return parts.negative ? -value : value;
}

// The parts as the text "-123.4560e-7", converted exactly; on the stack unless the digits are
// many.
std::optional<double> valueOf(const NumberParts& parts) {
    if (const auto value = fromFewDigits(parts)) {
        return value;
    }
    QVarLengthArray<char, 64> text;
    const auto appendDigits = [&text](QStringView digits) {
        for (const QChar digit : digits) {
            text.append(char(digit.unicode()));
        }
    };
    if (parts.negative) {
        text.append('-');
    }
    if (parts.integerDigits.isEmpty()) {
        text.append('0');
    }
    appendDigits(parts.integerDigits);
    text.append('.');
    appendDigits(parts.fractionDigits);
    text.append("0e", 2);
    if (parts.exponentNegative) {
        text.append('-');
    }
    char exponent[16];
    const auto written = std::to_chars(exponent, exponent + sizeof exponent, parts.exponent);
    text.append(exponent, written.ptr - exponent);

    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range && magnitudeOf(parts) <= 0) {
        return parts.negative ? -0.0 : 0.0;
    }
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Adds one to a string of decimal digits.
void increment(std::string& digits) {
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
        if (*digit != '9') {
            ++*digit;
            return;
        }
        *digit = '0';
    }
    digits.insert(digits.begin(), '1');
}

// The magnitude of the value in hundredths, as decimal digits, rounded half away from zero on
// its 15 significant digits.
std::string hundredthsOf(double magnitude) {
    constexpr int Significant = 15;
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                      std::chars_format::scientific, Significant - 1);
    const std::string scientific(buffer, result.ptr);
    const std::string digits = scientific.substr(0, 1) + scientific.substr(2, Significant - 1);
    const int exponent = std::stoi(scientific.substr(scientific.find('e') + 1));

    // Digits down to the hundredths' place.
    const int kept = exponent + 3;
    if (kept < 0) {
        return "0";
    }
    if (kept >= Significant) {
        return digits + std::string(std::size_t(kept - Significant), '0');
    }
    std::string hundredths = digits.substr(0, std::size_t(kept));
    if (digits[std::size_t(kept)] >= '5') {
        increment(hundredths);
    }
    return hundredths.empty() ? "0" : hundredths;
}

// The fee as the ledger's cells hold it, digits with one separator among them, up to 15 digits:
// read in one pass, for the total of a long ledger reads every fee. Anything else is left to the
// scanner.
struct PlainFee {
    qint64 digits = 0;
    int decimals = 0;
};

std::optional<PlainFee> plainFeeOf(QStringView text, QChar separator) {
    PlainFee fee;
    int count = 0;
    int decimals = -1;
    for (const QChar character : text) {
        if (isDigit(character) && count < 15) {
            fee.digits = fee.digits * 10 + (character.unicode() - u'0');
            ++count;
            decimals += decimals >= 0;
        } else if (character == separator && decimals < 0) {
            decimals = 0;
        } else {
            return std::nullopt;
        }
    }
    if (count == 0) {
        return std::nullopt;
    }
    fee.decimals = qMax(0, decimals);
    return fee;
}

double plainValueOf(const PlainFee& fee) {
    return fee.decimals > 0 ? double(fee.digits) / PowersOfTen[fee.decimals] : double(fee.digits);
}

// A decimal of at most 15 digits comes back whole from its double's 15 significant digits, which
// format() rounds: so its cents are its own digits rounded half up at the third decimal.
qint64 centsOf(const PlainFee& fee) {
    if (fee.decimals <= 2) {
        return fee.digits * qint64(PowersOfTen[2 - fee.decimals]);
    }
    const auto thousandths = fee.digits / qint64(PowersOfTen[fee.decimals - 3]);
    return thousandths / 10 + (thousandths % 10 >= 5 ? 1 : 0);
}

} // namespace

namespace DecimalAmount {

std::optional<double> tryParse(QStringView text, QChar separator) {
    if (const std::optional<PlainFee> fee = plainFeeOf(text, separator)) {
        return plainValueOf(*fee);
    }
    const auto parts = NumberScanner(text, separator).scan();
    return parts ? valueOf(*parts) : std::nullopt;
}

std::optional<double> tryParse(QStringView text) {
    return tryParse(text, DecimalSeparator::current());
}

double parse(const QString& text) {
    if (const auto value = tryParse(text)) {
        return *value;
    }
    throw AppError::conversion(
        QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(AppError::quoted(text)));
}

QString format(double value, QChar separator) {
    if (std::isnan(value)) {
        return QStringLiteral("NAN");
    }
    if (std::isinf(value)) {
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    }
    std::string hundredths = hundredthsOf(std::fabs(value));
    if (hundredths.size() < 3) {
        hundredths.insert(0, 3 - hundredths.size(), '0');
    }
    const bool zero = hundredths.find_first_not_of('0') == std::string::npos;
    const std::size_t integerLength = hundredths.size() - 2;
    const std::size_t firstDigit = qMin(hundredths.find_first_not_of('0'), integerLength - 1);

    QString text;
    text.reserve(qsizetype(hundredths.size()) + 2);
    if (value < 0 && !zero) {
        text += u'-';
    }
    text += QLatin1String(hundredths.data() + firstDigit, qsizetype(integerLength - firstDigit));
    text += separator;
    text += QLatin1String(hundredths.data() + integerLength, 2);
    return text;
}

QString format(double value) {
    return format(value, DecimalSeparator::current());
}

QString formatCents(qint64 cents, QChar separator) {
    const quint64 magnitude = cents < 0 ? 0 - quint64(cents) : quint64(cents);
    QString text = QString::number(magnitude / 100) + separator;
    text += QString::number(magnitude % 100).rightJustified(2, u'0');
    return cents < 0 ? u'-' + text : text;
}

qint64 toCents(double value) {
    const qint64 magnitude = std::stoll(hundredthsOf(std::fabs(value)));
    return value < 0 ? -magnitude : magnitude;
}

std::optional<Fee> tryParseFee(QStringView text, QChar separator) {
    if (const std::optional<PlainFee> fee = plainFeeOf(text, separator)) {
        return Fee{plainValueOf(*fee), centsOf(*fee)};
    }
    const std::optional<double> value = tryParse(text, separator);
    if (!value) {
        return std::nullopt;
    }
    return Fee{*value,
               std::fabs(*value) < 1e16 ? std::optional<qint64>(toCents(*value)) : std::nullopt};
}

} // namespace DecimalAmount
