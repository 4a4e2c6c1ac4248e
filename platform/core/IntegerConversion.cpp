/*
 * Turns the text of a number into a qint32. tryToInt32 strips blanks, chooses between hexadecimal
 * and decimal by the prefix, and gives parseDigits the largest magnitude that choice allows;
 * toInt32 adds the exception for callers that need a value.
 */
#include "platform/core/IntegerConversion.h"

#include "platform/core/AppError.h"

namespace {

int digitValue(QChar character, int base) {
    const char16_t c = character.unicode();
    int value = -1;
    if (c >= u'0' && c <= u'9') {
        value = c - u'0';
    } else if (c >= u'a' && c <= u'f') {
        value = c - u'a' + 10;
    } else if (c >= u'A' && c <= u'F') {
        value = c - u'A' + 10;
    }
    // Also refuses digits beyond the base: 'a' is 10 and fails in base 10.
    return value < base ? value : -1;
}

// One or more digits up to the end of the text; nullopt once the value exceeds limit.
std::optional<quint64> parseDigits(QStringView digits, int base, quint64 limit) {
    if (digits.isEmpty()) {
        return std::nullopt;
    }
    quint64 value = 0;
    for (const QChar character : digits) {
        const int digit = digitValue(character, base);
        if (digit < 0) {
            return std::nullopt;
        }
        // The value is at most limit, below 2^32, before this step, so the product fits 64 bits
        // and the check comes in time.
        value = value * base + digit;
        if (value > limit) {
            return std::nullopt;
        }
    }
    return value;
}

qsizetype hexPrefixLength(QStringView text) {
    if (text.startsWith(u'$') || text.startsWith(u'x') || text.startsWith(u'X')) {
        return 1;
    }
    if (text.startsWith(u"0x") || text.startsWith(u"0X")) {
        return 2;
    }
    return 0;
}

} // namespace

namespace IntegerConversion {

std::optional<qint32> tryToInt32(QStringView text) {
    qsizetype start = 0;
    while (start < text.size() && text[start] == u' ') {
        ++start;
    }
    text = text.mid(start);

    if (const qsizetype prefix = hexPrefixLength(text)) {
        const auto value = parseDigits(text.mid(prefix), 16, 0xFFFFFFFFu);
        if (!value) {
            return std::nullopt;
        }
        // Hexadecimal text gives the bit pattern: "$FFFFFFFF" becomes -1.
        return static_cast<qint32>(static_cast<quint32>(*value));
    }

    const bool negative = text.startsWith(u'-');
    if (negative || text.startsWith(u'+')) {
        text = text.mid(1);
    }
    // The negative side reaches one further: "-2147483648" is taken, "2147483648" is not. Negating
    // in 64 bits keeps that case from overflowing.
    const quint64 limit = negative ? 2147483648u : 2147483647u;
    const auto value = parseDigits(text, 10, limit);
    if (!value) {
        return std::nullopt;
    }
    const qint64 signedValue = negative ? -qint64(*value) : qint64(*value);
    return static_cast<qint32>(signedValue);
}

qint32 toInt32(const QString& text) {
    if (const auto value = tryToInt32(text)) {
        return *value;
    }
    throw AppError::conversion(
        QStringLiteral("'%1' ist kein gültiger Integerwert").arg(AppError::quoted(text)));
}

} // namespace IntegerConversion
