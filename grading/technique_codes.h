// TechniqueCode: 1..11 numbers the solving techniques from the simplest to the hardest;
// puzzle files store the code of the hardest technique a puzzle needs. 0 means that no
// technique made progress.
#pragma once

#include <span>
#include <string_view>

using TechniqueCode = int;

// One technique: its code, the name shown for it, the level band it belongs to, and what a
// step of it adds to a puzzle's path score (the work a solver puts into it; each digit a
// pass of naked singles places counts once).
struct TechniqueInfo {
    TechniqueCode code;
    std::string_view name;
    int level;
    int weight;
};

// The eleven techniques in code order, one row each: every fact about a technique is read
// from here.
std::span<const TechniqueInfo> Techniques();

// The display name of a code; "-" for any code outside 1..11.
std::string_view TechniqueName(TechniqueCode code);

// The level band 1..4 of a code; 1 for any code outside 1..11.
int TechniqueLevel(TechniqueCode code);

// The path score weight of a code; 0 for any code outside 1..11.
int TechniqueWeight(TechniqueCode code);
