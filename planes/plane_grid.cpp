// Loading, placing and removing on the planes, and what each technique has seen.
#include "planes/plane_grid.h"

#include <cstring>

#include "planes/plane_tables.h"

namespace planes {

namespace {

constexpr uint16_t allDigits = 0x3FE;

}  // namespace

bool PlaneGrid::Load(const uint8_t givens[81])
{
    *this = PlaneGrid();
    // Most grids have no conflict: every empty cell's candidates follow from the digits its
    // houses hold. A conflict (or a byte that is no digit) is placed given by given, up to
    // the given that fails, as LoadGrid leaves it.
    uint16_t used[27] = {};
    bool conflict = false;
    for (int x = 0; x < 81 && !conflict; ++x) {
        const unsigned digit = givens[x];
        if (digit == 0) continue;
        const uint8_t* units = tables.unitsOf[x];
        const uint16_t bit = static_cast<uint16_t>(1u << (digit & 15));
        conflict = digit > 9 || ((used[units[0]] | used[units[1]] | used[units[2]]) & bit);
        used[units[0]] |= bit;
        used[units[1]] |= bit;
        used[units[2]] |= bit;
    }
    if (conflict) {
        for (int x = 0; x < 81; ++x) {
            candidates_[x] = allDigits;
            for (int d = 1; d <= 9; ++d) planes_[d] |= tables.cell[x];
        }
        for (int x = 0; x < 81; ++x) {
            const int digit = givens[x];
            if (digit == 0) continue;
            if (digit > 9 || !(candidates_[x] & (1u << digit))) return false;
            Place(x, digit);
        }
        return true;
    }
    std::memcpy(unitPlaced_, used, sizeof used);
    // Each digit's plane at once: the empty cells, less the rows, columns and boxes that
    // hold the digit. Branch-free, since givens and empty cells alternate at random.
    CellSet empty = 0;
    unsigned rowsWith[10] = {}, columnsWith[10] = {}, boxesWith[10] = {};
    for (int x = 0; x < 81; ++x) {
        const unsigned digit = givens[x];
        const unsigned given = digit != 0;
        placed_[x] = givens[x];
        placedCount_ += static_cast<int>(given);
        empty |= static_cast<CellSet>(given ^ 1u) << x;
        rowsWith[digit] |= 1u << (x / 9);
        columnsWith[digit] |= 1u << (x % 9);
        boxesWith[digit] |= 1u << (tables.unitsOf[x][2] - 18);
    }
    planes_[0] = ~empty & tables.rowCells[511];
    for (int d = 1; d <= 9; ++d)
        planes_[d] = empty & ~(tables.rowCells[rowsWith[d]] | tables.columnCells[columnsWith[d]] | tables.boxCells[boxesWith[d]]);
    for (int x = 0; x < 81; ++x) {
        const uint8_t* units = tables.unitsOf[x];
        const uint16_t open = static_cast<uint16_t>(static_cast<unsigned>(givens[x] != 0) - 1u);
        candidates_[x] = static_cast<uint16_t>(open & allDigits & ~(used[units[0]] | used[units[1]] | used[units[2]]));
    }
    return true;
}

void PlaneGrid::Place(int cell, int digit)
{
    if (cell < 0 || cell > 80 || digit < 1 || digit > 9) return;
    const CellSet bit = tables.cell[cell];
    for (unsigned digits = candidates_[cell]; digits; digits &= digits - 1) planes_[std::countr_zero(digits)] &= ~bit;
    candidates_[cell] = 0;
    if (!(planes_[0] & bit)) ++placedCount_;
    planes_[0] |= bit;
    placed_[cell] = static_cast<uint8_t>(digit);
    const uint8_t* units = tables.unitsOf[cell];
    for (int k = 0; k < 3; ++k) unitPlaced_[units[k]] |= static_cast<uint16_t>(1u << digit);
    // The digit leaves every peer that held it.
    const CellSet holders = planes_[digit] & tables.peers[cell];
    planes_[digit] &= ~holders;
    const uint16_t keep = static_cast<uint16_t>(~(1u << digit));
    ForEachCell(holders, [&](int peer) { candidates_[peer] &= keep; });
    if (effects_) effects_->placements.push_back({cell, digit});
}

bool PlaneGrid::Remove(int cell, uint16_t bits)
{
    const unsigned removed = candidates_[cell] & bits & allDigits;
    if (removed == 0) return false;
    candidates_[cell] = static_cast<uint16_t>(candidates_[cell] & ~removed);
    for (unsigned digits = removed; digits; digits &= digits - 1) {
        planes_[std::countr_zero(digits)] &= ~tables.cell[cell];
        if (effects_) effects_->removals.push_back({cell, std::countr_zero(digits)});
    }
    return true;
}

void PlaneGrid::Without(int cell)
{
    if (cell < 0 || cell > 80 || placed_[cell] == 0) return;
    const int digit = placed_[cell];
    const uint16_t bit = static_cast<uint16_t>(1u << digit);
    placed_[cell] = 0;
    planes_[0] &= ~tables.cell[cell];
    --placedCount_;
    // The digit may still stand elsewhere in the cell's units: their placed digits afresh.
    for (const uint8_t unit : tables.unitsOf[cell]) {
        uint16_t digits = 0;
        for (const uint8_t x : tables.unitCells[unit]) digits |= static_cast<uint16_t>(placed_[x] ? 1u << placed_[x] : 0);
        unitPlaced_[unit] = digits;
    }
    auto houseDigits = [&](int x) {
        const uint8_t* units = tables.unitsOf[x];
        return static_cast<uint16_t>(unitPlaced_[units[0]] | unitPlaced_[units[1]] | unitPlaced_[units[2]]);
    };
    candidates_[cell] = static_cast<uint16_t>(allDigits & ~houseDigits(cell));
    for (unsigned digits = candidates_[cell]; digits; digits &= digits - 1) planes_[std::countr_zero(digits)] |= tables.cell[cell];
    ForEachCell(tables.peers[cell] & ~planes_[0], [&](int peer) {
        if (houseDigits(peer) & bit) return;
        candidates_[peer] |= bit;
        planes_[digit] |= tables.cell[peer];
    });
    // Candidates came back: what the techniques saw no longer bounds what they can find.
    for (bool& seen : hasSeen_) seen = false;
}

CellSet PlaneGrid::ChangedFor(TechniqueCode code) const
{
    if (!hasSeen_[code]) return ~CellSet{0};
    CellSet changed = 0;
    for (int d = 0; d <= 9; ++d) changed |= seen_[code][d] ^ planes_[d];
    return changed;
}

CellSet PlaneGrid::ChangedFor(TechniqueCode code, int digit) const
{
    if (!hasSeen_[code]) return ~CellSet{0};
    return (seen_[code][digit] ^ planes_[digit]) | (seen_[code][0] ^ planes_[0]);
}

void PlaneGrid::Saw(TechniqueCode code)
{
    std::memcpy(seen_[code], planes_, sizeof planes_);
    hasSeen_[code] = true;
}

PuzzleRating RatePuzzleOnPlanes(const uint8_t givens[81], int maxLevel, std::vector<TechniqueCode>* codes)
{
    if (codes) codes->clear();
    PlaneGrid grid;
    if (!grid.Load(givens)) {
        PuzzleRating conflict;
        conflict.conflict = true;
        conflict.emptyCells = 81;
        std::memcpy(conflict.placed, grid.Placed(), sizeof conflict.placed);
        return conflict;
    }
    return grid.Rate(maxLevel, codes);
}

}  // namespace planes
