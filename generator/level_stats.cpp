/*
 * Computes figures for comparing levels: path scores from the planes rating, nearest-rank
 * quartiles, a pairwise chance that one list scores above another, the mean given count and a
 * count per hardest technique.
 */
#include "generator/level_stats.h"

#include <algorithm>

#include "grading/ladder.h"
#include "planes/plane_grid.h"

std::vector<int> PathScores(const std::vector<PuzzleRecord>& puzzles)
{
    std::vector<int> scores;
    scores.reserve(puzzles.size());
    for (const PuzzleRecord& record : puzzles) scores.push_back(planes::RatePuzzleOnPlanes(record.givens).score);
    return scores;
}

Quartiles QuartilesOf(std::vector<int> values)
{
    if (values.empty()) return {};
    std::sort(values.begin(), values.end());
    // Nearest rank picks index ceil(n*p/100)-1; for 10 values, 25% gives ceil(2.5)=3, index 2.
    auto rank = [&](int percent) { return values[(values.size() * percent + 99) / 100 - 1]; };
    return {rank(25), rank(50), rank(75)};
}

double ChanceHigher(const std::vector<int>& higher, const std::vector<int>& lower)
{
    if (higher.empty() || lower.empty()) return 0.5;
    std::vector<int> sorted = lower;
    std::sort(sorted.begin(), sorted.end());
    double wins = 0;
    for (int value : higher) {
        // below counts smaller lower values and equal the tied ones, each tie adding half: higher
        // {5} against lower {3,5,7} wins 1 + 0.5 = 1.5 of 3 pairs, so 0.5.
        const auto below = std::lower_bound(sorted.begin(), sorted.end(), value) - sorted.begin();
        const auto equal = std::upper_bound(sorted.begin(), sorted.end(), value) - sorted.begin() - below;
        wins += below + equal / 2.0;
    }
    return wins / (static_cast<double>(higher.size()) * sorted.size());
}

double MeanGivens(const std::vector<PuzzleRecord>& puzzles)
{
    if (puzzles.empty()) return 0;
    double sum = 0;
    for (const PuzzleRecord& record : puzzles) sum += record.givenCount;
    return sum / puzzles.size();
}

std::map<int, int> HardestMix(const std::vector<PuzzleRecord>& puzzles)
{
    std::map<int, int> mix;
    for (const PuzzleRecord& record : puzzles) ++mix[record.hardestTechnique];
    return mix;
}
