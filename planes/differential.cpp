/*
 * Runs the engine's TechniqueStep and the planes' Step side by side from one grid, comparing the
 * code and every placement and removal of each step. It stops when they disagree or when both
 * return 0. The engine state is the thread's candidateGrid, loaded by LoadGrid, and the planes are
 * a copy taken by value.
 */
#include "planes/differential.h"

#include "grading/candidate_state.h"
#include "grading/ladder.h"
#include "grading/step_record.h"

namespace planes {

namespace {

// Steps both from where they stand until the ladder stops or they differ.
Comparison CompareSteps(PlaneGrid planes, int maxLevel)
{
    Comparison comparison;
    StepRecord record;
    StepEffects effects;
    for (;;) {
        const TechniqueCode engine = TechniqueStep(maxLevel, &record);
        const TechniqueCode plane = planes.Step(maxLevel, &effects);
        // Steps counts the last step as well, including the one where both return 0.
        ++comparison.steps;
        // The effects must match entry by entry and in order, so the same changes made in a
        // different order count as a difference.
        bool same = engine == plane && record.placements.size() == effects.placements.size() &&
                    record.removals.size() == effects.removals.size();
        for (size_t i = 0; same && i < record.placements.size(); ++i)
            same = record.placements[i].cell == effects.placements[i].cell &&
                   record.placements[i].digit == effects.placements[i].digit;
        for (size_t i = 0; same && i < record.removals.size(); ++i)
            same = record.removals[i].cell == effects.removals[i].cell && record.removals[i].digit == effects.removals[i].digit;
        if (!same) {
            comparison.difference = "step " + std::to_string(comparison.steps) + ": the engine takes " +
                                    std::to_string(engine) + " with " + std::to_string(record.placements.size()) +
                                    " placements and " + std::to_string(record.removals.size()) + " removals, the planes " +
                                    std::to_string(plane) + " with " + std::to_string(effects.placements.size()) + " and " +
                                    std::to_string(effects.removals.size());
            return comparison;
        }
        // Codes are equal here, so both ladders stopped together.
        if (engine == 0) return comparison;
    }
}

}  // namespace

Comparison CompareWithEngine(const uint8_t givens[81], int maxLevel)
{
    PlaneGrid planes;
    const bool loaded = planes.Load(givens);
    // A disagreement, or a conflict both sides agree on, reports steps as 1; only the disagreement
    // carries a message.
    if (loaded != (LoadGrid(givens) == 1)) return {1, "the load: the engine and the planes disagree on a conflict"};
    if (!loaded) return {1, {}};
    return CompareSteps(planes, maxLevel);
}

Comparison CompareWithEngine(const PlaneGrid& planes, const uint8_t givens[81], int maxLevel)
{
    // Returning steps 0 marks that nothing was compared.
    if (LoadGrid(givens) != 1) return {0, "the grid does not load into the engine"};
    for (int x = 0; x < 81; ++x) {
        // Each cell's placed digit and candidate mask must match before any step, so the two grids
        // start from one state.
        if (planes.Placed()[x] != candidateGrid.placed[x] ||
            planes.Candidates(x) != static_cast<uint16_t>(candidateGrid.candidates[x]))
            return {0, "cell " + std::to_string(x) + " differs before any step"};
    }
    // CompareSteps gets a copy of the planes, so the caller's grid is not stepped.
    return CompareSteps(planes, maxLevel);
}

}  // namespace planes
