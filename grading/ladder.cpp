/*
 * Runs the solving techniques over the thread's candidateGrid. TakeStep tries them in code order
 * and stops at the first that makes progress, and TechniqueStep wraps it with a fresh record.
 * RateFromHere repeats steps until none applies and sums their weights into a score.
 * FirstContradiction takes the same steps but looks for an impossible cell or unit before the
 * first step and after each one.
 */
#include "grading/ladder.h"

#include <cstring>

#include "grading/candidate_state.h"
#include "grading/grid_geometry.h"
#include "grading/step_record.h"
#include "grading/techniques.h"

// The first technique in code order that makes progress, handed the record (or nullptr).
static TechniqueCode TakeStep(int maxLevel, StepRecord* record)
{
    // Codes 1 and 2 are tried at every maxLevel, so a level below 1 acts as 1.
    if (ApplyNakedSingles(record)) return 1;
    if (ApplyHiddenSingle(record)) return 2;
    // Each band gate cuts off everything after it: maxLevel 2 reaches code 5, maxLevel 3 reaches
    // code 9, and 4 or more reaches the wings.
    if (maxLevel < 2) return 0;
    if (ApplyPointingBoxLine(record)) return 3;
    if (ApplyNakedSubset(2, record)) return 4;
    if (ApplyHiddenSubset(2, record)) return 5;
    if (maxLevel < 3) return 0;
    if (ApplyNakedSubset(3, record)) return 6;
    if (ApplyHiddenSubset(3, record)) return 7;
    if (ApplyFish(2, record)) return 8;
    if (ApplyFish(3, record)) return 9;
    if (maxLevel < 4) return 0;
    if (ApplyXYWing(record)) return 10;
    if (ApplyXYZWing(record)) return 11;
    return 0;
}

TechniqueCode TechniqueStep(int maxLevel, StepRecord* record)
{
    if (!record) return TakeStep(maxLevel, nullptr);
    *record = StepRecord{};
    // The record is cleared first so that the effects PlaceDigit and RemoveCandidates append hold
    // only this step's. When no technique applies, technique is left at 0.
    record->technique = TakeStep(maxLevel, record);
    return record->technique;
}

Contradiction FindContradiction()
{
    Contradiction found;
    for (CellIndex cell = 0; cell < 81; ++cell) {
        if (candidateGrid.placed[cell] == 0 && candidateGrid.candidates[cell] == 0) {
            found.found = true;
            found.cell = cell;
            return found;
        }
    }
    for (Unit unit = 0; unit < 27; ++unit) {
        for (int digit = 1; digit <= 9; ++digit) {
            // A digit already placed in the unit is skipped. For an unplaced digit, no positions
            // left means it cannot go anywhere in the unit, and in that case `cell` stays -1.
            if (!(candidateGrid.placedDigits[unit] & (1 << digit)) && candidateGrid.digitPositions[unit][digit] == 0) {
                found.found = true;
                found.unit = unit;
                found.digit = digit;
                return found;
            }
        }
    }
    return found;
}

// The ladder from the grid as it stands, once loaded.
static PuzzleRating RateFromHere(int maxLevel, std::vector<TechniqueCode>* stepCodes, std::vector<StepRecord>* steps)
{
    PuzzleRating rating;
    StepRecord record;
    TechniqueCode hardest = 0;
    // On a complete grid the ladder can only answer 0, so the rating stops there without
    // running every technique once more.
    for (TechniqueCode code; candidateGrid.placedCount < 81;) {
        const int placedBefore = candidateGrid.placedCount;
        if ((code = TechniqueStep(maxLevel, steps ? &record : nullptr)) == 0) break;
        ++rating.steps;
        // A naked-singles pass is weighted per digit placed: a pass placing 3 digits adds 4 × 3 =
        // 12, while a hidden single adds 14 once.
        rating.score += TechniqueWeight(code) * (code == 1 ? candidateGrid.placedCount - placedBefore : 1);
        if (code > hardest) hardest = code;
        if (stepCodes) stepCodes->push_back(code);
        if (steps) steps->push_back(record);
    }
    // When the ladder stalls, steps and the step lists keep what was taken, but hardest stays 0
    // and the score is zeroed.
    if (candidateGrid.placedCount == 81) rating.hardest = hardest;
    else rating.score = 0;
    rating.emptyCells = 81 - candidateGrid.placedCount;
    std::memcpy(rating.placed, candidateGrid.placed, sizeof rating.placed);
    return rating;
}

PuzzleRating RatePuzzle(const uint8_t givens[81], int maxLevel, std::vector<TechniqueCode>* stepCodes,
                        std::vector<StepRecord>* steps)
{
    // The lists are cleared before loading, so they are empty on a conflict too.
    if (stepCodes) stepCodes->clear();
    if (steps) steps->clear();
    if (!LoadGrid(givens)) {
        PuzzleRating conflict;
        conflict.conflict = true;
        conflict.emptyCells = 81;
        std::memcpy(conflict.placed, candidateGrid.placed, sizeof conflict.placed);
        return conflict;
    }
    return RateFromHere(maxLevel, stepCodes, steps);
}

Contradiction FirstContradiction(const uint8_t givens[81], int maxLevel)
{
    // Conflicting givens give found false with afterStep 0.
    if (!LoadGrid(givens)) return {};
    Contradiction found = FindContradiction();
    for (int steps = 1; !found.found && candidateGrid.placedCount < 81 && TechniqueStep(maxLevel) != 0; ++steps) {
        found = FindContradiction();
        found.afterStep = steps;
    }
    return found;
}

// Nothing is loaded here; the caller's grid state is rated as it stands.
PuzzleRating RateLoadedGrid(int maxLevel) { return RateFromHere(maxLevel, nullptr, nullptr); }
