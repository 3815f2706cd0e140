// The constant sets the plane engine works with, made once at compile time: a cell as a
// one-bit set, the cells of each unit, a cell's peers and units, and the cells a pattern of
// the intersections can depend on. Cells are numbered 0..80 row by row, as the engine's
// (grading/grid_geometry.h); a set holds bit x for cell x.
#pragma once

#include <cstdint>

#include "grading/grid_geometry.h"

namespace planes {

struct Tables {
    CellSet cell[81];
    // The cells of the rows, columns and boxes whose bits a 9-bit set holds.
    CellSet rowCells[512], columnCells[512], boxCells[512];
    CellSet unit[27];       // rows 0..8, columns 9..17, boxes 18..26, as the engine numbers units
    CellSet peers[81];      // the 20 cells that share a house with the cell
    uint8_t unitCells[27][9];
    uint8_t unitsOf[81][3];  // row, column and box unit of the cell
    uint8_t peerList[81][20];  // the peers in ascending order, as the engine lists them
};

constexpr Tables MakeTables()
{
    Tables t{};
    auto box = [](int x) { return 3 * (x / 27) + (x % 9) / 3; };
    for (int x = 0; x < 81; ++x) t.cell[x] = CellSet{1} << x;
    for (int i = 0; i < 9; ++i) {
        for (int j = 0; j < 9; ++j) {
            t.unitCells[i][j] = static_cast<uint8_t>(9 * i + j);
            t.unitCells[9 + i][j] = static_cast<uint8_t>(9 * j + i);
            t.unitCells[18 + i][j] = static_cast<uint8_t>(9 * (3 * (i / 3) + j / 3) + 3 * (i % 3) + j % 3);
        }
    }
    for (int u = 0; u < 27; ++u)
        for (int j = 0; j < 9; ++j) t.unit[u] |= t.cell[t.unitCells[u][j]];
    for (int set = 0; set < 512; ++set)
        for (int i = 0; i < 9; ++i)
            if (set & (1 << i)) {
                t.rowCells[set] |= t.unit[i];
                t.columnCells[set] |= t.unit[9 + i];
                t.boxCells[set] |= t.unit[18 + i];
            }
    for (int x = 0; x < 81; ++x) {
        t.unitsOf[x][0] = static_cast<uint8_t>(x / 9);
        t.unitsOf[x][1] = static_cast<uint8_t>(9 + x % 9);
        t.unitsOf[x][2] = static_cast<uint8_t>(18 + box(x));
        int n = 0;
        for (int y = 0; y < 81; ++y) {
            if (y == x || (y / 9 != x / 9 && y % 9 != x % 9 && box(y) != box(x))) continue;
            t.peers[x] |= t.cell[y];
            t.peerList[x][n++] = static_cast<uint8_t>(y);
        }
    }
    return t;
}

inline constexpr Tables tables = MakeTables();

inline int LowestCell(CellSet nonEmpty)
{
    const uint64_t low = static_cast<uint64_t>(nonEmpty);
    return low ? std::countr_zero(low) : 64 + std::countr_zero(static_cast<uint64_t>(nonEmpty >> 64));
}

inline int CellCount(CellSet set)
{
    return std::popcount(static_cast<uint64_t>(set)) + std::popcount(static_cast<uint64_t>(set >> 64));
}

// Calls visit(x) for every cell x of the set, lowest first.
template <class Visit>
void ForEachCell(CellSet set, Visit visit)
{
    for (uint64_t low = static_cast<uint64_t>(set); low; low &= low - 1) visit(std::countr_zero(low));
    for (uint64_t high = static_cast<uint64_t>(set >> 64); high; high &= high - 1) visit(64 + std::countr_zero(high));
}

}  // namespace planes
