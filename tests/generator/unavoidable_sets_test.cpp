// The small unavoidable sets that the digging works with.
#include <gtest/gtest.h>

#include <array>
#include <bit>

#include "generator/maker/unavoidable_sets.h"
#include "grading/random_grid.h"
#include "solver/exact_solver.h"

namespace {

using Grid = std::array<uint8_t, 81>;

// Every set found is unavoidable: emptied, with each other cell given, the grid has a second
// solution; and the dig's question about it answers so exactly when no other given covers it.
TEST(UnavoidableSets, EachSetFoundLetsItsDigitsTrade)
{
    int sizes[18] = {};
    int covered = 0;
    for (uint64_t seed = 1; seed <= 100; ++seed) {
        SeedGradingRandom(seed);
        Grid solution;
        FillNewRandomGrid(solution.data());
        const UnavoidableSets sets(solution.data());
        ASSERT_FALSE(sets.Sets().empty()) << "seed " << seed;
        const CellSet everyCell = (CellSet{1} << 81) - 1;
        for (const CellSet set : sets.Sets()) {
            const int size = std::popcount(static_cast<uint64_t>(set)) + std::popcount(static_cast<uint64_t>(set >> 64));
            ASSERT_TRUE(size >= 4 && size < 18 && size % 2 == 0) << "seed " << seed << ", size " << size;
            ++sizes[size];
            Grid grid = solution;
            int first = -1;
            for (int cell = 0; cell < 81; ++cell)
                if (set >> cell & 1) grid[cell] = 0, first = first < 0 ? cell : first;
            ASSERT_EQ(CountSolutions(grid.data(), 2), 2) << "seed " << seed;
            const CellSet firstCell = CellSet{1} << first;
            const CellSet givens = everyCell & ~(set & ~firstCell);
            EXPECT_TRUE(sets.LeavesUncovered(givens, firstCell));
            // With another cell of the set given, the set stays covered: taking the first
            // away may still leave another set uncovered, but only where the solver finds
            // a second solution.
            int second = first + 1;
            while (!(set >> second & 1)) ++second;
            grid[second] = solution[second];
            const bool uncovered = sets.LeavesUncovered(givens | CellSet{1} << second, firstCell);
            EXPECT_TRUE(!uncovered || CountSolutions(grid.data(), 2) == 2) << "seed " << seed;
            covered += !uncovered;
        }
    }
    EXPECT_GT(covered, 100) << "a set with a cell still given counts as covered";
    EXPECT_GT(sizes[4], 100);  // rectangles
    EXPECT_GT(sizes[6] + sizes[8], 100);
}

}  // namespace
