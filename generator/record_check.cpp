#include "generator/record_check.h"

#include <algorithm>

#include "grading/candidate_state.h"
#include "grading/grid_geometry.h"
#include "grading/ladder.h"
#include "solver/exact_solver.h"

namespace {

bool IsCompleteGrid(const uint8_t* solution)
{
    for (const auto& cells : gridGeometry.unitCells) {
        int seen = 0;
        for (uint8_t cell : cells) {
            if (solution[cell] < 1 || solution[cell] > 9) return false;
            seen |= 1 << solution[cell];
        }
        if (seen != allDigitsMask) return false;
    }
    return true;
}

}  // namespace

PuzzleVerdict AssessPuzzle(const uint8_t givens[81])
{
    PuzzleVerdict verdict;
    if (!LoadGrid(givens)) {  // a given that an earlier one rules out
        verdict.problem = "givens in conflict";
        return verdict;
    }
    const int solutions = CountSolutions(givens, 2, verdict.solution);
    if (solutions == 0) verdict.problem = "no solution";
    else if (solutions > 1) verdict.problem = "more than one solution";
    else if (std::count(givens, givens + 81, 0) == 0) verdict.problem = "every cell is given: nothing to solve";
    else if ((verdict.hardest = RatePuzzle(givens).hardest) == 0) verdict.problem = "needs techniques beyond the ladder";
    return verdict;
}

std::string CheckRecord(const PuzzleRecord& record, int level)
{
    if (std::string problem = RecordDigitsProblem(record); !problem.empty()) return problem;
    if (!IsCompleteGrid(record.solution)) return "the solution is not a valid complete grid";
    for (int i = 0; i < 81; ++i)
        if (record.givens[i] != 0 && record.givens[i] != record.solution[i])
            return "given " + std::to_string(record.givens[i]) + " at " + CellName(i) + " disagrees with the solution";
    if (const int givens = CountGivens(record.givens); givens != record.givenCount)
        return "givenCount " + std::to_string(record.givenCount) + " but " + std::to_string(givens) + " givens";
    const PuzzleVerdict verdict = AssessPuzzle(record.givens);
    if (!verdict.problem.empty()) return verdict.problem;
    if (verdict.hardest != record.hardestTechnique)
        return "hardestTechnique " + std::to_string(record.hardestTechnique) + " but the puzzle rates " +
               std::to_string(verdict.hardest);
    if (TechniqueLevel(verdict.hardest) != level)
        return "rated level " + std::to_string(TechniqueLevel(verdict.hardest)) + " in a level " + std::to_string(level) + " file";
    return {};
}
