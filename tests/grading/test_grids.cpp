/*
 * Builds grids for the engine's tests. It parses digit text, counts solutions through the exact
 * solver and draws random complete grids from the grading generator. It turns a solution into a
 * puzzle either by removing givens while exactly one solution remains or by keeping a random
 * subset of cells. The namespace-scope geometry object builds the engine's tables during static
 * initialization.
 */
#include "tests/grading/test_grids.h"

#include "solver/exact_solver.h"
#include "grading/random_grid.h"

#include <algorithm>
#include <numeric>
#include <random>

static const GeometryOnce geometryBuilt;

Grid ParseGrid(std::string_view text)
{
    Grid grid{};
    int cell = 0;
    for (char c : text) {
        // Parsing stops after 81 cells; shorter text leaves the remaining cells 0.
        if (cell == 81) break;
        if (c == '.') grid[cell++] = 0;
        else if (c >= '0' && c <= '9') grid[cell++] = static_cast<uint8_t>(c - '0');
    }
    return grid;
}

int CountSolutions(const Grid& grid, int limit, Grid* solution)
{
    // The global qualifier selects the solver's function, not this overload of the same name.
    return ::CountSolutions(grid.data(), limit, solution ? solution->data() : nullptr);
}

Grid RandomSolution(uint64_t seed)
{
    Grid grid{};
    SeedGradingRandom(seed);
    FillNewRandomGrid(grid.data());
    return grid;
}

Grid DigUniquePuzzle(const Grid& solution, uint64_t seed)
{
    std::mt19937_64 random(seed);
    std::array<int, 81> order;
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), random);
    Grid puzzle = solution;
    for (int cell : order) {
        uint8_t digit = puzzle[cell];
        puzzle[cell] = 0;
        // A limit of 2 is enough to tell one solution from several. Removing more givens can only
        // add solutions, so every given restored here stays necessary in the final puzzle.
        if (CountSolutions(puzzle, 2) != 1) puzzle[cell] = digit;
    }
    return puzzle;
}

Grid KeepRandomCells(const Grid& solution, int keep, uint64_t seed)
{
    std::mt19937_64 random(seed);
    std::array<int, 81> order;
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), random);
    Grid puzzle{};
    for (int i = 0; i < keep; ++i) puzzle[order[i]] = solution[order[i]];
    return puzzle;
}

CandidateMask Digits(std::initializer_list<int> digits)
{
    int mask = 0;
    for (int d : digits) mask |= 1 << d;
    return static_cast<CandidateMask>(mask);
}
