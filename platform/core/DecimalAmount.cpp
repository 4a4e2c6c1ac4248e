#include "platform/core/DecimalAmount.h"

#include "platform/core/AppError.h"
#include "platform/core/DecimalSeparator.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

bool isDigit(QChar character) {
    return character >= u'0' && character <= u'9';
}

// The text split into its parts by the reading grammar.
struct NumberParts {
    bool negative = false;
    std::string integerDigits;
    std::string fractionDigits;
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
        bool separatorSeen = false;
        while (m_position < m_text.size()) {
            const QChar character = m_text[m_position];
            if (isDigit(character)) {
                (separatorSeen ? parts.fractionDigits : parts.integerDigits)
                    .push_back(char(character.unicode()));
            } else if (character == m_separator && !separatorSeen) {
                separatorSeen = true;
            } else {
                break;
            }
            ++m_position;
        }
        if (!separatorSeen && parts.integerDigits.empty()) {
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

// The power of ten of the leading digit plus one; only compared against 0.
long magnitudeOf(const NumberParts& parts) {
    const long exponent = parts.exponentNegative ? -parts.exponent : parts.exponent;
    const auto firstNonZero = parts.integerDigits.find_first_not_of('0');
    if (firstNonZero != std::string::npos) {
        return long(parts.integerDigits.size() - firstNonZero) + exponent;
    }
    const auto leading = parts.fractionDigits.find_first_not_of('0');
    return -long(leading == std::string::npos ? 0 : leading) + exponent;
}

std::optional<double> valueOf(const NumberParts& parts) {
    std::string text = parts.negative ? "-" : "";
    text += parts.integerDigits.empty() ? "0" : parts.integerDigits;
    text += '.';
    text += parts.fractionDigits;
    text += "0e";
    text += parts.exponentNegative ? "-" : "";
    text += std::to_string(parts.exponent);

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

} // namespace

namespace DecimalAmount {

std::optional<double> tryParse(QStringView text, QChar separator) {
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
    throw AppError::conversion(QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(text));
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

} // namespace DecimalAmount
