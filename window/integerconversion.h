#pragma once

#include <QStringView>

#include <optional>

namespace jsic {

// The text-to-integer rule of the font-size box: optional leading spaces, an optional sign,
// then decimal digits, or hexadecimal digits after "$", "x", "X" or "0x" ("$1A", "-0x10").
// Anything else is not an integer: the empty text, trailing spaces, a decimal point, full-width
// digits, a value outside the 32-bit range.
std::optional<int> toInteger(QStringView text);

} // namespace jsic
