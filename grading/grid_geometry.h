// The grading engine's geometry: how cells, units and candidates are numbered, and the
// constant tables built once at start. The candidate state and its operations are in
// candidate_state.h, the random complete-grid filler in random_grid.h.
#pragma once

// The SSE2 code paths, where the machine has SSE2; VAKIDO_PORTABLE builds the portable
// paths instead, so that the tests run them on every machine.
#if defined(__SSE2__) && !defined(VAKIDO_PORTABLE)
#define VAKIDO_SSE2 1
#endif

#include <bit>
#include <cstdint>

// CellIndex: the engine numbers cells 0..80 row by row, cell = 9 * row + column.
//
//          column 0  1  2    3  4  5    6  7  8
//   row 0         0  1  2 |  3  4  5 |  6  7  8        boxes   0 | 1 | 2
//   row 1         9 10 11 | 12 13 14 | 15 16 17               ---+---+---
//   row 2        18 19 20 | 21 22 23 | 24 25 26                3 | 4 | 5
//                ---------+----------+---------               ---+---+---
//   ...                                                        6 | 7 | 8
//   row 8        72 73 74 | 75 76 77 | 78 79 80
//
// (The game itself numbers the same cells 1..81; see board/board.h.)
using CellIndex = int;

// Unit: the 27 houses. Units 0..8 are rows 0..8, 9..17 are columns 0..8 and 18..26 are
// boxes 0..8. A cell's position (0..8) within its unit is its column in a row, its row in
// a column, and its place in a box read row by row; 9-bit sets of positions use bit j for
// position j.
using Unit = int;

// CandidateMask: bit d (d = 1..9) set means digit d is still possible in the cell. Bit 0
// and bits 10..15 stay clear, so a mask lies in 0..1022.
using CandidateMask = int16_t;
constexpr CandidateMask allDigitsMask = 1022;

// A set of cells, bit x for CellIndex x.
__extension__ typedef unsigned __int128 CellSet;

struct GridGeometry {
    uint8_t rowOf[81];
    uint8_t columnOf[81];
    uint8_t boxOf[81];
    uint8_t unitCells[27][9];   // unitCells[u][j]: the cell at position j of unit u
    uint8_t peers[81][20];      // the 20 cells that share a house with the cell, ascending
    uint8_t isPeer[81][81];     // 1 when two distinct cells share a house
    uint8_t bitCount[1024];     // number of set bits of the index
    uint8_t digitOfBit[1024];   // k at index 2^k, 0 elsewhere
    CellSet peerSet[81];        // peers[x] as a set, for intersecting neighbourhoods
    alignas(16) int16_t peerLanes[81][80];  // -1 at the peers of the cell among cells 0..79
    uint8_t unitsOf[81][3];     // the cell's row, column and box units
    uint8_t positionIn[81][3];  // the cell's position within each of those units
};

// Constant after BuildGridGeometry, shared by every thread.
extern GridGeometry gridGeometry;

// Fills every table of gridGeometry. Runs once, before any other engine operation.
void BuildGridGeometry();

// Small bit helpers over masks and position sets.
inline int CountBits(unsigned bits) { return std::popcount(bits); }
inline bool IsSingleBit(unsigned bits) { return std::has_single_bit(bits); }
inline int LowestBitIndex(unsigned nonzeroBits) { return std::countr_zero(nonzeroBits); }
