// Figures that tell how the levels of a set of puzzles compare: path scores and their
// quartiles, the chance that a puzzle of one level scores above one of another, the mean
// given count and the mix of hardest techniques.
#pragma once

#include <map>
#include <vector>

#include "puzzles/puzzle_file.h"

// The path score of each puzzle, as the full ladder rates its givens.
std::vector<int> PathScores(const std::vector<PuzzleRecord>& puzzles);

struct Quartiles {
    int lower = 0, median = 0, upper = 0;
};
// The 25th, 50th and 75th percentiles (nearest rank); all 0 for no values.
Quartiles QuartilesOf(std::vector<int> values);

// The chance that a value drawn from `higher` is above one drawn from `lower`, ties
// counting half; 0.5 when either is empty.
double ChanceHigher(const std::vector<int>& higher, const std::vector<int>& lower);

double MeanGivens(const std::vector<PuzzleRecord>& puzzles);

// How many of the puzzles have each hardest technique, by code.
std::map<int, int> HardestMix(const std::vector<PuzzleRecord>& puzzles);
