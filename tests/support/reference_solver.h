// The tests' own reference for grids: a plain depth-first solution counter (the reference
// for the exact solver) and a check of a complete grid, both with their own rows, columns
// and boxes rather than the engine's tables.
#pragma once

#include <cstdint>

// Counts solutions up to `limit`; the first one found goes to `solution` when given.
int ReferenceCountSolutions(const uint8_t grid[81], int limit, uint8_t* solution = nullptr);

// True when the grid has a solution whose digit at `cell` (empty in the grid) is not `digit`.
bool ReferenceHasSolutionWithout(const uint8_t grid[81], int cell, int digit);

// True when every row, column and box of the grid holds the digits 1 to 9 once each.
bool IsValidCompleteGrid(const uint8_t grid[81]);
