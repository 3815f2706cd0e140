// Settings a test takes from its environment, for the long runs of `make soak`.
#pragma once

#include <cstdint>

// The number in the environment variable `name`, or `otherwise` when it is unset or empty.
uint64_t EnvironmentNumber(const char* name, uint64_t otherwise);

// How much of a long loop a test runs: all of it, or a tenth under the sanitizers, which
// run the code ten times slower (and are there for memory errors and undefined behaviour,
// which a sample finds as well). The full loop runs in the plain build. At least 1.
constexpr int SampledUnderSanitizers(int full)
{
#ifdef VAKIDO_SANITIZED_BUILD
    return full / 10 > 0 ? full / 10 : 1;
#else
    return full;
#endif
}
