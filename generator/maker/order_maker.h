// Puzzles made to order: puzzles whose hardest technique is one named technique, or whose
// SE rating lies in a range, or both; made as a level's puzzles are, by the same search.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "generator/maker/level_maker.h"
#include "grading/technique_codes.h"
#include "scale/se_rating.h"

using scale::SeRange;

struct OrderRequest {
    int count = 1;
    TechniqueCode technique = 0;      // the hardest technique asked for; 0: any
    std::optional<SeRange> se;        // the SE ratings asked for; none: any
    std::vector<int> levels;          // the levels a puzzle may be of; empty: any
    GivenRange givens[5] = {};        // the givens a puzzle of each level (1..4) keeps
    uint64_t workLimit = hopelessWork;
};

// Why no puzzle can answer the request, found before any work, starting with the option at
// fault ("--se: ..."); an empty string when it may be tried.
std::string UnreachableOrder(const OrderRequest& request);

// The levels the attempts dig for, in turn: those the request allows whose puzzles can have
// its technique and rating.
std::vector<int> OrderLevels(const OrderRequest& request);

// Makes `request.count` distinct puzzles as asked, each unique, rated by the ladder,
// checked as a level file's record of its level is, and within its level's given range; on
// `jobs` threads, the result the same at any number of them.
LevelOutcome MakeToOrder(uint64_t seed, const OrderRequest& request, Symmetry symmetry, int jobs,
                         const ProgressReport& report);
