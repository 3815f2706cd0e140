/*
 * Reads a decimal count from an environment variable, or a fallback when it is unset or empty.
 */
#include "tests/support/environment.h"

#include <cstdlib>

uint64_t EnvironmentNumber(const char* name, uint64_t otherwise)
{
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 10) : otherwise;
}
