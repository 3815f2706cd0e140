// The board's geometry, in layout units: the board is laid out on a 364 x 364 square, which
// DisplayScale (board_rendering.h) turns into canvas pixels. Drawing, the mouse, the window
// and the screen reader's cell boxes all read it here.
//
//   0 1 2                                     362 363
//   | | +-- cell 1 ---+-- cell 2 --- ... ---+ |   |
//   | | |   40 x 40   |                     | |   thick lines: 3 wide at 1, 121, 241, 361
//   | +-- the cells: 9 x 40 = 360 from the origin at 2; a box is 3 x 3 cells, 120 wide
#pragma once

#include <cstdint>

#include "board/board.h"

constexpr int boardLayoutSize = 364;  // the layout square, and the canvas's size in logical units
constexpr int boardOrigin = 2;        // the top left corner of cell 1's box
constexpr int cellSize = 40;
constexpr int boxSize = 3 * cellSize;        // a 3 x 3 box of cells
constexpr int cellsSize = 9 * cellSize;      // the nine cells of a row, side by side
constexpr int thinLineWidth = 1;             // between the cells of a box
constexpr int thickLineWidth = 3;            // around the board and between boxes
constexpr int thickLineStart = boardOrigin - 1;
constexpr int thickLineLength = cellsSize + thickLineWidth;

// A rectangle in layout units.
struct LayoutBox {
    int left, top, width, height;
};

// The box of cell n (1..81): 40 x 40, its row and column counted from the origin.
LayoutBox CellBox(CellNumber n);

// The cell whose box holds the layout point (x, y), or 0 outside the cells.
CellNumber CellAt(int64_t x, int64_t y);
