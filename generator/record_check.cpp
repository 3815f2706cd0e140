#include "generator/record_check.h"

#include "generator/step_text.h"
#include "solver/exact_solver.h"
#include "grading/grid_geometry.h"
#include "grading/ladder.h"
#include "grading/technique_codes.h"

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

std::string CheckRecord(const PuzzleRecord& record, int level)
{
    if (!IsCompleteGrid(record.solution)) return "the solution is not a valid complete grid";
    int givens = 0;
    for (int i = 0; i < 81; ++i) {
        if (record.givens[i] == 0) continue;
        ++givens;
        if (record.givens[i] != record.solution[i])
            return "given " + std::to_string(record.givens[i]) + " at " + CellName(i) + " disagrees with the solution";
    }
    if (givens != record.givenCount)
        return "givenCount " + std::to_string(record.givenCount) + " but " + std::to_string(givens) + " givens";
    if (CountSolutions(record.givens, 2) != 1) return "the puzzle has more than one solution";
    const PuzzleRating rating = RatePuzzle(record.givens);
    if (rating.hardest != record.hardestTechnique)
        return "hardestTechnique " + std::to_string(record.hardestTechnique) + " but the puzzle rates " +
               std::to_string(rating.hardest);
    if (TechniqueLevel(rating.hardest) != level)
        return "rated level " + std::to_string(TechniqueLevel(rating.hardest)) + " in a level " + std::to_string(level) + " file";
    return {};
}
