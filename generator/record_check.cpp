/*
 * Decides whether puzzles and stored records are acceptable. AssessPuzzle loads the givens, counts
 * solutions up to two and rates a unique, unfinished puzzle with the ladder. CheckRecord first
 * checks a record's bytes, its solution grid, that the givens agree with the solution and how many
 * there are. It then hands the givens to AssessPuzzle and compares the verdict's rating and level
 * with the record. Each fault's words come from PuzzleFaultText, so every caller reports the same
 * reasons.
 */
#include "generator/record_check.h"

#include <algorithm>

#include "generator/messages.h"
#include "grading/candidate_state.h"
#include "grading/grid_geometry.h"
#include "grading/ladder.h"
#include "solver/exact_solver.h"

namespace {

// Collects bit d for each digit d of a unit's cells, so a repeated digit leaves some bit unset and
// the unit's mask falls short of allDigitsMask.
bool IsCompleteGrid(const uint8_t* solution)
{
    for (const auto& cells : gridGeometry.unitCells) {
        int seen = 0;
        for (uint8_t cell : cells) {
            // Tested before the shift, so a 0 or a byte above 9 is refused rather than setting bit
            // 0 or a bit beyond the digits.
            if (solution[cell] < 1 || solution[cell] > 9) return false;
            seen |= 1 << solution[cell];
        }
        if (seen != allDigitsMask) return false;
    }
    return true;
}

}  // namespace

std::string_view PuzzleFaultText(PuzzleFault fault)
{
    switch (fault) {
    case PuzzleFault::None: return "";
    case PuzzleFault::Conflict: return "givens in conflict";
    case PuzzleFault::NoSolution: return "no solution";
    case PuzzleFault::SeveralSolutions: return "more than one solution";
    case PuzzleFault::NothingToSolve: return "every cell is given: nothing to solve";
    case PuzzleFault::BeyondLadder: return "needs techniques beyond the ladder";
    }
    return "";
}

// Counted handles the plural, so 1 gives "1 cell" and 3 gives "3 cells".
std::string LadderStopsText(int emptyCells) { return "the ladder stops with " + Counted(emptyCells, "cell") + " empty"; }

PuzzleVerdict AssessPuzzle(const uint8_t givens[81])
{
    PuzzleVerdict verdict;
    // Checked first, so conflicting givens never reach the solver and get no solution or rating.
    if (!LoadGrid(givens)) {  // a given that an earlier one rules out
        verdict.fault = PuzzleFault::Conflict;
        return verdict;
    }
    // A limit of 2 is enough to tell one solution from several; verdict.solution receives the
    // solution found.
    const int solutions = CountSolutions(givens, 2, verdict.solution);
    if (solutions == 0) {
        verdict.fault = PuzzleFault::NoSolution;
    } else if (solutions > 1) {
        verdict.fault = PuzzleFault::SeveralSolutions;
    } else if (std::count(givens, givens + 81, 0) == 0) {
        verdict.fault = PuzzleFault::NothingToSolve;
    } else {
        // Only a unique puzzle with at least one empty cell is rated; in every other case hardest
        // and score stay 0.
        const PuzzleRating rating = RatePuzzle(givens);
        verdict.hardest = rating.hardest;
        verdict.score = rating.score;
        if (rating.hardest == 0) verdict.fault = PuzzleFault::BeyondLadder;
    }
    return verdict;
}

std::string CheckRecord(const PuzzleRecord& record, int level, PuzzleVerdict* verdictOut)
{
    // The byte check comes first, so every later step sees only digits a cell can hold.
    if (std::string problem = RecordDigitsText(RecordDigitsFaultOf(record)); !problem.empty()) return problem;
    if (!IsCompleteGrid(record.solution)) return "the solution is not a valid complete grid";
    // Each given must equal the solution's digit in its cell: a given 5 where the solution holds 3
    // returns the message naming that cell.
    for (int i = 0; i < 81; ++i)
        if (record.givens[i] != 0 && record.givens[i] != record.solution[i])
            return "given " + std::to_string(record.givens[i]) + " at " + CellName(i) + " disagrees with the solution";
    if (const int givens = CountGivens(record.givens); givens != record.givenCount)
        return "givenCount " + std::to_string(record.givenCount) + " but " + std::to_string(givens) + " givens";
    // verdictOut is filled before the fault test, so a caller also gets the verdict for a record
    // refused here, but not for one refused by the checks above.
    const PuzzleVerdict verdict = AssessPuzzle(record.givens);
    if (verdictOut) *verdictOut = verdict;
    if (verdict.fault != PuzzleFault::None) return verdict.Problem();
    if (verdict.hardest != record.hardestTechnique)
        return "hardestTechnique " + std::to_string(record.hardestTechnique) + " but the puzzle rates " +
               std::to_string(verdict.hardest);
    // Even a rating that matches hardestTechnique is refused when its technique belongs to another
    // level than the file's.
    if (TechniqueLevel(verdict.hardest) != level)
        return "rated level " + std::to_string(TechniqueLevel(verdict.hardest)) + " in a level " + std::to_string(level) + " file";
    return {};
}
