// The eleven techniques on the planes, each searching in the order of the reference engine
// (grading/singles.cpp, subsets.cpp, fish_wings.cpp) so that the first instance it finds
// is the one the reference takes, and the ladder that tries them.
#include <cstring>

#include "grading/subset_enumeration.h"
#include "planes/plane_grid.h"
#include "planes/plane_tables.h"

namespace planes {

namespace {

constexpr bool IsSingle(unsigned mask) { return mask != 0 && (mask & (mask - 1)) == 0; }

// Digits present in exactly one of three masks.
constexpr unsigned InExactlyOne(unsigned a, unsigned b, unsigned c) { return (a ^ b ^ c) & ~(a & b & c); }

// The units (bit u) that hold a cell of the set: each row's nine bits lie side by side, so
// a column meets the set where the rows' bits, laid over each other, hold its bit, and a
// box where its band's rows hold one of its three.
unsigned UnitsMeeting(CellSet cells)
{
    if (!cells) return 0;
    if (cells == ~CellSet{0}) return (1u << 27) - 1;
    unsigned rows = 0, columns = 0, boxes = 0;
    for (int band = 0; band < 3; ++band) {
        unsigned overlaid = 0;
        for (int r = 3 * band; r < 3 * band + 3; ++r) {
            const unsigned row = static_cast<unsigned>(cells >> (9 * r)) & 0x1FF;
            rows |= static_cast<unsigned>(row != 0) << r;
            overlaid |= row;
        }
        columns |= overlaid;
        for (int stack = 0; stack < 3; ++stack)
            boxes |= static_cast<unsigned>((overlaid & (7u << (3 * stack))) != 0) << (3 * band + stack);
    }
    return rows | columns << 9 | boxes << 18;
}

// The bands (bits 0..2) and stacks (bits 3..5) that hold a cell of the set.
unsigned BandsAndStacksMeeting(CellSet cells)
{
    const unsigned units = UnitsMeeting(cells);
    unsigned meeting = 0;
    for (int k = 0; k < 3; ++k) {
        meeting |= static_cast<unsigned>((units >> (3 * k) & 7) != 0) << k;
        meeting |= static_cast<unsigned>((units >> (9 + 3 * k) & 7) != 0) << (3 + k);
    }
    return meeting;
}

}  // namespace

// A naked single is a cell with one candidate left. One pass places them all in ascending
// cell order; a placement takes effect at once, so a later cell that it leaves with a single
// candidate is placed in the same pass, an earlier one in the next.
bool PlaneGrid::NakedSingles()
{
    // The cells in exactly one plane.
    CellSet once = 0, twice = 0;
    for (int d = 1; d <= 9; ++d) {
        twice |= once & planes_[d];
        once |= planes_[d];
    }
    CellSet pending = once & ~twice;
    bool progress = false;
    while (pending) {
        const int x = LowestCell(pending);
        pending &= pending - 1;
        // An earlier placement of this pass may have taken the cell's last candidate.
        const unsigned mask = candidates_[x];
        if (!IsSingle(mask)) continue;
        const int digit = std::countr_zero(mask);
        const CellSet holders = planes_[digit] & tables.peers[x];
        Place(x, digit);
        progress = true;
        // Later peers that this placement left with one candidate join the pass.
        ForEachCell(holders & ~((CellSet{2} << x) - 1), [&](int peer) {
            if (IsSingle(candidates_[peer])) pending |= tables.cell[peer];
        });
    }
    return progress;
}

// A hidden single is a digit with one possible cell in a unit: the first unit (0..26) and,
// within it, the lowest digit.
bool PlaneGrid::HiddenSingle()
{
    unsigned units = UnitsMeeting(ChangedFor(2));
    for (; units; units &= units - 1) {
        const int u = std::countr_zero(units);
        const uint8_t* cells = tables.unitCells[u];
        unsigned once = 0, twice = 0;
        for (int j = 0; j < 9; ++j) {
            twice |= once & candidates_[cells[j]];
            once |= candidates_[cells[j]];
        }
        const unsigned single = once & ~twice;
        if (!single) continue;
        const int d = std::countr_zero(single);
        Place(LowestCell(planes_[d] & tables.unit[u]), d);
        return true;
    }
    Saw(2);
    return false;
}

// Pointing: boxes 0..8, digits 1..9; a digit whose cells in the box lie in one row (or
// column) leaves the rest of it, row and column both before the call returns. Then, only
// when no pointing removed anything, box-line reduction: lines 0..17, digits 1..9. The
// digits that lie in one row or column of a box are found for all digits at once from the
// cells' masks; a pattern in a box or along a line reaches no further than its band and
// stack, so only those where something changed are looked at again.
bool PlaneGrid::PointingBoxLine()
{
    const unsigned changed = hasSeen_[3] ? BandsAndStacksMeeting(ChangedFor(3)) : 0x3F;
    for (int b = 0; b < 9; ++b) {
        if (!(changed & (1u << (b / 3) | 1u << (3 + b % 3)))) continue;
        const uint8_t* cells = tables.unitCells[18 + b];
        unsigned rowDigits[3], columnDigits[3];
        for (int i = 0; i < 3; ++i) {
            rowDigits[i] = candidates_[cells[3 * i]] | candidates_[cells[3 * i + 1]] | candidates_[cells[3 * i + 2]];
            columnDigits[i] = candidates_[cells[i]] | candidates_[cells[i + 3]] | candidates_[cells[i + 6]];
        }
        const unsigned inOneRow = InExactlyOne(rowDigits[0], rowDigits[1], rowDigits[2]);
        const unsigned inOneColumn = InExactlyOne(columnDigits[0], columnDigits[1], columnDigits[2]);
        const CellSet box = tables.unit[18 + b];
        for (unsigned digits = inOneRow | inOneColumn; digits; digits &= digits - 1) {
            const int d = std::countr_zero(digits);
            const uint16_t bit = static_cast<uint16_t>(1u << d);
            bool removed = false;
            if (inOneRow & bit) {
                const int i = (rowDigits[0] & bit) ? 0 : (rowDigits[1] & bit) ? 1 : 2;
                const CellSet rest = planes_[d] & tables.unit[cells[3 * i] / 9] & ~box;
                ForEachCell(rest, [&](int x) { Remove(x, bit); });
                removed = rest != 0;
            }
            if (inOneColumn & bit) {
                const int i = (columnDigits[0] & bit) ? 0 : (columnDigits[1] & bit) ? 1 : 2;
                const CellSet rest = planes_[d] & tables.unit[9 + cells[i] % 9] & ~box;
                ForEachCell(rest, [&](int x) { Remove(x, bit); });
                removed |= rest != 0;
            }
            if (removed) return true;
        }
    }
    for (int u = 0; u < 18; ++u) {
        if (!(changed & (u < 9 ? 1u << (u / 3) : 1u << (3 + (u - 9) / 3)))) continue;
        const uint8_t* cells = tables.unitCells[u];
        unsigned segment[3];
        for (int i = 0; i < 3; ++i)
            segment[i] = candidates_[cells[3 * i]] | candidates_[cells[3 * i + 1]] | candidates_[cells[3 * i + 2]];
        for (unsigned digits = InExactlyOne(segment[0], segment[1], segment[2]); digits; digits &= digits - 1) {
            const int d = std::countr_zero(digits);
            const unsigned bit = 1u << d;
            const int i = (segment[0] & bit) ? 0 : (segment[1] & bit) ? 1 : 2;
            const int box = tables.unitsOf[cells[3 * i]][2];
            const CellSet rest = planes_[d] & tables.unit[box] & ~tables.unit[u];
            if (!rest) continue;
            ForEachCell(rest, [&](int x) { Remove(x, static_cast<uint16_t>(bit)); });
            return true;
        }
    }
    Saw(3);
    return false;
}

// A naked subset is `size` unplaced cells of a unit whose candidates together hold exactly
// `size` digits, which then leave the unit's other cells. Units 0..26; position sets in
// ascending numeric order, among the unplaced cells with at most `size` candidates.
bool PlaneGrid::NakedSubset(int size)
{
    const TechniqueCode code = size == 2 ? 4 : 6;
    unsigned units = UnitsMeeting(ChangedFor(code));
    for (; units; units &= units - 1) {
        const int u = std::countr_zero(units);
        const uint8_t* cells = tables.unitCells[u];
        unsigned pool = 0;
        for (int j = 0; j < 9; ++j)
            pool |= static_cast<unsigned>(!placed_[cells[j]] &
                                          (std::popcount(static_cast<unsigned>(candidates_[cells[j]])) <= size))
                    << j;
        const bool found = ForEachSubsetOfSize(pool, size, [&](unsigned s) {
            unsigned digits = 0;
            ForEachMember(s, [&](int j) { digits |= candidates_[cells[j]]; });
            if (std::popcount(digits) != size) return false;
            bool removed = false;
            for (int j = 0; j < 9; ++j)
                if (!(s & (1u << j))) removed |= Remove(cells[j], static_cast<uint16_t>(digits));
            return removed;
        });
        if (found) return true;
    }
    Saw(code);
    return false;
}

// A hidden subset is `size` digits, none placed in the unit, whose cells in the unit are
// exactly `size` cells: every other digit leaves those cells. Units 0..26; digit sets in
// ascending numeric order (bit k for digit k + 1), among the digits with at most `size`
// places.
bool PlaneGrid::HiddenSubset(int size)
{
    const TechniqueCode code = size == 2 ? 5 : 7;
    unsigned units = UnitsMeeting(ChangedFor(code));
    for (; units; units &= units - 1) {
        const int u = std::countr_zero(units);
        const uint8_t* cells = tables.unitCells[u];
        // The digits with at least one, two, three and four places in the unit.
        unsigned once = 0, twice = 0, thrice = 0, four = 0;
        for (int j = 0; j < 9; ++j) {
            const unsigned m = candidates_[cells[j]];
            four |= thrice & m;
            thrice |= twice & m;
            twice |= once & m;
            once |= m;
        }
        const unsigned tooMany = size == 2 ? thrice : four;
        const unsigned pool = ((~tooMany & ~unitPlaced_[u] & 0x3FEu) >> 1);
        if (std::popcount(pool) < size) continue;
        // The places of the pool's digits, read off their planes.
        unsigned positionsOf[10] = {};
        for (unsigned digits = pool; digits; digits &= digits - 1) {
            const int d = std::countr_zero(digits) + 1;
            const CellSet plane = planes_[d];
            unsigned positions = 0;
            for (int j = 0; j < 9; ++j) positions |= static_cast<unsigned>((plane >> cells[j]) & 1) << j;
            positionsOf[d] = positions;
        }
        const bool found = ForEachSubsetOfSize(pool, size, [&](unsigned s) {
            unsigned positions = 0;
            ForEachMember(s, [&](int k) { positions |= positionsOf[k + 1]; });
            if (std::popcount(positions) != size) return false;
            const unsigned digitMask = s << 1;
            bool removed = false;
            ForEachMember(positions, [&](int j) {
                removed |= Remove(cells[j], static_cast<uint16_t>(candidates_[cells[j]] & ~digitMask));
            });
            return removed;
        });
        if (found) return true;
    }
    Saw(code);
    return false;
}

// A fish of `size`: for one digit, `size` base lines (rows, then columns) whose cells for
// the digit lie in `size` cover lines; the digit leaves the cover lines' other cells.
// Digits 1..9; rows as base lines first; base sets in ascending numeric order.
bool PlaneGrid::Fish(int size)
{
    const TechniqueCode code = size == 2 ? 8 : 9;
    for (int d = 1; d <= 9; ++d) {
        // The digit's plane alone decides its fish.
        if (hasSeen_[code] && !(seen_[code][d] ^ planes_[d])) continue;
        for (int orientation = 0; orientation < 2; ++orientation) {
            // Base lines' positions: a row's columns, or a column's rows.
            unsigned positions[9] = {};
            for (int r = 0; r < 9; ++r) {
                const unsigned row = static_cast<unsigned>(planes_[d] >> (9 * r)) & 0x1FF;
                if (orientation == 0) positions[r] = row;
                else
                    for (int k = 0; k < 9; ++k) positions[k] |= ((row >> k) & 1u) << r;
            }
            unsigned pool = 0;
            for (int k = 0; k < 9; ++k)
                if (positions[k] != 0 && std::popcount(positions[k]) <= size) pool |= 1u << k;
            const bool found = ForEachSubsetOfSize(pool, size, [&](unsigned s) {
                unsigned cover = 0;
                ForEachMember(s, [&](int k) { cover |= positions[k]; });
                if (std::popcount(cover) != size) return false;
                bool removed = false;
                ForEachMember(cover, [&](int m) {
                    const uint8_t* coverCells = tables.unitCells[9 * (1 - orientation) + m];
                    for (int p = 0; p < 9; ++p)
                        if (!(s & (1u << p))) removed |= Remove(coverCells[p], static_cast<uint16_t>(1u << d));
                });
                return removed;
            });
            if (found) return true;
        }
    }
    Saw(code);
    return false;
}

// XY-Wing: a pivot {a, b} with pincers {a, z} and {b, z} that it sees; z leaves every cell
// that sees both pincers. Pivots in ascending order; the first pincer in the pivot's peer
// order, then the second. Only a pivot that changed, or whose peers did, can hold a wing
// that the last search did not find.
bool PlaneGrid::XYWing()
{
    const CellSet changed = ChangedFor(10);
    for (int x = 0; x < 81; ++x) {
        const unsigned pivot = candidates_[x];
        if (std::popcount(pivot) != 2 || !((changed & (tables.cell[x] | tables.peers[x])))) continue;
        for (int i = 0; i < 20; ++i) {
            const int p1 = tables.peerList[x][i];
            const unsigned m1 = candidates_[p1];
            if (std::popcount(m1) != 2 || m1 == pivot || std::popcount(m1 & pivot) != 1) continue;
            const unsigned z = m1 & ~pivot;
            const unsigned wanted = z | (pivot & ~m1);
            for (int j = 0; j < 20; ++j) {
                const int p2 = tables.peerList[x][j];
                if (candidates_[p2] != wanted) continue;
                const CellSet targets = tables.peers[p1] & tables.peers[p2] & planes_[std::countr_zero(z)];
                if (!targets) continue;
                ForEachCell(targets, [&](int t) { Remove(t, static_cast<uint16_t>(z)); });
                return true;
            }
        }
    }
    Saw(10);
    return false;
}

// XYZ-Wing: a pivot {a, b, z} with pincers {a, z} and {b, z}; z leaves every cell that sees
// all three. Pivots in ascending order; each unordered pair of pincers once, the first
// earlier in the pivot's peer order.
bool PlaneGrid::XYZWing()
{
    const CellSet changed = ChangedFor(11);
    for (int x = 0; x < 81; ++x) {
        const unsigned pivot = candidates_[x];
        if (std::popcount(pivot) != 3 || !((changed & (tables.cell[x] | tables.peers[x])))) continue;
        for (int i = 0; i < 20; ++i) {
            const int p1 = tables.peerList[x][i];
            const unsigned m1 = candidates_[p1];
            if (std::popcount(m1) != 2 || (m1 & ~pivot) != 0) continue;
            for (int j = i + 1; j < 20; ++j) {
                const int p2 = tables.peerList[x][j];
                const unsigned m2 = candidates_[p2];
                if (std::popcount(m2) != 2 || (m2 & ~pivot) != 0 || (m1 | m2) != pivot) continue;
                const unsigned z = m1 & m2;
                const CellSet targets =
                    tables.peers[x] & tables.peers[p1] & tables.peers[p2] & planes_[std::countr_zero(z)];
                if (!targets) continue;
                ForEachCell(targets, [&](int t) { Remove(t, static_cast<uint16_t>(z)); });
                return true;
            }
        }
    }
    Saw(11);
    return false;
}

TechniqueCode PlaneGrid::Step(int maxLevel, StepEffects* effects)
{
    effects_ = effects;
    if (effects) *effects = StepEffects{};
    TechniqueCode code = 0;
    if (NakedSingles()) code = 1;
    else if (HiddenSingle()) code = 2;
    else if (maxLevel < 2) code = 0;
    else if (PointingBoxLine()) code = 3;
    else if (NakedSubset(2)) code = 4;
    else if (HiddenSubset(2)) code = 5;
    else if (maxLevel < 3) code = 0;
    else if (NakedSubset(3)) code = 6;
    else if (HiddenSubset(3)) code = 7;
    else if (Fish(2)) code = 8;
    else if (Fish(3)) code = 9;
    else if (maxLevel < 4) code = 0;
    else if (XYWing()) code = 10;
    else if (XYZWing()) code = 11;
    if (effects) effects->technique = code;
    effects_ = nullptr;
    return code;
}

PuzzleRating PlaneGrid::Rate(int maxLevel, std::vector<TechniqueCode>* codes)
{
    PuzzleRating rating;
    TechniqueCode hardest = 0;
    // On a complete grid the ladder can only answer 0: the rating stops there.
    while (placedCount_ < 81) {
        const int placedBefore = placedCount_;
        const TechniqueCode code = Step(maxLevel);
        if (code == 0) break;
        ++rating.steps;
        rating.score += TechniqueWeight(code) * (code == 1 ? placedCount_ - placedBefore : 1);
        if (code > hardest) hardest = code;
        if (codes) codes->push_back(code);
    }
    if (placedCount_ == 81) rating.hardest = hardest;
    else rating.score = 0;
    rating.emptyCells = 81 - placedCount_;
    std::memcpy(rating.placed, placed_, sizeof rating.placed);
    return rating;
}

}  // namespace planes
