// Fuzz target over the planes: any 82 bytes are a grid (a byte a cell, its value modulo 12,
// so that digits beyond 9 come too) and a level cap; the planes take every step the engine
// takes, the same technique with the same effects, and the same load or conflict.
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "grading/grid_geometry.h"
#include "planes/differential.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool geometry = (BuildGridGeometry(), true);
    (void)geometry;
    if (size < 82) return 0;
    uint8_t grid[81];
    for (int x = 0; x < 81; ++x) grid[x] = static_cast<uint8_t>(data[x] % 12 > 9 ? data[x] % 12 : data[x] % 10);
    const int maxLevel = 1 + data[81] % 4;
    Require(planes::CompareWithEngine(grid, maxLevel).difference.empty());
    return 0;
}
