#pragma once

#include <QStringView>

namespace jsic {

// The position of the first occurrence of `needle` in `haystack` at or after `from`, or -1.
// Exact code-unit comparison. A term of two or more characters is located by its first two
// characters together, 8 positions per step, which keeps a scan for a term that occurs nowhere
// at the speed of a plain memory search.
qsizetype findText(QStringView haystack, QStringView needle, qsizetype from = 0);

} // namespace jsic
