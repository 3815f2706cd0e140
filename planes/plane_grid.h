// The ladder's steps found on digit planes: a second engine for the tool, which rates the
// many puzzles the digging tries. It takes exactly the steps of the reference engine
// (grading/): the same technique at every step, the same instance of it, the same effects
// in the same order; the tests compare them step by step. The game keeps the reference.
//
// The candidates are held twice, as nine 81-bit planes (the cells where each digit can
// still go) and as a mask per cell, kept in step. The techniques find their instances with
// bit operations on the planes, and skip what cannot have changed: each technique keeps the
// planes as they were at its last search that found nothing, and searches again only the
// units, digits or cells whose candidates differ from those. Candidates only shrink within
// a rating, so nothing that found nothing then can find something now unless it changed.
#pragma once

#include <cstdint>
#include <vector>

#include "grading/ladder.h"
#include "grading/step_record.h"
#include "grading/technique_codes.h"

namespace planes {

// What one step did, for the tests that hold the planes to the reference engine.
struct StepEffects {
    TechniqueCode technique = 0;
    std::vector<Placement> placements;
    std::vector<Removal> removals;
};

class PlaneGrid {
public:
    // Places the givens (81 bytes, 0 = empty) in cell order. False at the first given that
    // an earlier one rules out of its cell (or one that is no digit), as LoadGrid.
    bool Load(const uint8_t givens[81]);
    // A loaded grid less the given at `cell`, as ReloadGridWithout: the cell and the peers
    // that no other given rules out take the digit back. Nothing for an empty cell.
    void Without(int cell);
    // Places a digit, as PlaceDigit: a given added to a loaded grid.
    void Place(int cell, int digit);

    // One step with the first technique, in code order up to maxLevel, that makes progress:
    // its code, or 0 (the grid unchanged). With `effects`, what it did.
    TechniqueCode Step(int maxLevel, StepEffects* effects = nullptr);
    // Steps until none applies, as RateLoadedGrid: the hardest code, the path score, the
    // steps, the empty cells and the digits placed where it stopped. With `codes`, every
    // step's code.
    PuzzleRating Rate(int maxLevel, std::vector<TechniqueCode>* codes = nullptr);

    int PlacedCount() const { return placedCount_; }
    const uint8_t* Placed() const { return placed_; }
    uint16_t Candidates(int cell) const { return candidates_[cell]; }

private:
    // The techniques of the ladder, each true when it changed the grid.
    bool NakedSingles();
    bool HiddenSingle();
    bool PointingBoxLine();
    bool NakedSubset(int size);
    bool HiddenSubset(int size);
    bool Fish(int size);
    bool XYWing();
    bool XYZWing();

    // Removes `bits` from the cell's candidates; true when any was there.
    bool Remove(int cell, uint16_t bits);
    // The cells whose candidates (or placement) differ from what technique `code` saw at its
    // last search that found nothing; every cell when it has not searched since the load.
    CellSet ChangedFor(TechniqueCode code) const;
    // The same for one digit's plane.
    CellSet ChangedFor(TechniqueCode code, int digit) const;
    // Technique `code` searched and found nothing: what it saw is the grid as it stands.
    void Saw(TechniqueCode code);

    // planes_[d], d = 1..9: the cells where d is a candidate; planes_[0]: the placed cells.
    CellSet planes_[10] = {};
    uint16_t candidates_[81] = {};  // bit d: d is a candidate; 0 once placed
    uint8_t placed_[81] = {};
    uint16_t unitPlaced_[27] = {};  // bit d: d is placed in the unit
    int placedCount_ = 0;
    // What each technique (by code) saw at its last search that found nothing.
    CellSet seen_[12][10] = {};
    bool hasSeen_[12] = {};
    StepEffects* effects_ = nullptr;  // the step's record, while one is taken
};

// RatePuzzle on the planes: the same rating, step for step.
PuzzleRating RatePuzzleOnPlanes(const uint8_t givens[81], int maxLevel = 4, std::vector<TechniqueCode>* codes = nullptr);

}  // namespace planes
