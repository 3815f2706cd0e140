// Settings a test takes from its environment, for the long runs of `make soak`.
#pragma once

#include <cstdint>

// The number in the environment variable `name`, or `otherwise` when it is unset or empty.
uint64_t EnvironmentNumber(const char* name, uint64_t otherwise);
