#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace jsic {

// Decodes CP932, the Shift_JIS that Japanese Windows and its spreadsheets write: JIS X 0208 with
// the NEC and IBM extensions (① is 87 40, 髙 is FB FC), 5C as a backslash, 81 60 as "～" (U+FF5E)
// and A1-DF as half-width katakana. Bytes that are not CP932 give nullopt: a lead byte followed by
// a byte that cannot end a character ("81 20"), a lead byte cut off at the end, a pair with no
// character (85 40). An empty input is the empty text.
//
// The conversion is the system's (see cp932.cpp), so the two builds agree on every assigned
// character. They differ on the single bytes that CP932 leaves unassigned (80, A0, FD-FF): glibc
// refuses them all, Windows reads some (80 as U+0080). On Windows, more than 2 GB give nullopt.
std::optional<QString> decodeCp932(QByteArrayView bytes);

} // namespace jsic
