// The planes held to the engine: both take every step from the same grid, and the first
// difference between them is said. For the tests and the fuzz target, which compare them
// on many grids.
#pragma once

#include <cstdint>
#include <string>

#include "planes/plane_grid.h"

namespace planes {

struct Comparison {
    int steps = 0;           // the steps compared
    std::string difference;  // the first difference, in words; empty when there is none
};

// Loads `givens` into the engine and the planes and compares the loads and every step up to
// maxLevel, until the ladder stops or they differ.
Comparison CompareWithEngine(const uint8_t givens[81], int maxLevel);

// The same from a grid the planes hold already (derived from another, as the digging
// derives its tries), beside the engine's load of `givens`, which must be the same grid: its
// candidates are compared first.
Comparison CompareWithEngine(const PlaneGrid& planes, const uint8_t givens[81], int maxLevel);

}  // namespace planes
