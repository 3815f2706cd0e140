// The exact solver's search: bit boards per band and digit, propagation to a fixed point
// before each branch, and a copy of the whole state (120 bytes) on a guess instead of an undo.
//
// The grid is three bands of three rows. For each band and digit one 27-bit word holds the
// cells of the band where the digit can still go: bit 9 * row + column, row 0..2 within the
// band. A placed digit keeps its own bit, so "exactly one bit in a row" means the row's
// digit is settled, placed or forced.
//
// One band of one digit is a small puzzle of its own: the digit goes once into each of the
// band's three rows and once into each of its three boxes, so the row-box segments that
// hold it form a permutation. A table gives, for the 512 possible sets of occupied
// segments, the segments that lie on at least one permutation; the rest go. That one
// lookup does pointing and box-line reduction within the band, and finds empty rows and
// boxes. Columns tie the bands together: a settled row clears its column in the other two
// bands, and a column with one place left settles there.
//
// The nine words of a band lie side by side, so that the work done for every digit of a
// band at once (taking cells away, counting how many digits a cell still has) can go
// through vector registers. `Lanes` supplies that work: `PortableLanes` below in plain C++, a
// vector version where the processor has one. Everything else is the same code, so every
// path gives the same answers.
//
// Everything here is in an unnamed namespace: each file that includes it compiles its own
// copy with its own instruction set, and the linker can never hand one path's copy of a
// function to another.
#pragma once

#include <bit>
#include <cstdint>

