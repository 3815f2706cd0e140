/*
 * Builds random complete grids by depth-first backtracking in cell order, trying each cell's
 * allowed digits in shuffled order. Per-thread masks record which digits the filler has put in
 * each row, column and box. ClearUsedDigitMasks has to come before a fill from cell 0, and
 * SeedGradingRandom fixes the digit order for the thread.
 */
#include "grading/random_grid.h"

#include <cstring>

thread_local UsedDigitMasks usedDigitMasks;

void ClearUsedDigitMasks() { std::memset(&usedDigitMasks, 0, sizeof usedDigitMasks); }

int FillRandomGrid(uint8_t grid[81], CellIndex cell)
{
    if (cell < 0 || cell > 81) return 0;  // no such cell to start from
    if (cell == 81) return 1;
    UsedDigitMasks& used = usedDigitMasks;
    const int r = gridGeometry.rowOf[cell];
    const int k = gridGeometry.columnOf[cell];
    const int b = gridGeometry.boxOf[cell];
    // These are the digits, bits 1 to 9, absent from all three houses. Zero means this cell is a
    // dead end, so the caller tries its next digit.
    const int free = ~(used.rowUsed[r] | used.columnUsed[k] | used.boxUsed[b]) & allDigitsMask;
    if (free == 0) return 0;

    int digits[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // This is a Fisher–Yates shuffle: UniformRandom(i) returns j in 0..i inclusive, so each order
    // of the nine digits is equally likely.
    for (int i = 8; i > 0; --i) {
        int j = static_cast<int>(UniformRandom(i));
        int t = digits[i];
        digits[i] = digits[j];
        digits[j] = t;
    }
    for (int d : digits) {
        const int16_t bit = static_cast<int16_t>(1 << d);
        if (!(free & bit)) continue;
        grid[cell] = static_cast<uint8_t>(d);
        used.rowUsed[r] |= bit;
        used.columnUsed[k] |= bit;
        used.boxUsed[b] |= bit;
        if (FillRandomGrid(grid, cell + 1)) return 1;
        // Undoing the bits on failure restores the rule that the masks hold only the digits of
        // cells before `cell`.
        used.rowUsed[r] &= static_cast<int16_t>(~bit);
        used.columnUsed[k] &= static_cast<int16_t>(~bit);
        used.boxUsed[b] &= static_cast<int16_t>(~bit);
    }
    grid[cell] = 0;
    return 0;
}

int FillNewRandomGrid(uint8_t grid[81])
{
    ClearUsedDigitMasks();
    return FillRandomGrid(grid, 0);
}

// splitmix64: small, fast and good enough for shuffling digits.
static thread_local uint64_t randomState = 0x9E3779B97F4A7C15ull;

void SeedGradingRandom(uint64_t seed) { randomState = seed; }

static uint64_t NextRandom()
{
    uint64_t z = (randomState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int64_t UniformRandom(int64_t n)
{
    if (n <= 0) return 0;
    // Rejection keeps every value of 0..n equally likely.
    const uint64_t range = static_cast<uint64_t>(n) + 1;
    // Limit is the largest multiple of range. For n = 8 the range is 9, and raw values at or above
    // the limit are drawn again.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % range;
    uint64_t r;
    do r = NextRandom(); while (r >= limit);
    return static_cast<int64_t>(r % range);
}
