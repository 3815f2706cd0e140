// One attempt at a puzzle: fill a random complete grid, dig givens out of it while the
// solution stays unique, and steer the digging towards a level's band and score range.
#pragma once

#include <cstdint>

#include "generator/maker/level_policy.h"
#include "puzzles/puzzle_file.h"

// The pattern the givens keep: none, or symmetric under a half turn (a cell and its twin,
// 80 - cell, are given or empty together).
enum class Symmetry { None, Rotate180 };

struct Attempt {
    bool inRange = false;  // the dig reached a unique puzzle with a given count in the range
    PuzzleRecord record{};
    int score = 0;         // its path score, when it is of the wanted level (or of any, digging blind)
    int work = 0;          // the ratings and solver calls it took: its cost, the same on every machine
};

// One attempt: a random complete grid, dug in random order towards a given count drawn
// from `givens`, then rated. record.hardestTechnique is 0 when the ladder cannot finish it.
// With a wanted level above 1 the dig goes down to the top of the range, then rates each
// step and stops at the wanted band. For Hard and Expert each step looks at every given
// that can go, and a removal that overshoots the band trades a given back elsewhere; a
// Medium puzzle that ends too easy exchanges givens. A puzzle of the wanted band whose path
// score lies below `scores` is then dug further, and one above it gets givens back, within
// the given range and the band. Every step keeps the puzzle unique; a rating of 0 then also
// means "harder than wanted". The outcome depends on the seed and the arguments alone.
Attempt MakePuzzle(uint64_t attemptSeed, GivenRange givens, Symmetry symmetry, int wantedLevel = 0,
                   ScoreRange scores = {});
