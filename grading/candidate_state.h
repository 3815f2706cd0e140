// The candidate state of the grid being solved, one per thread, and the operations that
// change it: loading givens, placing digits and removing candidates.
#pragma once

#include "grading/grid_geometry.h"

// The working state of the grid being solved. Each thread has its own, so that a tool may
// rate puzzles on several threads; the game uses one thread only.
struct CandidateGrid {
    uint8_t placed[81];          // 0 for an empty cell, else the digit placed in it
    CandidateMask candidates[81];  // digits still possible; 0 once a digit is placed
    // The same candidates seen from the units: bit j of digitPositions[u][d] is set when
    // the cell at position j of unit u holds d among its candidates. Kept in step by
    // LoadGrid, PlaceDigit, RemoveCandidates and SetCandidates, so that the techniques
    // read a digit's places in a unit at once instead of scanning nine cells. Rows are
    // sixteen wide for vector scans; entries 0 and 10..15 stay 0.
    alignas(16) uint16_t digitPositions[27][16];
    uint16_t placedDigits[27];  // bit d set when d is placed in the unit
    int placedCount;            // cells with a digit placed
};

extern thread_local CandidateGrid candidateGrid;

// Resets the candidate grid and places the givens (81 bytes, 0 = empty) in ascending cell
// order. Returns 1, or 0 at the first given that an earlier given has ruled out of its
// cell; the givens before it stay placed.
int LoadGrid(const uint8_t grid[81]);

// Loads again a grid whose loaded state was saved: a copy of candidateGrid made after a
// LoadGrid that returned 1, with perhaps more givens placed since by PlaceDigit but
// nothing removed by a technique. The state is the one LoadGrid gives for those givens; ReloadGridWithout gives
// the one for them less the given at `cell` (a cell that is empty or outside 0..80 is
// left as it is). Searches that rate many puzzles one given apart load one and derive the
// others, rather than read all 81 cells each time. Both count as loads: candidates only
// shrink from one load to the next.
void ReloadGrid(const CandidateGrid& saved);
void ReloadGridWithout(const CandidateGrid& saved, CellIndex cell);

// Puts digit 1..9 in the cell and removes it from the cell's peers. It does not check that
// the digit was a candidate; a cell outside 0..80 or a digit outside 1..9 changes nothing.
// With a step's record, the placement is added to its effects.
void PlaceDigit(CellIndex cell, int digit, struct StepRecord* record = nullptr);

// Clears `bits` from the cell's candidates. Returns 1 when any of them was a candidate.
// A cell outside 0..80, or bits outside 1..9, are refused: 0, and nothing changes. With a
// step's record, each candidate removed is added to its effects, digits in ascending order.
int RemoveCandidates(CellIndex cell, CandidateMask bits, struct StepRecord* record = nullptr);

// Sets a cell's candidates outright, for building hand-made grids (tests); keeps
// digitPositions in step. The engine's own operations never need it.
void SetCandidates(CellIndex cell, CandidateMask mask);
