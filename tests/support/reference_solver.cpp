// The depth-first counter the generator used before its exact solver: plain, slow and
// easy to trust, kept as the reference the solver is compared with.
#include "tests/support/reference_solver.h"

#include <bit>
#include <cstring>
#include <utility>

namespace {

// Counts and finds sudoku solutions by depth-first search, independently of the engine's tables,
// and checks a finished grid. Each row, column and box keeps a 16-bit mask where bit d means digit
// d is placed, so this constant, bits 1 to 9, is every digit. Load must run once on a fresh Search
// before Run.
constexpr uint16_t allDigits = 0x3FE;

uint8_t RowOf(int cell) { return static_cast<uint8_t>(cell / 9); }
uint8_t ColumnOf(int cell) { return static_cast<uint8_t>(cell % 9); }
uint8_t BoxOf(int cell) { return static_cast<uint8_t>(3 * (cell / 27) + (cell % 9) / 3); }

// Depth-first search over the empty cells, always branching on the cell with the fewest
// digits left; a cell with one digit left is a forced move that costs no branch.
struct Search {
    uint16_t rowUsed[9] = {}, columnUsed[9] = {}, boxUsed[9] = {};
    uint8_t grid[81];
    // The empty cells in an order that Run rearranges; positions below the current depth are
    // filled, the rest are still open. The three arrays beside it stay parallel to it through
    // Swap.
    uint8_t empty[81];
    uint8_t emptyRow[81], emptyColumn[81], emptyBox[81];
    int emptyCount = 0;
    // Only Free reads this pair, so a forbidden cell that holds a given has no effect.
    int forbiddenCell = -1;
    uint16_t forbiddenBit = 0;
    int limit = 1;
    int found = 0;
    uint8_t* firstSolution = nullptr;

    // Returns false for a digit above 9 or one already in its row, column or box; the masks may
    // then be partly filled.
    bool Load(const uint8_t* givens)
    {
        for (int cell = 0; cell < 81; ++cell) {
            const int d = givens[cell];
            grid[cell] = static_cast<uint8_t>(d);
            if (d == 0) {
                empty[emptyCount] = static_cast<uint8_t>(cell);
                emptyRow[emptyCount] = RowOf(cell);
                emptyColumn[emptyCount] = ColumnOf(cell);
                emptyBox[emptyCount] = BoxOf(cell);
                ++emptyCount;
                continue;
            }
            if (d > 9) return false;
            const uint16_t bit = static_cast<uint16_t>(1u << d);
            if ((rowUsed[RowOf(cell)] | columnUsed[ColumnOf(cell)] | boxUsed[BoxOf(cell)]) & bit) return false;
            rowUsed[RowOf(cell)] |= bit;
            columnUsed[ColumnOf(cell)] |= bit;
            boxUsed[BoxOf(cell)] |= bit;
        }
        return true;
    }

    uint16_t Free(int i) const
    {
        // Example: a row holding 1 and 5 and a column holding 9 leave bits 2, 3, 4, 6, 7 and 8
        // free.
        uint16_t free = static_cast<uint16_t>(~(rowUsed[emptyRow[i]] | columnUsed[emptyColumn[i]] | boxUsed[emptyBox[i]]) & allDigits);
        if (empty[i] == forbiddenCell) free &= static_cast<uint16_t>(~forbiddenBit);
        return free;
    }

    void Swap(int a, int b)
    {
        std::swap(empty[a], empty[b]);
        std::swap(emptyRow[a], emptyRow[b]);
        std::swap(emptyColumn[a], emptyColumn[b]);
        std::swap(emptyBox[a], emptyBox[b]);
    }

    void Run(int depth)
    {
        if (depth == emptyCount) {
            if (found++ == 0 && firstSolution) std::memcpy(firstSolution, grid, 81);
            return;
        }
        int best = depth;
        // Ten exceeds any possible count, so the first open cell always becomes the best.
        int bestCount = 10;
        uint16_t bestFree = 0;
        for (int i = depth; i < emptyCount; ++i) {
            const uint16_t free = Free(i);
            const int count = std::popcount(free);
            if (count < bestCount) {
                best = i, bestCount = count, bestFree = free;
                if (count <= 1) break;
            }
        }
        // An open cell with no digit left ends this branch without counting a solution.
        if (bestCount == 0) return;
        // Moving the chosen cell to the current depth keeps every open cell at or after it for the
        // next level.
        Swap(depth, best);
        const int r = emptyRow[depth], k = emptyColumn[depth], b = emptyBox[depth];
        // Lowest digit first: for free bits 2, 5 and 7 it tries 2, then 5, then 7, and stops once
        // enough solutions are found.
        for (uint16_t digits = bestFree; digits && found < limit; digits &= digits - 1) {
            const uint16_t bit = digits & -digits;
            rowUsed[r] |= bit;
            columnUsed[k] |= bit;
            boxUsed[b] |= bit;
            grid[empty[depth]] = static_cast<uint8_t>(std::countr_zero(bit));
            Run(depth + 1);
            rowUsed[r] &= static_cast<uint16_t>(~bit);
            columnUsed[k] &= static_cast<uint16_t>(~bit);
            boxUsed[b] &= static_cast<uint16_t>(~bit);
        }
        grid[empty[depth]] = 0;
    }
};

}  // namespace

int ReferenceCountSolutions(const uint8_t grid[81], int limit, uint8_t* solution)
{
    Search search;
    // The count is capped at the limit, so a limit of 2 tells a unique puzzle from one with
    // several solutions.
    if (limit < 1 || !search.Load(grid)) return 0;
    search.limit = limit;
    search.firstSolution = solution;
    search.Run(0);
    return search.found;
}

bool ReferenceHasSolutionWithout(const uint8_t grid[81], int cell, int digit)
{
    Search search;
    if (!search.Load(grid)) return false;
    search.forbiddenCell = cell;
    search.forbiddenBit = static_cast<uint16_t>(1u << digit);
    search.limit = 1;
    search.Run(0);
    return search.found > 0;
}

bool IsValidCompleteGrid(const uint8_t grid[81])
{
    uint16_t rows[9] = {}, columns[9] = {}, boxes[9] = {};
    for (int cell = 0; cell < 81; ++cell) {
        if (grid[cell] < 1 || grid[cell] > 9) return false;
        const uint16_t bit = static_cast<uint16_t>(1u << grid[cell]);
        rows[RowOf(cell)] |= bit;
        columns[ColumnOf(cell)] |= bit;
        boxes[BoxOf(cell)] |= bit;
    }
    for (int i = 0; i < 9; ++i)
        if (rows[i] != allDigits || columns[i] != allDigits || boxes[i] != allDigits) return false;
    return true;
}
