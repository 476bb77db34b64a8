/*
 * Finds a UTF-16 needle by exact comparison. Single characters go to Qt. Longer needles are
 * located by their first two units, with SSE2 testing eight starts per step where available and a
 * scalar loop taking the remainder; memcmp checks the rest.
 */
#include "findtext.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace jsic {

namespace {

bool restMatches(const char16_t *candidate, QStringView needle)
{
    // The caller has already matched units 0 and 1, so only size - 2 units of 2 bytes each are
    // compared.
    return std::memcmp(candidate + 2, needle.utf16() + 2, static_cast<size_t>(needle.size() - 2) * 2) == 0;
}

} // namespace

qsizetype findText(QStringView haystack, QStringView needle, qsizetype from)
{
    const qsizetype n = needle.size();
    // Also rejects a needle longer than the haystack, whose limit is then negative.
    if (n == 0 || from < 0 || from > haystack.size() - n)
        return -1;
    if (n == 1)
        return haystack.indexOf(needle.front(), from); // vectorised by Qt

    const char16_t *text = haystack.utf16();
    const char16_t first = needle.utf16()[0];
    const char16_t second = needle.utf16()[1];
    const qsizetype lastStart = haystack.size() - n;
    qsizetype i = from;
#if defined(__SSE2__)
    const __m128i firsts = _mm_set1_epi16(static_cast<short>(first));
    const __m128i seconds = _mm_set1_epi16(static_cast<short>(second));
    // Each step tests the 8 starts i..i+7, reading text[i .. i+8], which the needle's second
    // unit after the last start i+7 keeps inside the haystack.
    for (; i + 7 <= lastStart; i += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i + 1));
        unsigned mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(a, firsts), _mm_cmpeq_epi16(b, seconds))));
        while (mask) {
            // movemask gives two bits per 16-bit lane, so the lowest set bit halved is the lane.
            // For example, bit 6 means a start at i + 3.
            const qsizetype candidate = i + __builtin_ctz(mask) / 2;
            if (restMatches(text + candidate, needle))
                return candidate;
            mask &= mask - 1;
            mask &= mask - 1; // two mask bits per code unit
        }
    }
#endif
    for (; i <= lastStart; ++i) {
        if (text[i] == first && text[i + 1] == second && restMatches(text + i, needle))
            return i;
    }
    return -1;
}

} // namespace jsic
