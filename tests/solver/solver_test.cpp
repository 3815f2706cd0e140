// The exact solver against brute force on small hand-made grids, and against the plain
// depth-first counter on thousands of grids of every kind, on each of its code paths.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "grading/random_grid.h"
#include "solver/exact_solver.h"
#include "tests/support/environment.h"
#include "tests/support/reference_solver.h"

namespace {

// The engine's tables, which the random grids are filled with, built before any test runs.
const bool geometryBuilt = (BuildGridGeometry(), true);

using Grid = std::array<uint8_t, 81>;

Grid Parse(const char* text)
{
    Grid grid{};
    for (int i = 0; i < 81; ++i) grid[i] = static_cast<uint8_t>(text[i] == '.' ? 0 : text[i] - '0');
    return grid;
}

const Grid solved = Parse("836924715459871236721536849648257391573198462192463587285649173364712958917385624");

bool IsValidComplete(const Grid& grid) { return IsValidCompleteGrid(grid.data()); }

// Every filling of the empty cells (at most six of them), counted when it is a valid grid.
int BruteForceCount(Grid grid)
{
    std::vector<int> empty;
    for (int i = 0; i < 81; ++i)
        if (grid[i] == 0) empty.push_back(i);
    int count = 0;
    std::vector<int> digit(empty.size(), 1);
    for (;;) {
        for (size_t k = 0; k < empty.size(); ++k) grid[empty[k]] = static_cast<uint8_t>(digit[k]);
        count += IsValidComplete(grid);
        size_t k = 0;
        while (k < empty.size() && digit[k] == 9) digit[k++] = 1;
        if (k == empty.size()) return count;
        ++digit[k];
    }
}

Grid Emptied(Grid grid, std::initializer_list<int> cells)
{
    for (int cell : cells) grid[cell] = 0;
    return grid;
}

// Each test of the solver runs on the portable path and on the fastest the processor allows.
class ExactSolver : public testing::TestWithParam<bool> {
protected:
    void SetUp() override { UsePortableSolverPath(GetParam()); }
    void TearDown() override { UsePortableSolverPath(false); }
};

INSTANTIATE_TEST_SUITE_P(Paths, ExactSolver, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Portable" : "Fastest"; });

TEST(ExactSolverPaths, TheFastestIsChosenWhereTheProcessorHasIt)
{
    UsePortableSolverPath(true);
    EXPECT_STREQ(SolverPathName(), "portable");
    UsePortableSolverPath(false);
#if defined(__x86_64__)
    const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2");
    EXPECT_STREQ(SolverPathName(), avx2 ? "avx2" : "portable");
#else
    EXPECT_STREQ(SolverPathName(), "portable");
#endif
}

// The paths search the same tree: on grids with many solutions, where the first one found
// depends on every branch taken, they find the same one, and count the same up to a limit.
TEST(ExactSolverPaths, FindTheSameFirstSolution)
{
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        SeedGradingRandom(seed);
        Grid grid;
        FillNewRandomGrid(grid.data());
        const int keep = 8 + static_cast<int>(seed % 20);
        for (int removed = 0; removed < 81 - keep;) {
            const int cell = static_cast<int>(UniformRandom(80));
            if (grid[cell]) grid[cell] = 0, ++removed;
        }
        Grid portable{}, fastest{};
        UsePortableSolverPath(true);
        const int portableCount = CountSolutions(grid.data(), 50, portable.data());
        UsePortableSolverPath(false);
        ASSERT_EQ(CountSolutions(grid.data(), 50, fastest.data()), portableCount) << "seed " << seed;
        ASSERT_EQ(fastest, portable) << "seed " << seed;
    }
}

TEST_P(ExactSolver, HandMadeGridsAgreeWithBruteForce)
{
    // A rectangle of two digits over two rows, two columns and two boxes, emptied: the two
    // digits can swap, so the grid has two solutions.
    Grid twoWays = solved;
    int rectangle[4] = {-1, -1, -1, -1};
    for (int r1 = 0; r1 < 9 && rectangle[0] < 0; ++r1)
        for (int r2 = r1 + 1; r2 < 9 && rectangle[0] < 0; ++r2) {
            if (r1 / 3 != r2 / 3) continue;
            for (int c1 = 0; c1 < 9 && rectangle[0] < 0; ++c1)
                for (int c2 = c1 + 1; c2 < 9; ++c2)
                    if (c1 / 3 != c2 / 3 && solved[9 * r1 + c1] == solved[9 * r2 + c2] &&
                        solved[9 * r1 + c2] == solved[9 * r2 + c1]) {
                        rectangle[0] = 9 * r1 + c1, rectangle[1] = 9 * r1 + c2;
                        rectangle[2] = 9 * r2 + c1, rectangle[3] = 9 * r2 + c2;
                        break;
                    }
        }
    ASSERT_GE(rectangle[0], 0) << "the sample grid has no swappable rectangle";
    for (int cell : rectangle) twoWays[cell] = 0;

    // Cell 40 given as 1 where the solution has 9, with the 1s of its column and box gone:
    // no given conflicts, yet no completion exists.
    Grid none = Emptied(solved, {39, 67});
    none[40] = 1;

    Grid conflicting = Emptied(solved, {0, 1, 2});
    conflicting[4] = conflicting[5];

    struct Case {
        const char* what;
        Grid grid;
    };
    const Case cases[] = {
        {"one empty cell", Emptied(solved, {40})},
        {"five empty cells, one way", Emptied(solved, {0, 10, 20, 60, 80})},
        {"a swappable rectangle", twoWays},
        {"a rectangle and more", Emptied(twoWays, {40, 41})},
        {"four empty cells of one row", Emptied(solved, {0, 1, 2, 3})},
        {"no solution, no conflict", none},
        {"conflicting givens", conflicting},
    };
    for (const Case& c : cases) {
        const int expected = BruteForceCount(c.grid);
        for (int limit : {1, 2, 5, 100}) {
            Grid first{};
            const int count = CountSolutions(c.grid.data(), limit, first.data());
            EXPECT_EQ(count, std::min(expected, limit)) << c.what << ", limit " << limit;
            if (count > 0) {
                EXPECT_TRUE(IsValidComplete(first)) << c.what;
                for (int i = 0; i < 81; ++i) {
                    if (c.grid[i]) {
                        ASSERT_EQ(first[i], c.grid[i]) << c.what;
                    }
                }
            }
        }
    }
    // An empty grid has many solutions; values above 9 none.
    Grid empty{};
    EXPECT_EQ(CountSolutions(empty.data(), 2), 2);
    Grid bad = solved;
    bad[7] = 12;
    EXPECT_EQ(CountSolutions(bad.data(), 2), 0);
}

// Unique, several-solution, unsolvable and conflicting grids, made from random grids: the
// solver's counts and its test for another solution agree with the plain counter's.
TEST_P(ExactSolver, AgreesWithThePlainCounterOnThousandsOfGrids)
{
    int kinds[3] = {};  // grids with no solution, one, and two or more
    const int grids = SampledUnderSanitizers(1500);
    for (uint64_t seed = 1; seed <= static_cast<uint64_t>(grids); ++seed) {
        SeedGradingRandom(seed);
        Grid solution;
        FillNewRandomGrid(solution.data());
        Grid grid = solution;
        const int keep = 17 + static_cast<int>(seed % 30);
        for (int removed = 0; removed < 81 - keep;) {
            const int cell = static_cast<int>(UniformRandom(80));
            if (grid[cell]) grid[cell] = 0, ++removed;
        }
        if (seed % 7 == 0) {  // one given changed: usually no solution, sometimes a conflict
            for (int i = 0; i < 81; ++i)
                if (grid[i]) {
                    grid[i] = static_cast<uint8_t>(grid[i] % 9 + 1);
                    break;
                }
        }
        if (seed % 11 == 0) {  // a dug puzzle: exactly one solution
            grid = solution;
            for (int tries = 0, givens = 81; tries < 200 && givens > 26; ++tries) {
                const int cell = static_cast<int>(UniformRandom(80));
                if (!grid[cell]) continue;
                grid[cell] = 0;
                if (CountSolutions(grid.data(), 2) == 1) --givens;
                else grid[cell] = solution[cell];
            }
        }
        for (int limit : {1, 2, 3}) {
            Grid mine{}, theirs{};
            const int count = CountSolutions(grid.data(), limit, mine.data());
            const int expected = ReferenceCountSolutions(grid.data(), limit, theirs.data());
            ASSERT_EQ(count, expected) << "seed " << seed << ", limit " << limit;
            if (limit == 3) ++kinds[std::min(count, 2)];
            if (count == 1 && expected == 1 && limit > 1) {
                EXPECT_EQ(mine, theirs) << "seed " << seed;
            }
        }
        for (int cell = 0; cell < 81; cell += 5) {
            if (grid[cell]) continue;
            const int digit = 1 + static_cast<int>(seed % 9);
            ASSERT_EQ(HasSolutionWithout(grid.data(), cell, digit), ReferenceHasSolutionWithout(grid.data(), cell, digit))
                << "seed " << seed << ", cell " << cell;
        }
    }
    // Each kind is common enough to be tested, in the sample too.
    EXPECT_GT(kinds[0], grids / 30);
    EXPECT_GT(kinds[1], grids / 15);
    EXPECT_GT(kinds[2], grids / 3);
}

}  // namespace
