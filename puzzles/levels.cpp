/*
 * Holds the one table of level texts, and derives option strings and level numbers from it.
 */
#include "puzzles/levels.h"

namespace {

constexpr LevelInfo levels[5] = {
    {"", "", ""},
    {"Easy", "makkelijk.vdb", "easy"},
    {"Medium", "gemiddeld.vdb", "medium"},
    {"Hard", "moeilijk.vdb", "hard"},
    {"Expert", "expert.vdb", "expert"},
};

}  // namespace

// Any level outside 1..4 falls to entry 0, so GivenRangeOption(7) gives "---givens".
const LevelInfo& LevelInfoOf(int level) { return levels[level >= 1 && level <= 4 ? level : 0]; }

std::string GivenRangeOption(int level) { return std::string("--") + LevelInfoOf(level).word + "-givens"; }

std::string ScoreRangeOption(int level) { return std::string("--") + LevelInfoOf(level).word + "-score"; }

int LevelOfFileName(const std::string& fileName)
{
    for (int level = 1; level <= 4; ++level)
        if (fileName == levels[level].fileName) return level;
    return 0;
}
