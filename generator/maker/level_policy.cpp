/*
 * Holds each level's defaults: its given and score ranges, the most givens digging reaches, and
 * the least possible path score. A level that no case lists gets the default branch.
 */
#include "generator/maker/level_policy.h"

#include <algorithm>

#include "grading/technique_codes.h"

int MostGivensReachable(int level)
{
    switch (level) {
    case 1: return 80;
    case 2: return 64;
    default: return 54;
    }
}

GivenRange DefaultGivenRange(int level)
{
    switch (level) {
    case 1: return {36, 42};
    case 2: return {30, 35};
    case 3: return {22, 28};
    default: return {22, 26};
    }
}

ScoreRange DefaultScoreRange(int level)
{
    switch (level) {
    case 1: return {0, 300};
    case 2: return {300, 500};
    case 3: return {500, 850};
    default: return {800, mostPathScore};
    }
}

int LeastPathScore(int level, GivenRange givens)
{
    int leastStep = 0;  // the lightest technique of the band, for a level above Easy
    for (const TechniqueInfo& technique : Techniques())
        if (level >= 2 && technique.level == level && (leastStep == 0 || technique.weight < leastStep)) leastStep = technique.weight;
    // With givens.max 35, at least 46 cells are empty, each worth at least TechniqueWeight(1). The
    // min keeps that count from going negative.
    return TechniqueWeight(1) * (81 - std::min(givens.max, 81)) + leastStep;
}
