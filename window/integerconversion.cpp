/*
 * Parses font-size text into an int by hand: leading spaces, a sign, a hexadecimal prefix, then
 * digits checked one at a time against the base, with the range checked after every digit.
 */
#include "integerconversion.h"

#include <limits>

namespace jsic {

namespace {

int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    // The base doubles as the not-a-digit mark: any value not below the base becomes -1. Example:
    // 'a' in base 10 gives 10, which fails 10 < 10, so -1; in base 16 it gives 10.
    int value = base; // not a digit
    if (u >= u'0' && u <= u'9')
        value = u - u'0';
    else if (u >= u'a' && u <= u'f')
        value = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        value = u - u'A' + 10;
    return value < base ? value : -1;
}

} // namespace

std::optional<int> toInteger(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    const QStringView rest = text.sliced(i);
    // "$", "x" or "X" is one character, "0x" two. "0X10" matches neither, so it is parsed as
    // decimal and fails at 'X'.
    if (rest.startsWith(u'$') || rest.startsWith(u'x') || rest.startsWith(u'X')) {
        base = 16;
        i += 1;
    } else if (rest.startsWith(u"0x")) {
        base = 16;
        i += 2;
    }
    // Empty text, spaces only, a lone sign or a prefix with no digits after it all end here.
    if (i == text.size())
        return std::nullopt;

    long long value = 0;
    // A negative number may reach one more than INT_MAX. Example: "-2147483648" reaches
    // 2147483648, equal to the limit, and negates to INT_MIN; "2147483648" exceeds its limit and
    // fails.
    const long long limit = static_cast<long long>(std::numeric_limits<int>::max()) + (negative ? 1 : 0);
    for (; i < text.size(); ++i) {
        const int digit = digitValue(text[i], base);
        if (digit < 0)
            return std::nullopt;
        value = value * base + digit;
        // Checking after each digit keeps the value below limit × 16 + 16, far within long long.
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<int>(negative ? -value : value);
}

} // namespace jsic
