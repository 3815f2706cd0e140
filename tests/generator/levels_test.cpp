// The levels as a player feels them: a sample of each level, made as `generate` makes the
// default files, is more work than the level below by the path score, gives fewer digits
// from Hard to Expert, and has every technique of its band among its hardest ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "generator/level_stats.h"
#include "generator/maker/level_maker.h"
#include "grading/ladder.h"
#include "grading/technique_codes.h"
#include "solver/exact_solver.h"
#include "tests/support/environment.h"

TEST(LevelStats, ChanceHigherCountsTiesHalfAndQuartilesTakeTheNearestRank)
{
    struct Case {
        std::vector<int> higher, lower;
        double chance;
    };
    for (const Case& c : std::vector<Case>{{{2}, {1}, 1.0},
                                           {{1}, {2}, 0.0},
                                           {{5}, {5}, 0.5},
                                           {{1, 3}, {2}, 0.5},
                                           {{2, 2, 9}, {1, 2}, (1 + 0.5 + 1 + 0.5 + 1 + 1) / 6.0},
                                           {{}, {1}, 0.5}})
        EXPECT_DOUBLE_EQ(ChanceHigher(c.higher, c.lower), c.chance) << c.higher.size() << " over " << c.lower.size();
    const Quartiles quartiles = QuartilesOf({8, 1, 7, 2, 6, 3, 5, 4});
    EXPECT_EQ(quartiles.lower, 2);
    EXPECT_EQ(quartiles.median, 4);
    EXPECT_EQ(quartiles.upper, 6);
    EXPECT_EQ(QuartilesOf({}).median, 0);
}

TEST(Levels, EachLevelIsMoreWorkThanTheOneBelow)
{
    // A few hundred puzzles a level in the plain build; a tenth under the sanitizers, where
    // only what holds for every single puzzle is asserted.
    const int full = 300, count = SampledUnderSanitizers(full);
    std::vector<PuzzleRecord> levels[5];
    std::vector<int> scores[5];
    for (int level = 1; level <= 4; ++level) {
        const LevelRequest request{level, count, DefaultGivenRange(level), DefaultScoreRange(level)};
        const LevelOutcome outcome = MakeLevel(28, request, Symmetry::None, 2, nullptr);
        ASSERT_EQ(static_cast<int>(outcome.records.size()), count) << "level " << level;
        levels[level] = outcome.records;
        scores[level] = PathScores(levels[level]);
        for (size_t i = 0; i < levels[level].size(); ++i) {
            const PuzzleRecord& record = levels[level][i];
            // The level is still its hardest technique's band, as a fresh rating gives it.
            const PuzzleRating rating = RatePuzzle(record.givens);
            ASSERT_EQ(rating.hardest, record.hardestTechnique) << "level " << level << " #" << i + 1;
            ASSERT_EQ(TechniqueLevel(rating.hardest), level);
            ASSERT_EQ(CountSolutions(record.givens, 2), 1);
            // And its path score lies in the level's range.
            EXPECT_GE(rating.score, request.scores.min) << "level " << level << " #" << i + 1;
            EXPECT_LE(rating.score, request.scores.max) << "level " << level << " #" << i + 1;
        }
        // Every technique of the band is the hardest of at least 5 % of the level.
        const auto mix = HardestMix(levels[level]);
        for (TechniqueCode code = 1; code <= 11; ++code) {
            if (TechniqueLevel(code) != level) continue;
            EXPECT_GE(mix.contains(code) ? mix.at(code) : 0, count * 5 / 100) << TechniqueName(code) << " in level " << level;
        }
    }
    if (count < full) return;
    for (int level = 2; level <= 4; ++level)
        EXPECT_GE(ChanceHigher(scores[level], scores[level - 1]), 0.95) << "level " << level << " over " << level - 1;
    EXPECT_LE(MeanGivens(levels[4]), MeanGivens(levels[3]) - 1) << "Expert gives at least one digit fewer than Hard";
}

// A technique the given range cannot give as the hardest does not stall its level: after
// waiting long enough for it, the places held for it go to the other puzzles.
TEST(Levels, ATechniqueTheRangeNeverGivesDoesNotStallTheLevel)
{
    const LevelRequest request{1, 40, {66, 70}, DefaultScoreRange(1)};
    const LevelOutcome outcome = MakeLevel(5, request, Symmetry::None, 2, nullptr);
    EXPECT_FALSE(outcome.gaveUp);
    ASSERT_EQ(outcome.records.size(), 40u);
    // At 66 to 70 givens a pass of naked singles always finishes the puzzle.
    for (const PuzzleRecord& record : outcome.records) EXPECT_EQ(record.hardestTechnique, 1);
}

// A request that finds nothing ends after the same attempts on one thread as on two: it is
// bounded by the work its attempts did, counted alike on every machine, not by time.
TEST(Levels, AHopelessRequestEndsAfterTheSameWorkEverywhere)
{
    LevelRequest request{3, 2, DefaultGivenRange(3), ScoreRange{4000, mostPathScore}};
    request.workLimit = 20000;
    const LevelOutcome one = MakeLevel(4, request, Symmetry::None, 1, nullptr);
    const LevelOutcome two = MakeLevel(4, request, Symmetry::None, 2, nullptr);
    EXPECT_TRUE(one.gaveUp);
    EXPECT_TRUE(two.gaveUp);
    EXPECT_EQ(one.attempts, two.attempts);
    EXPECT_LT(one.attempts, hopelessAttempts) << "the work, not the count of attempts, ended it";
}

// A search without a band of techniques to share out (puzzles made to order) keeps the
// first distinct puzzles it wants in attempt order, holding no place back for a technique
// that has turned up only once so far.
TEST(Levels, ASearchWithoutABandKeepsTheFirstPuzzlesItWants)
{
    PuzzleSearch search;
    search.count = 40;
    search.seedTag = 5;
    search.aim = [](uint64_t attempt) {
        const int level = static_cast<int>(attempt % 4) + 1;
        return DigAim{level, DefaultGivenRange(level), ScoreRange{}};
    };
    search.judge = [](const Attempt& attempt) { return Judgement{attempt.inRange && attempt.record.hardestTechnique != 0, {}}; };
    const LevelOutcome outcome = SearchPuzzles(7, search, Symmetry::None, 2, nullptr);
    ASSERT_EQ(outcome.records.size(), 40u);

    std::vector<std::string> expected;
    std::map<TechniqueCode, int> techniques;
    for (uint64_t attempt = 0; expected.size() < 40; ++attempt) {
        const DigAim aim = search.aim(attempt);
        const Attempt made = MakePuzzle(AttemptSeed(7, search.seedTag, attempt), aim.givens, Symmetry::None, aim.level);
        if (!search.judge(made).wanted) continue;
        const std::string givens(reinterpret_cast<const char*>(made.record.givens), 81);
        if (std::find(expected.begin(), expected.end(), givens) != expected.end()) continue;
        expected.push_back(givens);
        ++techniques[made.record.hardestTechnique];
    }
    // The fixture holds a technique that is the hardest of one puzzle only.
    EXPECT_TRUE(std::any_of(techniques.begin(), techniques.end(), [](const auto& entry) { return entry.second == 1; }));
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(outcome.records[i].givens), 81), expected[i]) << "puzzle " << i;
}
