#pragma once
// A property that does not hold is a finding: libFuzzer keeps the input that
// broke it (the abort ends the run like a crash).

#include <cstdio>
#include <cstdlib>

#define QM_FUZZ_CHECK(cond)                                                                        \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #cond);       \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)
