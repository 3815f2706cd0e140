// What makes a puzzle one the tool writes, and a record one the game may show as a level's
// puzzle: every command judges through these, and gives the reasons of this one list.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "grading/technique_codes.h"
#include "puzzles/puzzle_file.h"

// Why the tool does not take a puzzle.
enum class PuzzleFault {
    None,
    Conflict,          // "givens in conflict": a given that an earlier one rules out
    NoSolution,        // "no solution"
    SeveralSolutions,  // "more than one solution"
    NothingToSolve,    // "every cell is given: nothing to solve"
    BeyondLadder,      // "needs techniques beyond the ladder"
};
std::string_view PuzzleFaultText(PuzzleFault fault);

// Where the ladder stops short of the solution: "the ladder stops with 3 cells empty".
std::string LadderStopsText(int emptyCells);

// What the tool finds of a puzzle's givens (81 bytes, 0 = empty).
struct PuzzleVerdict {
    PuzzleFault fault = PuzzleFault::None;
    uint8_t solution[81] = {};  // the solution, when there is exactly one
    TechniqueCode hardest = 0;  // the ladder's rating, when it finishes
    int score = 0;              // and its path score
    // The fault in words; empty for a puzzle the tool takes.
    std::string Problem() const { return std::string(PuzzleFaultText(fault)); }
};
PuzzleVerdict AssessPuzzle(const uint8_t givens[81]);

// What is wrong with one record of a file of `level`, or an empty string: every byte must
// be a digit a cell can hold, the solution a valid complete grid, the givens must agree
// with it and number givenCount, the puzzle must be one AssessPuzzle takes, and its
// rating must be hardestTechnique, of the file's level. `verdict`, when given, receives
// AssessPuzzle's verdict for a record whose bytes get that far.
std::string CheckRecord(const PuzzleRecord& record, int level, PuzzleVerdict* verdict = nullptr);
