// The font-size integer rule against a reference written from its statement: leading blanks, an
// optional sign "+" or "-", then decimal digits, or hexadecimal digits after "$", "x", "X" or
// "0x"; the value must fit a 32-bit signed integer; anything else (the empty text, trailing
// blanks, a decimal point, other characters) is not an integer.
//
// Input: the bytes as Latin-1 characters, except 0xFF, which stands for a full-width digit.

#include "check.h"
#include "integerconversion.h"

#include <QString>

#include <cstdint>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

std::optional<int> reference(const QString &text)
{
    QString rest = text;
    while (rest.startsWith(u' '))
        rest.remove(0, 1);
    bool negative = false;
    if (rest.startsWith(u'+') || rest.startsWith(u'-')) {
        negative = rest.startsWith(u'-');
        rest.remove(0, 1);
    }
    QString digits = u"0123456789"_s;
    for (const QString &prefix : {u"$"_s, u"x"_s, u"X"_s, u"0x"_s}) {
        if (rest.startsWith(prefix) && rest.size() > prefix.size()) {
            rest.remove(0, prefix.size());
            digits = u"0123456789abcdefABCDEF"_s;
            break;
        }
        if (rest == prefix && prefix != u"0x"_s) // a prefix alone
            return std::nullopt;
    }
    if (rest.isEmpty())
        return std::nullopt;
    // Leading zeros do not count towards the size; more than ten significant digits never fit.
    const int base = digits.size() == 10 ? 10 : 16;
    qint64 magnitude = 0;
    for (QChar c : rest) {
        const qsizetype digit = digits.indexOf(c);
        if (digit < 0)
            return std::nullopt;
        magnitude = magnitude * base + (digit >= 16 ? digit - 6 : digit);
        if (magnitude > (qint64(1) << 31))
            return std::nullopt;
    }
    if (magnitude == (qint64(1) << 31) && !negative)
        return std::nullopt;
    return static_cast<int>(negative ? -magnitude : magnitude);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString text;
    for (size_t i = 0; i < size; ++i)
        text.append(data[i] == 0xFF ? QChar(u'１') : QChar(static_cast<char16_t>(data[i])));
    FUZZ_CHECK(jsic::toInteger(text) == reference(text));
    return 0;
}
