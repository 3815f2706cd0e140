// Random complete grids: the filler that the puzzle maker starts from, and the engine's
// random source.
#pragma once

#include "grading/grid_geometry.h"

// State of FillRandomGrid only: bit d set when the filler has put digit d into that house.
struct UsedDigitMasks {
    int16_t rowUsed[9];
    int16_t columnUsed[9];
    int16_t boxUsed[9];
};

extern thread_local UsedDigitMasks usedDigitMasks;

// Completes grid from `cell` onwards with random digits by backtracking over the
// used-digit masks, which must hold exactly the digits of cells 0..cell-1. Returns 1 when
// a completion was written, 0 when none exists or `cell` lies outside 0..81.
int FillRandomGrid(uint8_t grid[81], CellIndex cell);

// Clears the used-digit masks, as a caller must before each fill from cell 0.
void ClearUsedDigitMasks();

// A new random complete grid: clears the masks and fills from cell 0. Returns 1.
int FillNewRandomGrid(uint8_t grid[81]);

// The engine's random source for FillRandomGrid: one generator per thread, so that a fill
// depends only on its own seed. UniformRandom(n) is uniform over 0..n inclusive.
void SeedGradingRandom(uint64_t seed);
int64_t UniformRandom(int64_t n);
