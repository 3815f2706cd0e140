// The planes against the engine, step by step: the same technique, the same placements and
// the same removals in the same order, on puzzles of every level, on grids the ladder cannot
// finish, with several solutions or none, and with givens in conflict; on grids loaded
// afresh and on grids derived from others as the digging derives them.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "generator/maker/level_maker.h"
#include "grading/ladder.h"
#include "grading/random_grid.h"
#include "planes/differential.h"
#include "planes/plane_grid.h"
#include "tests/support/environment.h"

namespace {

// The engine's tables, built once before any test runs.
const bool geometryBuilt = (BuildGridGeometry(), true);

std::string Text(const uint8_t grid[81])
{
    std::string text(81, '0');
    for (int i = 0; i < 81; ++i) text[i] = static_cast<char>('0' + (grid[i] <= 9 ? grid[i] : 0));
    return text;
}

// Compares a grid loaded afresh; a difference fails the test.
int Compare(const uint8_t grid[81], int maxLevel)
{
    const planes::Comparison comparison = planes::CompareWithEngine(grid, maxLevel);
    EXPECT_EQ(comparison.difference, "") << Text(grid) << ", max level " << maxLevel;
    return comparison.steps;
}

// The puzzle less the given at `taken` and with the solution's digit at `added`: derived
// from the loaded puzzle on the planes, as the digging derives its tries, beside the same
// grid loaded afresh into the engine.
int CompareDerived(const uint8_t puzzle[81], const uint8_t solution[81], int taken, int added, int maxLevel)
{
    planes::PlaneGrid planes;
    if (!planes.Load(puzzle)) return 0;
    planes.Without(taken);
    uint8_t grid[81];
    std::memcpy(grid, puzzle, 81);
    grid[taken] = 0;
    if (added >= 0 && grid[added] == 0) {
        planes.Place(added, solution[added]);
        grid[added] = solution[added];
    }
    const planes::Comparison comparison = planes::CompareWithEngine(planes, grid, maxLevel);
    EXPECT_EQ(comparison.difference, "") << "derived " << Text(grid) << ", max level " << maxLevel;
    return comparison.steps;
}

TEST(Planes, EveryStepIsTheEngines)
{
    // 50,000 grids here (a tenth under the sanitizers); `make soak` sets a million.
    const int grids = static_cast<int>(EnvironmentNumber("VAKIDO_PLANES_GRIDS", SampledUnderSanitizers(50000)));
    std::mt19937_64 random(EnvironmentNumber("VAKIDO_PLANES_SEED", 20261213));
    long steps = 0;
    int kinds[6] = {};
    for (int i = 0; i < grids; ++i) {
        const int maxLevel = i % 5 == 4 ? 1 + static_cast<int>(random() % 3) : 4;
        uint8_t grid[81], solution[81];
        const int kind = static_cast<int>(random() % 16);
        if (kind < 2) {
            // A puzzle dug for a hard level, as the level files hold them.
            const Attempt attempt = MakePuzzle(random(), DefaultGivenRange(3 + kind), Symmetry::None, 3 + kind);
            std::memcpy(grid, attempt.record.givens, 81);
            std::memcpy(solution, attempt.record.solution, 81);
            ++kinds[0];
        } else if (kind < 7) {
            // A unique puzzle dug blind, often one the ladder cannot finish.
            const Attempt attempt = MakePuzzle(random(), GivenRange{20, 30}, Symmetry::None);
            std::memcpy(grid, attempt.record.givens, 81);
            std::memcpy(solution, attempt.record.solution, 81);
            ++kinds[1];
        } else {
            // A solution grid with givens kept at random: several solutions, or, with a given
            // changed, none; or digits strewn at random, often in conflict.
            SeedGradingRandom(random());
            FillNewRandomGrid(solution);
            const int keep = 18 + static_cast<int>(random() % 20);
            std::memset(grid, 0, 81);
            for (int k = 0; k < keep; ++k) {
                const int x = static_cast<int>(random() % 81);
                grid[x] = solution[x];
            }
            if (kind >= 11) grid[random() % 81] = static_cast<uint8_t>(1 + random() % 9);
            if (kind >= 14) grid[random() % 81] = static_cast<uint8_t>(random() % 12);
            ++kinds[kind < 11 ? 2 : kind < 14 ? 3 : 4];
        }
        steps += Compare(grid, maxLevel);
        if (kind < 7 && i % 4 == 0) {
            // As the digging derives its tries: a given taken, and perhaps another given back.
            int taken = static_cast<int>(random() % 81);
            while (grid[taken] == 0) taken = (taken + 1) % 81;
            steps += CompareDerived(grid, solution, taken, i % 8 == 0 ? static_cast<int>(random() % 81) : -1, maxLevel);
            ++kinds[5];
        }
        if (HasFailure()) break;
    }
    std::printf("%d grids: %d dug for Hard and Expert, %d dug blind, %d with several solutions, %d with none, %d "
                "strewn; %d derived; %ld steps compared\n",
                grids, kinds[0], kinds[1], kinds[2], kinds[3], kinds[4], kinds[5], steps);
    EXPECT_GT(steps, static_cast<long>(grids)) << "nothing was compared";
}

// The rating on the planes is the engine's: code, path score, steps and where it stopped.
TEST(Planes, RatingsAreTheEngines)
{
    std::mt19937_64 random(5);
    for (int i = 0; i < SampledUnderSanitizers(2000); ++i) {
        const Attempt attempt = MakePuzzle(random(), DefaultGivenRange(1 + i % 4), Symmetry::None, 1 + i % 4);
        for (int maxLevel = 1; maxLevel <= 4; ++maxLevel) {
            const PuzzleRating engine = RatePuzzle(attempt.record.givens, maxLevel);
            const PuzzleRating planes = planes::RatePuzzleOnPlanes(attempt.record.givens, maxLevel);
            ASSERT_EQ(planes.hardest, engine.hardest);
            ASSERT_EQ(planes.score, engine.score);
            ASSERT_EQ(planes.steps, engine.steps);
            ASSERT_EQ(planes.emptyCells, engine.emptyCells);
            ASSERT_EQ(std::memcmp(planes.placed, engine.placed, 81), 0);
        }
    }
}

}  // namespace
