// The technique ladder, and a rater that drives it over a whole puzzle.
#pragma once

#include <cstdint>
#include <vector>

#include "grading/grid_geometry.h"
#include "grading/technique_codes.h"

// Takes one step on candidateGrid with the first technique, in code order, that makes
// progress, trying only the techniques of level bands up to maxLevel (below 1 counts as 1,
// above 4 as 4). Returns its code, or 0 when none applies; a 0 leaves the grid unchanged.
// With a record, the step also describes its pattern and effects there.
TechniqueCode TechniqueStep(int maxLevel, struct StepRecord* record = nullptr);

// Where a grid with no solution first shows it: a cell with no candidate left, or a digit
// with no place left in a unit where it is not placed yet.
struct Contradiction {
    bool found = false;
    int afterStep = 0;  // the steps taken when it first showed; 0: as loaded
    CellIndex cell = -1;  // the cell with no candidate, or -1
    Unit unit = -1;       // else the unit with no place for `digit`
    int digit = 0;
};

// The contradiction in candidateGrid as it stands, if any: the first empty cell with no
// candidate, in cell order, else the first unit and digit with no place.
Contradiction FindContradiction();

// Rates the givens as RatePuzzle does, looking after each step for the first sign that the
// grid has no solution; the steps are the rating's. Asked only of a grid known to have no
// solution, so that ratings do not pay for the search.
Contradiction FirstContradiction(const uint8_t givens[81], int maxLevel = 4);

struct PuzzleRating {
    TechniqueCode hardest = 0;  // the hardest code used; 0 when the ladder could not finish
    int steps = 0;              // the number of steps taken
    int score = 0;              // the path score: the steps' TechniqueWeight summed, a pass of
                                // naked singles counted once for each digit it placed; 0, as
                                // `hardest`, when the ladder could not finish
    int emptyCells = 0;         // cells still empty where the ladder stopped (81 when the givens conflict)
    uint8_t placed[81];         // the grid where the ladder stopped: the givens and every digit it placed
    bool conflict = false;      // the givens rule each other out
};

// Loads the givens (81 bytes, 0 = empty) and repeats TechniqueStep(maxLevel) until it
// returns 0. `hardest` is 0 when the givens conflict or cells are still empty at the end.
// When stepCodes is given, it receives the code of every step in order; when steps is
// given, the record of every step.
PuzzleRating RatePuzzle(const uint8_t givens[81], int maxLevel = 4, std::vector<TechniqueCode>* stepCodes = nullptr,
                        std::vector<struct StepRecord>* steps = nullptr);

// RatePuzzle on the grid as candidateGrid holds it now, loaded already (by LoadGrid or
// ReloadGrid, perhaps with givens placed since).
PuzzleRating RateLoadedGrid(int maxLevel = 4);