namespace {

constexpr uint32_t rowBits = 0x1FF;                         // one row of a band
constexpr uint32_t bandBits = 0x7FFFFFF;                    // all 27 cells of a band
constexpr uint32_t columnInBand = 1u | 1u << 9 | 1u << 18;  // column 0 of a band's rows

struct Tables {
    // Per row of 9 bits: which of the band's three boxes the row touches (bit k = box k).
    uint8_t boxesOfRow[512];
    // Per set of occupied segments (bit 3 * row + box): those that lie on a permutation.
    uint16_t onPermutation[512];
    // Per set of segments: the cells they cover, as a 27-bit band word.
    uint32_t cellsOfSegments[512];
    // Per cell of a band: its row, and its box, as band words.
    uint32_t rowOf[27], boxOf[27];
};

constexpr Tables MakeTables()
{
    Tables t{};
    for (int row = 0; row < 512; ++row)
        for (int box = 0; box < 3; ++box)
            if (row & (7 << (3 * box))) t.boxesOfRow[row] |= static_cast<uint8_t>(1 << box);
    constexpr int permutations[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (int segments = 0; segments < 512; ++segments) {
        for (const auto& boxFor : permutations) {
            int chosen = 0;
            for (int row = 0; row < 3; ++row) chosen |= 1 << (3 * row + boxFor[row]);
            if ((segments & chosen) == chosen) t.onPermutation[segments] |= static_cast<uint16_t>(chosen);
        }
        for (int bit = 0; bit < 9; ++bit)
            if (segments & (1 << bit)) t.cellsOfSegments[segments] |= 7u << (9 * (bit / 3) + 3 * (bit % 3));
    }
    for (int cell = 0; cell < 27; ++cell) {
        t.rowOf[cell] = rowBits << (9 * (cell / 9));
        t.boxOf[cell] = (7u * columnInBand) << (3 * (cell % 9 / 3));
    }
    return t;
}

constexpr Tables tables = MakeTables();

// The work over the nine digit words of one band, in plain C++.
struct PortableLanes {
    // Takes `cells` out of every digit's word; bit d of the result is set when digit d had
    // any of them.
    static uint32_t TakeCells(uint32_t words[9], uint32_t cells)
    {
        // Every word is written, with no test per digit: the branches cost more than the
        // stores.
        uint32_t had = 0;
        for (int d = 0; d < 9; ++d) {
            had |= static_cast<uint32_t>((words[d] & cells) != 0) << d;
            words[d] &= ~cells;
        }
        return had;
    }

    // The cells that at least one, two and three digits can still take.
    static void CountDigits(const uint32_t words[9], uint32_t& once, uint32_t& twice, uint32_t& thrice)
    {
        once = twice = thrice = 0;
        for (int d = 0; d < 9; ++d) {
            thrice |= twice & words[d];
            twice |= once & words[d];
            once |= words[d];
        }
    }
};

struct State {
    uint32_t places[3][9];  // band, digit 0..8: cells where the digit can go
    uint32_t unsolved[3];   // band: cells without a digit yet
    uint32_t dirty;         // bit 9 * band + digit: that word changed since the band logic ran
    uint32_t touched;       // the same, since the column and cell checks ran
};

constexpr uint32_t allDirty = (1u << 27) - 1;
constexpr uint32_t everyDigit = rowBits;                 // a band's nine dirty bits, band 0
constexpr uint32_t everyBand = 1u | 1u << 9 | 1u << 18;  // a digit's three dirty bits, digit 0

constexpr uint32_t DirtyBit(int band, int digit) { return 1u << (9 * band + digit); }

template <class Lanes>
struct Search {
    int limit = 1;
    int found = 0;
    uint8_t* firstSolution = nullptr;

    // Puts digit d (0..8) in cell `cell` of band b: the other digits leave the cell, d leaves
    // the cell's row and box in the band and its column in the other bands.
    static void Place(State& s, int d, int b, int cell)
    {
        const uint32_t bit = 1u << cell;
        uint32_t* words = s.places[b];
        uint32_t changed = Lanes::TakeCells(words, bit) << (9 * b);
        words[d] |= bit;
        changed &= ~DirtyBit(b, d);
        const uint32_t own = (words[d] & ~(tables.rowOf[cell] | tables.boxOf[cell])) | bit;
        if (own != words[d]) {
            words[d] = own;
            changed |= DirtyBit(b, d);
        }
        const uint32_t column = columnInBand << (cell % 9);
        for (int other = 0; other < 3; ++other)
            if (other != b && (s.places[other][d] & column)) {
                s.places[other][d] &= ~column;
                changed |= DirtyBit(other, d);
            }
        s.unsolved[b] &= ~bit;
        // Only the words that changed need the band logic again.
        s.dirty |= changed;
        s.touched |= changed;
    }

    // The band logic for digit d in band b: drops the segments on no permutation, settles
    // the digit where a row has one place left (the other digits leave those cells), and
    // clears each settled row's column from the other bands. False when a row or box of the
    // band has no place left.
    static bool UpdateBand(State& s, int d, int b)
    {
        const uint32_t cells = s.places[b][d];
        const int segments = tables.boxesOfRow[cells & rowBits] | tables.boxesOfRow[(cells >> 9) & rowBits] << 3 |
                             tables.boxesOfRow[cells >> 18] << 6;
        const int kept = tables.onPermutation[segments];
        if (kept == 0) return false;
        const uint32_t narrowed = cells & tables.cellsOfSegments[kept];
        if (narrowed != cells) {
            s.places[b][d] = narrowed;
            s.touched |= DirtyBit(b, d);
        }
        // A row settled in one segment leaves the other rows no place in that box, so the
        // lookup above has already taken the box from them.
        uint32_t settled = 0;
        for (int row = 0; row < 3; ++row) {
            const uint32_t r = narrowed & (rowBits << (9 * row));
            if (std::has_single_bit(r)) settled |= r;
        }
        if (const uint32_t fresh = settled & s.unsolved[b]) {
            s.unsolved[b] &= ~fresh;
            uint32_t changed = Lanes::TakeCells(s.places[b], fresh) << (9 * b);
            s.places[b][d] = narrowed;
            changed &= ~DirtyBit(b, d);
            s.dirty |= changed;
            s.touched |= changed;
        }
        const uint32_t columns = (settled | settled >> 9 | settled >> 18) & rowBits;
        const uint32_t clear = ~(columns * columnInBand);
        for (int other = 0; other < 3; ++other) {
            if (other == b || !(s.places[other][d] & ~clear)) continue;
            s.places[other][d] &= clear;
            s.dirty |= DirtyBit(other, d);
            s.touched |= DirtyBit(other, d);
        }
        return true;
    }

    // Columns of digit d: each holds the digit once; a column with one place settles there.
    static bool UpdateColumns(State& s, int d)
    {
        uint32_t once = 0, twice = 0;
        for (int b = 0; b < 3; ++b)
            for (int row = 0; row < 3; ++row) {
                const uint32_t r = (s.places[b][d] >> (9 * row)) & rowBits;
                twice |= once & r;
                once |= r;
            }
        if (once != rowBits) return false;
        const uint32_t lone = once & ~twice;
        for (int b = 0; b < 3 && lone; ++b) {
            for (uint32_t forced = s.places[b][d] & (lone * columnInBand) & s.unsolved[b]; forced;
                 forced &= forced - 1) {
                // An earlier placement here may have taken the place; the next round then
                // finds its column empty.
                const int cell = std::countr_zero(forced);
                if (s.places[b][d] & (1u << cell)) Place(s, d, b, cell);
            }
        }
        return true;
    }

    // Cells of band b: none may be left without a digit; a cell with one digit takes it.
    static bool UpdateCells(State& s, int b)
    {
        uint32_t once, twice, thrice;
        Lanes::CountDigits(s.places[b], once, twice, thrice);
        if ((once & s.unsolved[b]) != s.unsolved[b]) return false;
        for (uint32_t singles = s.unsolved[b] & ~twice; singles; singles &= singles - 1) {
            const int cell = std::countr_zero(singles);
            int d = 0;
            while (d < 9 && !(s.places[b][d] & (1u << cell))) ++d;
            if (d == 9) return false;  // an earlier single of this pass took its last digit
            Place(s, d, b, cell);
        }
        return true;
    }

    // Applies the band logic, hidden and naked singles until nothing changes. False when
    // the grid has no solution.
    static bool Propagate(State& s)
    {
        while (s.dirty) {
            while (s.dirty) {
                const int next = std::countr_zero(s.dirty);
                s.dirty &= s.dirty - 1;
                if (!UpdateBand(s, next % 9, next / 9)) return false;
            }
            // Only digits and bands whose words changed since the last checks need them again.
            const uint32_t touched = s.touched;
            s.touched = 0;
            // Naked singles first: they settle more per look than the columns do.
            for (int b = 0; b < 3; ++b)
                if ((touched & everyDigit << (9 * b)) && !UpdateCells(s, b)) return false;
            if (s.dirty) {
                s.touched |= touched;  // the column checks are still owed
                continue;
            }
            for (int d = 0; d < 9; ++d)
                if ((touched & everyBand << d) && !UpdateColumns(s, d)) return false;
        }
        return true;
    }

    // Searches from s, which it changes; each guess works on a copy.
    void Run(State& s)
    {
        if (!Propagate(s)) return;
        if ((s.unsolved[0] | s.unsolved[1] | s.unsolved[2]) == 0) {
            if (found++ == 0 && firstSolution) Write(s, firstSolution);
            return;
        }
        // Branch on a cell with two digits when there is one, else on the cell with fewest.
        int bestBand = -1, bestCell = 0, bestCount = 10;
        for (int b = 0; b < 3 && bestCount > 2; ++b) {
            uint32_t once, twice, thrice;
            Lanes::CountDigits(s.places[b], once, twice, thrice);
            const uint32_t pairs = s.unsolved[b] & twice & ~thrice;
            if (pairs) {
                bestBand = b, bestCell = std::countr_zero(pairs), bestCount = 2;
                break;
            }
            for (uint32_t open = s.unsolved[b]; open; open &= open - 1) {
                const int cell = std::countr_zero(open);
                int count = 0;
                for (int d = 0; d < 9; ++d) count += (s.places[b][d] >> cell) & 1;
                if (count < bestCount) bestBand = b, bestCell = cell, bestCount = count;
            }
        }
        // Without a cell of two digits, a digit with two places left in a column comes first:
        // the band logic sees a band's rows and boxes whole, but a column only when it has
        // one place or none, so three digits that share two places of a column stay hidden
        // from it, and a branch elsewhere would meet them again in every branch below it.
        int pairDigit, pairBand, pairCell;
        if (bestCount > 2 && FindColumnPair(s, pairDigit, pairBand, pairCell)) {
            State guess = s;
            Place(guess, pairDigit, pairBand, pairCell);
            Run(guess);
            if (found >= limit) return;
            // The digit's other place in the column is then its last, and settles.
            s.places[pairBand][pairDigit] &= ~(1u << pairCell);
            s.dirty |= DirtyBit(pairBand, pairDigit);
            s.touched |= DirtyBit(pairBand, pairDigit);
            Run(s);
            return;
        }
        const uint32_t bit = 1u << bestCell;
        for (int d = 0; d < 9 && found < limit; ++d) {
            if (!(s.places[bestBand][d] & bit)) continue;
            State guess = s;
            Place(guess, d, bestBand, bestCell);
            Run(guess);
            s.places[bestBand][d] &= ~bit;  // that digit is done with here
        }
    }

    // The first digit, in digit order, with exactly two places left in some column, and the
    // upper of those places; false when there is none.
    static bool FindColumnPair(const State& s, int& digit, int& band, int& cell)
    {
        for (int d = 0; d < 9; ++d) {
            uint32_t once = 0, twice = 0, thrice = 0;
            for (int b = 0; b < 3; ++b)
                for (int row = 0; row < 3; ++row) {
                    const uint32_t r = (s.places[b][d] >> (9 * row)) & rowBits;
                    thrice |= twice & r;
                    twice |= once & r;
                    once |= r;
                }
            const uint32_t pairs = twice & ~thrice;
            if (!pairs) continue;
            const uint32_t column = columnInBand << std::countr_zero(pairs);
            for (int b = 0; b < 3; ++b)
                if (const uint32_t at = s.places[b][d] & column) {
                    digit = d, band = b, cell = std::countr_zero(at);
                    return true;
                }
        }
        return false;
    }

    static void Write(const State& s, uint8_t* grid)
    {
        for (int b = 0; b < 3; ++b)
            for (int d = 0; d < 9; ++d)
                for (uint32_t cells = s.places[b][d] & bandBits; cells; cells &= cells - 1)
                    grid[27 * b + std::countr_zero(cells)] = static_cast<uint8_t>(d + 1);
    }
};

// The state of a grid's givens; false when they conflict or a value is above 9. Built at
// once from which rows, columns and boxes hold each digit, rather than given by given:
// while digging, grids of sixty givens and more are loaded thousands of times a second.
inline bool Load(const uint8_t grid[81], State& s)
{
    uint32_t given[3] = {}, own[3][9] = {};
    uint16_t rowsWith[9] = {}, columnsWith[9] = {}, boxesWith[9] = {};
    for (int x = 0; x < 81; ++x) {
        const int value = grid[x];
        if (value == 0) continue;
        if (value > 9) return false;
        const int d = value - 1, row = x / 9, column = x % 9, box = row / 3 * 3 + column / 3;
        const uint16_t rowBit = static_cast<uint16_t>(1u << row), columnBit = static_cast<uint16_t>(1u << column),
                       boxBit = static_cast<uint16_t>(1u << box);
        if ((rowsWith[d] & rowBit) || (columnsWith[d] & columnBit) || (boxesWith[d] & boxBit)) return false;
        rowsWith[d] |= rowBit;
        columnsWith[d] |= columnBit;
        boxesWith[d] |= boxBit;
        given[x / 27] |= 1u << (x % 27);
        own[x / 27][d] |= 1u << (x % 27);
    }
    for (int d = 0; d < 9; ++d) {
        const uint32_t columns = columnsWith[d] * columnInBand;
        for (int b = 0; b < 3; ++b) {
            uint32_t excluded = columns;
            for (int i = 0; i < 3; ++i) {
                if (rowsWith[d] & (1u << (3 * b + i))) excluded |= rowBits << (9 * i);
                if (boxesWith[d] & (1u << (3 * b + i))) excluded |= (7u * columnInBand) << (3 * i);
            }
            s.places[b][d] = (bandBits & ~given[b] & ~excluded) | own[b][d];
        }
    }
    for (int b = 0; b < 3; ++b) s.unsolved[b] = bandBits & ~given[b];
    s.dirty = s.touched = allDirty;
    return true;
}

// The two questions the tool asks, on the lanes given.
template <class Lanes>
int CountSolutionsWith(const uint8_t grid[81], int limit, uint8_t* solution)
{
    State s;
    if (limit < 1 || !Load(grid, s)) return 0;
    Search<Lanes> search;
    search.limit = limit;
    search.firstSolution = solution;
    search.Run(s);
    return search.found;
}

template <class Lanes>
bool HasSolutionWithoutWith(const uint8_t grid[81], int cell, int digit)
{
    State s;
    if (cell < 0 || cell > 80 || digit < 1 || digit > 9 || grid[cell] != 0 || !Load(grid, s)) return false;
    s.places[cell / 27][digit - 1] &= ~(1u << (cell % 27));
    Search<Lanes> search;
    search.Run(s);
    return search.found > 0;
}

}  // namespace
