#pragma once

#include <cstdio>
#include <cstdlib>

// A fuzz target's assertion: on a failure it names the check and aborts, which libFuzzer reports
// as a crash with the input that caused it (and which fails a replayed corpus).
#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);                         \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)
