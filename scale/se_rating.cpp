#include "scale/se_rating.h"

#include <bit>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "grading/grid_geometry.h"

namespace scale {

namespace {

constexpr SeTechniqueInfo techniques[] = {
    {SeTechnique::FullHouse, 10, "Full House"},
    {SeTechnique::HiddenSingleInBox, 12, "Hidden Single"},
    {SeTechnique::HiddenSingleInLine, 15, "Hidden Single"},
    {SeTechnique::DirectPointing, 17, "Direct Pointing"},
    {SeTechnique::DirectClaiming, 19, "Direct Claiming"},
    {SeTechnique::DirectHiddenPair, 20, "Direct Hidden Pair"},
    {SeTechnique::NakedSingle, 23, "Naked Single"},
    {SeTechnique::DirectHiddenTriple, 25, "Direct Hidden Triplet"},
    {SeTechnique::Pointing, 26, "Pointing"},
    {SeTechnique::Claiming, 28, "Claiming"},
    {SeTechnique::NakedPair, 30, "Naked Pair"},
    {SeTechnique::XWing, 32, "X-Wing"},
    {SeTechnique::HiddenPair, 34, "Hidden Pair"},
    {SeTechnique::NakedTriple, 36, "Naked Triplet"},
    {SeTechnique::Swordfish, 38, "Swordfish"},
    {SeTechnique::HiddenTriple, 40, "Hidden Triplet"},
    {SeTechnique::XYWing, 42, "XY-Wing"},
    {SeTechnique::XYZWing, 44, "XYZ-Wing"},
};
constexpr int techniqueCount = sizeof techniques / sizeof techniques[0];

int TenthsOf(SeTechnique technique) { return techniques[static_cast<int>(technique)].tenths; }

// The ratings a puzzle within these techniques can have: every technique's but a direct
// claiming's. Where a digit's places in a line lie in one box and leave it one place outside
// that box in a parallel line, the band's third box holds the digit only on the third line:
// a hidden single in that box, or a direct pointing along that line leaving the other box
// one place, comes first. (A full house alone, 1.0, needs at least 54 givens: each of its
// empty cells is the last of some unit, a different unit for each.)
constexpr int values[] = {10, 12, 15, 17, 20, 23, 25, 26, 28, 30, 32, 34, 36, 38, 40, 42, 44};

// Units as SE visits them: boxes, then columns, then rows (the engine's units 18..26, 9..17
// and 0..8).
constexpr int boxes[9] = {18, 19, 20, 21, 22, 23, 24, 25, 26};
constexpr int columns[9] = {9, 10, 11, 12, 13, 14, 15, 16, 17};
constexpr int rows[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
constexpr const int* unitKinds[3] = {boxes, columns, rows};
constexpr int boxKind = 0, columnKind = 1, rowKind = 2;
constexpr uint32_t allUnits = (1u << 27) - 1;

// Visits the units that `unseen` still holds in SE's order, taking each out of it before
// the visit, until a visit returns true.
template <class Visit>
bool VisitUnseenUnits(uint32_t& unseen, Visit visit)
{
    for (const int* kind : unitKinds)
        for (int i = 0; i < 9; ++i) {
            const int unit = kind[i];
            if (!(unseen & (1u << unit))) continue;
            unseen &= ~(1u << unit);
            if (visit(unit)) return true;
        }
    return false;
}

// The units of a band (rows 0..2 and their boxes for band 0) or a stack (columns) as a set,
// the band or stack of the line given.
uint32_t ChuteOf(int line)
{
    if (line < 9) return (7u << (line / 3 * 3)) | (7u << (18 + line / 3 * 3));
    const int stack = (line - 9) / 3;
    return (7u << (9 + stack * 3)) | (0x49u << (18 + stack));
}

int Cardinality(unsigned bits) { return std::popcount(bits); }
bool IsOne(unsigned bits) { return std::has_single_bit(bits); }
bool MoreThanOne(unsigned bits) { return (bits & (bits - 1)) != 0; }

// How units meet, built once. inside[a][b]: the positions of unit a whose cells lie in unit
// b. crossing[u][kind]: the three units of that kind (boxKind, columnKind, rowKind) that
// cross unit u, a box and a line, ascending.
struct Crossings {
    uint16_t inside[27][27] = {};
    int crossing[27][3][3] = {};
    Crossings()
    {
        for (int a = 0; a < 27; ++a)
            for (int j = 0; j < 9; ++j) {
                const uint8_t* units = gridGeometry.unitsOf[gridGeometry.unitCells[a][j]];
                for (int k = 0; k < 3; ++k) inside[a][units[k]] |= static_cast<uint16_t>(1u << j);
            }
        for (int u = 0; u < 27; ++u)
            for (int kind = 0; kind < 3; ++kind) {
                int found = 0;
                for (int i = 0; i < 9; ++i) {
                    const int other = unitKinds[kind][i];
                    if ((u >= 18) != (other >= 18) && inside[u][other] && found < 3) crossing[u][kind][found++] = other;
                }
            }
    }
};

const Crossings& TheCrossings()
{
    static const Crossings crossings;
    return crossings;
}

int CellAt(int unit, int position) { return gridGeometry.unitCells[unit][position]; }

// Calls visit(set) for every set of `size` (2 or 3) of the members (bit i for member i) in
// ascending order of the sets as numbers, until visit returns true; returns whether one did.
template <class Visit>
bool ForEachTuple(unsigned members, int size, Visit visit)
{
    for (unsigned c = members; c; c &= c - 1) {
        const unsigned highest = c & -c;
        for (unsigned b = members & (highest - 1); b; b &= b - 1) {
            const unsigned pair = highest | (b & -b);
            if (size == 2) {
                if (visit(pair)) return true;
                continue;
            }
            for (unsigned a = members & ((b & -b) - 1); a; a &= a - 1)
                if (visit(pair | (a & -a))) return true;
        }
    }
    return false;
}

// The puzzle as SE's solver holds it: the digits placed and each empty cell's candidates,
// with what the techniques ask for at every turn kept up to date beside them: each digit's
// places in each unit and cells in the grid, each unit's empty cells and how often each
// digit stands placed. The units changed since the techniques last asked are kept too (bit
// u for unit u), and the singles are noted as they arise, for the quick path to take
// without sweeping the grid for them.
class Grid {
public:
    // Builds the grid of the givens at once (placing them one by one costs several times
    // more), noting the singles it holds already.
    explicit Grid(const uint8_t givens[81])
    {
        unsigned used[27] = {};
        for (int x = 0; x < 81; ++x) {
            if (!givens[x]) continue;
            ++placed_[givens[x]];
            --empty_;
            for (const uint8_t unit : gridGeometry.unitsOf[x]) {
                used[unit] |= 1u << givens[x];
                --emptyIn_[unit];
            }
        }
        std::memset(positions_, 0, sizeof positions_);
        for (int x = 0; x < 81; ++x) {
            const uint8_t* units = gridGeometry.unitsOf[x];
            const unsigned m = givens[x] ? 0 : 0x3FEu & ~(used[units[0]] | used[units[1]] | used[units[2]]);
            candidates_[x] = static_cast<uint16_t>(m);
            if (IsOne(m)) nakedSingles.Add(x);
            for (unsigned bits = m; bits; bits &= bits - 1) cells_[std::countr_zero(bits)] |= CellSet{1} << x;
            for (int k = 0; k < 3; ++k)
                for (unsigned bits = m; bits; bits &= bits - 1)
                    positions_[units[k]][std::countr_zero(bits)] |= static_cast<uint16_t>(1u << gridGeometry.positionIn[x][k]);
        }
        for (int unit = 0; unit < 27; ++unit) {
            if (emptyIn_[unit] == 1) fullHouses.Add(unit);
            for (int d = 1; d <= 9; ++d)
                if (IsOne(positions_[unit][d])) (unit >= 18 ? boxSingles : lineSingles).Add(16 * unit + d);
        }
    }

    // What has become a single, each noted once, when it became one: a unit left one empty
    // cell, a digit left one place in a box or in a line (as 16 * unit + digit), a cell left
    // one candidate. Taking a note off does not say it still holds.
    struct Notes {
        uint16_t items[162];  // the most there can be: a digit left one place in each line
        int count = 0;
        void Add(int item) { items[count++] = static_cast<uint16_t>(item); }
        bool Take(int& item) { return count > 0 && (item = items[--count], true); }
    };
    Notes fullHouses, boxSingles, lineSingles, nakedSingles;

    int Empty() const { return empty_; }
    unsigned Candidates(int cell) const { return candidates_[cell]; }
    // The positions 0..8 of the unit's cells that hold `digit` as a candidate.
    unsigned Positions(int unit, int digit) const { return positions_[unit][digit]; }
    int EmptyIn(int unit) const { return emptyIn_[unit]; }
    int Occurrences(int digit) const { return placed_[digit]; }
    // The units changed since the last call.
    uint32_t TakeChanged() { return std::exchange(changed_, 0); }

    void Place(int cell, int digit)
    {
        Remove(cell, candidates_[cell] & ~(1u << digit));
        candidates_[cell] = 0;
        cells_[digit] &= ~(CellSet{1} << cell);
        --empty_;
        ++placed_[digit];
        const uint8_t* units = gridGeometry.unitsOf[cell];
        for (int k = 0; k < 3; ++k) {
            positions_[units[k]][digit] = 0;
            if (--emptyIn_[units[k]] == 1) fullHouses.Add(units[k]);
        }
        changed_ |= UnitsOf(cell);
        // The digit leaves the peers that had it, and its places in their units other than
        // the cell's own, whose places of it are all gone.
        const CellSet had = cells_[digit] & gridGeometry.peerSet[cell];
        cells_[digit] &= ~had;
        for (int word = 0; word < 2; ++word)
            for (uint64_t bits = static_cast<uint64_t>(had >> (64 * word)); bits; bits &= bits - 1) {
                const int peer = std::countr_zero(bits) + 64 * word;
                candidates_[peer] = static_cast<uint16_t>(candidates_[peer] & ~(1u << digit));
                if (IsOne(candidates_[peer])) nakedSingles.Add(peer);
                for (int k = 0; k < 3; ++k) {
                    const int unit = gridGeometry.unitsOf[peer][k];
                    if (unit == units[k]) continue;
                    uint16_t& positions = positions_[unit][digit];
                    positions = static_cast<uint16_t>(positions & ~(1u << gridGeometry.positionIn[peer][k]));
                    changed_ |= 1u << unit;
                    if (IsOne(positions)) (unit >= 18 ? boxSingles : lineSingles).Add(16 * unit + digit);
                }
            }
    }

    // Takes the digits away from the cell's candidates; whether any was there.
    bool Remove(int cell, unsigned digits)
    {
        digits &= candidates_[cell];
        if (!digits) return false;
        candidates_[cell] = static_cast<uint16_t>(candidates_[cell] & ~digits);
        if (IsOne(candidates_[cell])) nakedSingles.Add(cell);
        changed_ |= UnitsOf(cell);
        for (unsigned m = digits; m; m &= m - 1) cells_[std::countr_zero(m)] &= ~(CellSet{1} << cell);
        for (int k = 0; k < 3; ++k) {
            const int unit = gridGeometry.unitsOf[cell][k];
            const auto keep = static_cast<uint16_t>(~(1u << gridGeometry.positionIn[cell][k]));
            for (unsigned m = digits; m; m &= m - 1) {
                const int d = std::countr_zero(m);
                if (IsOne(positions_[unit][d] &= keep)) (unit >= 18 ? boxSingles : lineSingles).Add(16 * unit + d);
            }
        }
        return true;
    }

private:
    // The cell's row, column and box, as a set of units.
    static uint32_t UnitsOf(int cell)
    {
        const uint8_t* units = gridGeometry.unitsOf[cell];
        return (1u << units[0]) | (1u << units[1]) | (1u << units[2]);
    }

    uint16_t candidates_[81];
    CellSet cells_[10] = {};  // the cells that hold each digit as a candidate
    uint16_t positions_[27][10];
    uint8_t emptyIn_[27] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    uint8_t placed_[10] = {};
    int empty_ = 81;
    uint32_t changed_ = allUnits;
};

// A step's record: its units, in order, and its digits; cells and a placement are added
// where the technique has them.
SeStep StepOf(std::initializer_list<int> units, unsigned digits)
{
    SeStep step;
    int n = 0;
    for (const int unit : units) step.units[n++] = unit;
    step.digits = digits;
    return step;
}

SeStep Placing(SeStep step, int cell, int digit)
{
    step.placedCell = cell;
    step.placedDigit = digit;
    return step;
}

// The cells at the positions of a unit.
SeStep WithCells(SeStep step, int unit, unsigned positions)
{
    int n = 0;
    for (unsigned j = positions; j && n < 3; j &= j - 1) step.cells[n++] = CellAt(unit, std::countr_zero(j));
    return step;
}

// The techniques. Each finds its first instance in SE's order and applies it, saying what it
// saw, and returns whether it found one.
class Techniques {
public:
    explicit Techniques(Grid& grid) : grid_(grid), crossings_(TheCrossings())
    {
        for (auto& kinds : unseen_) kinds[0] = kinds[1] = allUnits;
    }

    // For the quick path, the rating so far: where the plain hidden pair or triple is within
    // it, the direct form need only look at the units too small for the plain form (which,
    // with the singles, does all the direct form does in the others).
    void SetCeiling(int tenths)
    {
        plainWithin_[0] = TenthsOf(SeTechnique::HiddenPair) <= tenths;
        plainWithin_[1] = TenthsOf(SeTechnique::HiddenTriple) <= tenths;
    }

    bool Apply(SeTechnique technique, SeStep& seen)
    {
        if (const uint32_t changed = grid_.TakeChanged()) {
            for (auto& kinds : unseen_) kinds[0] |= changed, kinds[1] |= changed;
            for (uint32_t& stale : confinedStale_) stale |= changed;
        }
        switch (technique) {
        case SeTechnique::FullHouse: return Single(unitKinds, 3, true, seen);
        case SeTechnique::HiddenSingleInBox: return Single(unitKinds, 1, false, seen);
        case SeTechnique::HiddenSingleInLine: return Single(unitKinds + 1, 2, false, seen);
        case SeTechnique::DirectPointing: return Intersection(technique, true, true, seen);
        case SeTechnique::DirectClaiming: return Intersection(technique, false, true, seen);
        case SeTechnique::DirectHiddenPair: return HiddenSubset(technique, 2, true, seen);
        case SeTechnique::NakedSingle: return NakedSingle(seen);
        case SeTechnique::DirectHiddenTriple: return HiddenSubset(technique, 3, true, seen);
        case SeTechnique::Pointing: return Intersection(technique, true, false, seen);
        case SeTechnique::Claiming: return Intersection(technique, false, false, seen);
        case SeTechnique::NakedPair: return NakedSubset(technique, 2, seen);
        case SeTechnique::XWing: return Fish(2, seen);
        case SeTechnique::HiddenPair: return HiddenSubset(technique, 2, false, seen);
        case SeTechnique::NakedTriple: return NakedSubset(technique, 3, seen);
        case SeTechnique::Swordfish: return Fish(3, seen);
        case SeTechnique::HiddenTriple: return HiddenSubset(technique, 3, false, seen);
        case SeTechnique::XYWing: return Wing(false, seen);
        case SeTechnique::XYZWing: return Wing(true, seen);
        }
        return false;
    }

private:
    // A digit with one place left in a unit: in a unit with one empty cell (a full house,
    // `alone`) or with more (a hidden single), over the units of the kinds given in turn.
    bool Single(const int* const* kinds, int kindCount, bool alone, SeStep& seen)
    {
        for (int k = 0; k < kindCount; ++k) {
            for (int i = 0; i < 9; ++i) {
                const int unit = kinds[k][i];
                if ((grid_.EmptyIn(unit) == 1) != alone) continue;
                for (int d = 1; d <= 9; ++d) {
                    const unsigned positions = grid_.Positions(unit, d);
                    if (!IsOne(positions)) continue;
                    const int cell = CellAt(unit, std::countr_zero(positions));
                    seen = Placing(StepOf({unit}, 1u << d), cell, d);
                    grid_.Place(cell, d);
                    return true;
                }
            }
        }
        return false;
    }

    bool NakedSingle(SeStep& seen)
    {
        for (int x = 0; x < 81; ++x) {
            const unsigned m = grid_.Candidates(x);
            if (!IsOne(m)) continue;
            seen = Placing(StepOf({}, m), x, std::countr_zero(m));
            grid_.Place(x, std::countr_zero(m));
            return true;
        }
        return false;
    }

    // A digit whose places in unit 1 (more than one) all lie in unit 2, where a box crosses a
    // line. Pointing: unit 1 a box, with unit 2 a column and then a row; claiming: unit 1 a
    // column and then a row, unit 2 a box. The digit leaves the rest of unit 2; the direct
    // form counts only when that leaves it one place in another unit of unit 1's kind that
    // crosses unit 2, and makes only that placement. Only a change to unit 1 can make the
    // plain forms apply, and only one within its band (with rows) or stack (with columns)
    // the direct forms: what has not changed since the technique last found nothing is
    // passed over.
    bool Intersection(SeTechnique technique, bool pointing, bool direct, SeStep& seen)
    {
        for (int kind = 0; kind < 2; ++kind) {
            const int lineKind = kind == 0 ? columnKind : rowKind;
            const int kind1 = pointing ? boxKind : lineKind, kind2 = pointing ? lineKind : boxKind;
            uint32_t& unseen = unseen_[static_cast<int>(technique)][kind];
            for (int i1 = 0; i1 < 9; ++i1) {
                const int unit1 = unitKinds[kind1][i1];
                const int* crossing = crossings_.crossing[unit1][kind2];
                const int line = pointing ? crossing[0] : unit1;
                if (!(unseen & (direct ? ChuteOf(line) : 1u << unit1))) continue;
                const unsigned* confined = Confined(unit1, kind2);
                for (int i2 = 0; i2 < 3; ++i2) {
                    const int unit2 = crossing[i2];
                    for (unsigned m = confined[i2]; m; m &= m - 1) {
                        const int d = std::countr_zero(m);
                        if (direct) {
                            if (FollowingSingle(kind1, unit1, unit2, d, seen)) return true;
                            continue;
                        }
                        bool removed = false;
                        for (unsigned j = grid_.Positions(unit2, d) & ~crossings_.inside[unit2][unit1]; j; j &= j - 1)
                            removed |= grid_.Remove(CellAt(unit2, std::countr_zero(j)), 1u << d);
                        if (removed) {
                            seen = StepOf({unit1, unit2}, 1u << d);
                            return true;
                        }
                    }
                }
            }
            unseen = 0;
        }
        return false;
    }

    // For each of the three units of kind `kind2` that cross unit 1, the digits whose places
    // in unit 1 number more than one and all lie in that unit: read off the candidates of the
    // three cells where each crosses unit 1, the digits of one or more of them and of two or
    // more. Kept until unit 1 changes: the four intersections ask for the same.
    const unsigned* Confined(int unit1, int kind2)
    {
        unsigned* confined = confined_[unit1][kind2];
        if (!(confinedStale_[kind2] & (1u << unit1))) return confined;
        confinedStale_[kind2] &= ~(1u << unit1);
        const int* crossing = crossings_.crossing[unit1][kind2];
        unsigned once[3], twice[3];
        for (int k = 0; k < 3; ++k) {
            once[k] = twice[k] = 0;
            for (unsigned j = crossings_.inside[unit1][crossing[k]]; j; j &= j - 1) {
                const unsigned m = grid_.Candidates(CellAt(unit1, std::countr_zero(j)));
                twice[k] |= once[k] & m;
                once[k] |= m;
            }
        }
        for (int k = 0; k < 3; ++k) confined[k] = twice[k] & ~once[(k + 1) % 3] & ~once[(k + 2) % 3];
        return confined;
    }

    // A direct intersection's single: the digit leaves unit 2 outside unit 1 and so keeps one
    // place in another unit of unit 1's kind that crosses unit 2, where it is placed.
    bool FollowingSingle(int kind1, int unit1, int unit2, int d, SeStep& seen)
    {
        for (const int unit3 : crossings_.crossing[unit2][kind1]) {
            const unsigned positions = grid_.Positions(unit3, d);
            const unsigned remain = positions & ~crossings_.inside[unit3][unit2];
            if (unit3 == unit1 || !MoreThanOne(positions) || !IsOne(remain)) continue;
            const int cell = CellAt(unit3, std::countr_zero(remain));
            seen = Placing(StepOf({unit1, unit2, unit3}, 1u << d), cell, d);
            grid_.Place(cell, d);
            return true;
        }
        return false;
    }

    // Hidden subsets: `size` digits, each with more than one place in a unit, whose places
    // there number `size`. In a unit of more than twice `size` empty cells, every other digit
    // leaves those cells. The direct form, in a unit of more than `size` empty cells, counts
    // only when another digit keeps one place in the unit outside them, where it is placed.
    bool HiddenSubset(SeTechnique technique, int size, bool direct, SeStep& seen)
    {
        return VisitUnseenUnits(unseen_[static_cast<int>(technique)][0], [&](int unit) {
            const int empty = grid_.EmptyIn(unit);
            if (empty <= (direct ? size : 2 * size) || (direct && empty > 2 * size && plainWithin_[size - 2])) return false;
            unsigned positionsOf[10];
            unsigned fitting = 0;  // the digits that may take part: two to `size` places
            for (int d = 1; d <= 9; ++d) {
                positionsOf[d] = grid_.Positions(unit, d);
                const unsigned places = static_cast<unsigned>(Cardinality(positionsOf[d]));
                fitting |= static_cast<unsigned>(places - 2 <= static_cast<unsigned>(size - 2)) << (d - 1);
            }
            if (Cardinality(fitting) < size) return false;
            bool applied = false;
            ForEachTuple(fitting, size, [&](unsigned tuple) {
                unsigned common = 0;
                for (unsigned k = tuple; k; k &= k - 1) common |= positionsOf[std::countr_zero(k) + 1];
                if (Cardinality(common) != size) return false;
                const unsigned digits = tuple << 1;
                if (direct) {
                    for (int v = 1; v <= 9; ++v) {
                        const unsigned remain = positionsOf[v] & ~common;
                        if ((digits & (1u << v)) || !MoreThanOne(positionsOf[v]) || !IsOne(remain)) continue;
                        const int cell = CellAt(unit, std::countr_zero(remain));
                        seen = Placing(WithCells(StepOf({unit}, digits), unit, common), cell, v);
                        grid_.Place(cell, v);
                        return applied = true;
                    }
                    return false;
                }
                for (unsigned j = common; j; j &= j - 1)
                    applied |= grid_.Remove(CellAt(unit, std::countr_zero(j)), 0x3FEu & ~digits);
                if (applied) seen = WithCells(StepOf({unit}, digits), unit, common);
                return applied;
            });
            return applied;
        });
    }

    // Naked subsets: `size` cells of a unit, each with more than one candidate, whose
    // candidates number `size`, in a unit of at least twice `size` empty cells; those digits
    // leave the unit's other cells.
    bool NakedSubset(SeTechnique technique, int size, SeStep& seen)
    {
        return VisitUnseenUnits(unseen_[static_cast<int>(technique)][0], [&](int unit) {
            if (grid_.EmptyIn(unit) < 2 * size) return false;
            unsigned fitting = 0;  // the cells that may take part: two to `size` candidates
            for (int j = 0; j < 9; ++j) {
                const int count = Cardinality(grid_.Candidates(CellAt(unit, j)));
                if (count > 1 && count <= size) fitting |= 1u << j;
            }
            if (Cardinality(fitting) < size) return false;
            return ForEachTuple(fitting, size, [&](unsigned tuple) {
                unsigned common = 0;
                for (unsigned k = tuple; k; k &= k - 1) common |= grid_.Candidates(CellAt(unit, std::countr_zero(k)));
                if (Cardinality(common) != size) return false;
                bool removed = false;
                for (int j = 0; j < 9; ++j)
                    if (!(tuple & (1u << j))) removed |= grid_.Remove(CellAt(unit, j), common);
                if (removed) seen = WithCells(StepOf({unit}, common), unit, tuple);
                return removed;
            });
        });
    }

    // Fish of `size`: base lines (columns, then rows) where a digit placed at most
    // 9 - 2 * size times has more than one place each, all in `size` cover lines; the digit
    // leaves the cover lines' other cells.
    bool Fish(int size, SeStep& seen)
    {
        for (const bool baseColumns : {true, false}) {
            const int* bases = baseColumns ? columns : rows;
            const int* covers = baseColumns ? rows : columns;
            // The digits that may take part in each base line: two to `size` places there.
            unsigned fitting[9] = {};
            unsigned members = 0;
            for (int d = 1; d <= 9; ++d) {
                if (grid_.Occurrences(d) + 2 * size > 9) continue;
                for (int i = 0; i < 9; ++i) {
                    const unsigned places = static_cast<unsigned>(Cardinality(grid_.Positions(bases[i], d)));
                    fitting[i] |= static_cast<unsigned>(places - 2 <= static_cast<unsigned>(size - 2)) << d;
                }
            }
            for (int i = 0; i < 9; ++i) members |= static_cast<unsigned>(fitting[i] != 0) << i;
            const bool applied = ForEachTuple(members, size, [&](unsigned tuple) {
                unsigned digits = 0x3FE;
                for (unsigned k = tuple; k; k &= k - 1) digits &= fitting[std::countr_zero(k)];
                for (; digits; digits &= digits - 1) {
                    const int d = std::countr_zero(digits);
                    unsigned common = 0;
                    for (unsigned k = tuple; k; k &= k - 1) common |= grid_.Positions(bases[std::countr_zero(k)], d);
                    if (Cardinality(common) != size) continue;
                    bool removed = false;
                    for (unsigned m = common; m; m &= m - 1) {
                        const int cover = covers[std::countr_zero(m)];
                        for (unsigned j = grid_.Positions(cover, d) & ~tuple; j; j &= j - 1)
                            removed |= grid_.Remove(CellAt(cover, std::countr_zero(j)), 1u << d);
                    }
                    if (removed) {
                        seen = StepOf({}, 1u << d);
                        int n = 0;
                        for (unsigned k = tuple; k; k &= k - 1) seen.units[n++] = bases[std::countr_zero(k)];
                        for (unsigned k = common; k; k &= k - 1) seen.units[n++] = covers[std::countr_zero(k)];
                        return true;
                    }
                }
                return false;
            });
            if (applied) return true;
        }
        return false;
    }

    // XY-Wing (a pivot of two candidates) and XYZ-Wing (of three): two pincers of two
    // candidates, seen by the pivot, that make the wing with it; their common digit leaves
    // the cells that see both pincers (and the pivot, for the XYZ-Wing).
    bool Wing(bool xyz, SeStep& seen)
    {
        const int wanted = xyz ? 3 : 2;
        // The pincers are cells of two candidates, each a peer of the pivot: only those count.
        unsigned pairCell[81];
        for (int x = 0; x < 81; ++x) pairCell[x] = Cardinality(grid_.Candidates(x)) == 2;
        for (int pivot = 0; pivot < 81; ++pivot) {
            const unsigned xy = grid_.Candidates(pivot);
            if (Cardinality(xy) != wanted) continue;
            uint8_t pincers[20];
            int count = 0;
            for (const uint8_t peer : gridGeometry.peers[pivot]) {
                pincers[count] = peer;
                count += static_cast<int>(pairCell[peer]);
            }
            for (int i = 0; i < count; ++i) {
                const uint8_t xzCell = pincers[i];
                const unsigned xz = grid_.Candidates(xzCell);
                if (Cardinality(xy & ~xz) != 1) continue;
                for (int k = 0; k < count; ++k) {
                    const uint8_t yzCell = pincers[k];
                    const unsigned yz = grid_.Candidates(yzCell);
                    const unsigned all = xy | xz | yz, common = xy & xz & yz;
                    if (Cardinality(all) != 3 || Cardinality(common) != (xyz ? 1 : 0)) continue;
                    const unsigned z = xz & yz;
                    bool removed = false;
                    for (const uint8_t victim : gridGeometry.peers[xzCell]) {
                        if (victim == pivot || victim == yzCell || !gridGeometry.isPeer[yzCell][victim]) continue;
                        if (xyz && !gridGeometry.isPeer[pivot][victim]) continue;
                        removed |= grid_.Remove(victim, z);
                    }
                    if (removed) {
                        seen = StepOf({}, z);
                        const int cells[3] = {pivot, xzCell, yzCell};
                        for (int k = 0; k < 3; ++k) {
                            seen.cells[k] = cells[k];
                            seen.cellCandidates[k] = grid_.Candidates(cells[k]);
                        }
                        return true;
                    }
                }
            }
        }
        return false;
    }

    Grid& grid_;
    const Crossings& crossings_;
    // For each technique, the units changed since it last found nothing there (for each of
    // an intersection's two kinds): the subsets look only at those, the intersections at
    // those and at the bands and stacks that hold them.
    uint32_t unseen_[techniqueCount][2];
    bool plainWithin_[2] = {false, false};  // the hidden pair's and the hidden triple's
    // Confined's answers, by unit and kind of the crossing units, and the units whose
    // answers are out of date, by that kind.
    unsigned confined_[27][3][3];
    uint32_t confinedStale_[3] = {allUnits, allUnits, allUnits};
};

// Makes every single the notes hold that still holds and is rated `ceiling` or less, and
// those they lead to, until none is left: the quick path's way through the singles.
void TakeSingles(Grid& grid, int ceiling)
{
    for (bool placed = true; placed;) {
        placed = false;
        int item;
        // A unit's last empty cell takes the digit that has one place left there.
        while (TenthsOf(SeTechnique::FullHouse) <= ceiling && grid.fullHouses.Take(item))
            for (int d = 1; d <= 9; ++d)
                if (IsOne(grid.Positions(item, d))) {
                    grid.Place(CellAt(item, std::countr_zero(grid.Positions(item, d))), d);
                    placed = true;
                }
        for (Grid::Notes* notes : {&grid.boxSingles, &grid.lineSingles}) {
            if (TenthsOf(notes == &grid.boxSingles ? SeTechnique::HiddenSingleInBox : SeTechnique::HiddenSingleInLine) > ceiling)
                continue;
            while (notes->Take(item)) {
                const int unit = item / 16, d = item % 16;
                if (!IsOne(grid.Positions(unit, d))) continue;
                grid.Place(CellAt(unit, std::countr_zero(grid.Positions(unit, d))), d);
                placed = true;
            }
        }
        if (TenthsOf(SeTechnique::NakedSingle) <= ceiling)
            while (grid.nakedSingles.Take(item)) {
                if (!IsOne(grid.Candidates(item))) continue;
                grid.Place(item, std::countr_zero(grid.Candidates(item)));
                placed = true;
            }
    }
}

// Whether the quick path, with the rating at `ceiling`, has nothing to gain from the
// technique: a single it takes as it arises, or a direct pointing or claiming once the plain
// form is within the rating (which, with the singles, does all the direct form does).
bool Spent(SeTechnique technique, int ceiling)
{
    switch (technique) {
    case SeTechnique::FullHouse:
    case SeTechnique::HiddenSingleInBox:
    case SeTechnique::HiddenSingleInLine:
    case SeTechnique::NakedSingle: return TenthsOf(technique) <= ceiling;
    case SeTechnique::DirectPointing: return TenthsOf(SeTechnique::Pointing) <= ceiling;
    case SeTechnique::DirectClaiming: return TenthsOf(SeTechnique::Claiming) <= ceiling;
    default: return false;
    }
}

// SE's own path takes, at every turn, the first instance of the easiest technique that
// applies. Every technique only takes candidates away, so what the techniques up to a rating
// can do from a grid does not depend on the order they go in: the grids where SE's path first
// needs a harder technique, and the instance it takes there, are those where everything up
// to the rating so far has been done, in whatever order. The quick path therefore makes the
// singles up to the rating so far as they arise, and looks further, in SE's order, only when
// they are spent, passing over what can no longer add to them.
//
// The path from the givens, its rating known to be at least `floor` (0 when nothing is
// known): the step that sets the rating is found only when the rating ends above the floor.
SeRating Rate(const uint8_t givens[81], SePath path, int floor)
{
    Grid grid(givens);
    Techniques techniquesOn(grid);
    SeRating rating;
    rating.tenths = floor;
    const bool quick = path == SePath::Quick;
    while (grid.Empty() > 0) {
        if (quick) {
            TakeSingles(grid, rating.tenths);
            if (grid.Empty() == 0) break;
        }
        SeStep seen;
        if (quick) techniquesOn.SetCeiling(rating.tenths);
        int t = 0;
        while (t < techniqueCount) {
            const SeTechnique technique = techniques[t].technique;
            if (!(quick && Spent(technique, rating.tenths)) && techniquesOn.Apply(technique, seen)) break;
            ++t;
        }
        if (t == techniqueCount) return SeRating{};  // beyond the techniques here
        if (techniques[t].tenths > rating.tenths) {
            rating.tenths = techniques[t].tenths;
            rating.hardest = seen;
            rating.hardest.technique = techniques[t].technique;
        }
    }
    return rating;
}

}  // namespace

std::span<const SeTechniqueInfo> SeTechniques() { return techniques; }

std::span<const int> SeValues() { return values; }

std::string SeText(int tenths)
{
    return tenths == 0 ? ">4.4" : std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::string SeRating::Text() const { return SeText(tenths); }

SeRange SeRangeOfLevel(int level)
{
    switch (level) {
    case 1: return {10, 23};
    case 2: return {17, 34};
    case 3: return {25, 40};
    default: return {42, 44};
    }
}

SeRating RateSe(const uint8_t givens[81], SePath path) { return Rate(givens, path, 0); }

int SeFigure(const uint8_t givens[81], TechniqueCode ladderHardest)
{
    // Below the floor the path would only find what it is known to find; a floor of 0 leaves
    // a puzzle the ladder does not finish to the whole path.
    const int floor = ladderHardest == 0 ? 0 : SeRangeOfLevel(TechniqueLevel(ladderHardest)).min;
    return Rate(givens, SePath::Quick, floor).tenths;
}

}  // namespace scale
