// What makes a puzzle one the tool writes, and a record one the game may show as a level's
// puzzle: `generate`, `import` and `check` judge through these, in the same words.
#pragma once

#include <cstdint>
#include <string>

#include "grading/technique_codes.h"
#include "puzzles/puzzle_file.h"

// What the tool finds of a puzzle's givens (81 bytes, 0 = empty).
struct PuzzleVerdict {
    // Empty for a puzzle the tool takes; else "givens in conflict", "no solution", "more
    // than one solution", "every cell is given: nothing to solve" or "needs techniques
    // beyond the ladder".
    std::string problem;
    uint8_t solution[81] = {};  // the solution, when there is exactly one
    TechniqueCode hardest = 0;  // the ladder's rating, when it finishes
};
PuzzleVerdict AssessPuzzle(const uint8_t givens[81]);

// What is wrong with one record of a file of `level`, or an empty string: every byte must
// be a digit a cell can hold, the solution a valid complete grid, the givens must agree
// with it and number givenCount, the puzzle must be one AssessPuzzle takes, and its
// rating must be hardestTechnique, of the file's level.
std::string CheckRecord(const PuzzleRecord& record, int level);
