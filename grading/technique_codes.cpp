/*
 * Holds one row of name, level band and score weight for each technique, and looks a code up by
 * position with fixed defaults outside 1..11.
 */
#include "grading/technique_codes.h"

// RowOf indexes by code - 1, so row i must hold code i + 1.
static constexpr TechniqueInfo techniques[] = {
    {1, "Naked single", 1, 4},
    {2, "Hidden single", 1, 14},
    {3, "Pointing / box-line", 2, 50},
    {4, "Naked pair", 2, 60},
    {5, "Hidden pair", 2, 70},
    {6, "Naked triple", 3, 80},
    {7, "Hidden triple", 3, 100},
    {8, "X-Wing", 3, 140},
    {9, "Swordfish", 3, 150},
    {10, "XY-Wing", 4, 160},
    {11, "XYZ-Wing", 4, 180},
};

std::span<const TechniqueInfo> Techniques() { return techniques; }

// The row of a code, or none outside 1..11.
static const TechniqueInfo* RowOf(TechniqueCode code)
{
    return code >= 1 && code <= 11 ? &techniques[code - 1] : nullptr;
}

// Out-of-range codes give "-", level 1 and weight 0.
std::string_view TechniqueName(TechniqueCode code) { return RowOf(code) ? RowOf(code)->name : "-"; }

int TechniqueLevel(TechniqueCode code) { return RowOf(code) ? RowOf(code)->level : 1; }

int TechniqueWeight(TechniqueCode code) { return RowOf(code) ? RowOf(code)->weight : 0; }
