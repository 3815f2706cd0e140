/*
 * Converts between cell numbers 1..81 and their boxes in layout units, in both directions.
 */
#include "ui/board_layout.h"

LayoutBox CellBox(CellNumber n)
{
    const int row = static_cast<int>((n - 1) / 9), column = static_cast<int>((n - 1) % 9);
    return {boardOrigin + cellSize * column, boardOrigin + cellSize * row, cellSize, cellSize};
}

CellNumber CellAt(int64_t x, int64_t y)
{
    x -= boardOrigin;
    y -= boardOrigin;
    if (x < 0 || x >= cellsSize || y < 0 || y >= cellsSize) return 0;
    // For example, (45, 2) becomes (43, 0), which is row 0, column 1: cell 2.
    return (y / cellSize) * 9 + x / cellSize + 1;
}
