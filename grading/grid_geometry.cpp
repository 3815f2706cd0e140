/*
 * Fills every table from the cell numbering alone, in an order where each pass reads only what
 * earlier passes wrote: row, column and box first, then unit membership, then peers from those,
 * then each cell's place in its units.
 */
#include "grading/grid_geometry.h"

#include <cstring>

GridGeometry gridGeometry;

void BuildGridGeometry()
{
    GridGeometry& g = gridGeometry;
    // Zeroing first matters: isPeer, peerSet, peerLanes and digitOfBit get only their set entries
    // written below.
    std::memset(&g, 0, sizeof g);
    for (int x = 0; x < 81; ++x) {
        g.rowOf[x] = static_cast<uint8_t>(x / 9);
        g.columnOf[x] = static_cast<uint8_t>(x % 9);
        // For example, cell 40: row 4, column 4, box 3 * 1 + 1 = 4.
        g.boxOf[x] = static_cast<uint8_t>(3 * (g.rowOf[x] / 3) + g.columnOf[x] / 3);
    }
    for (int i = 0; i < 9; ++i) {
        for (int j = 0; j < 9; ++j) {
            g.unitCells[i][j] = static_cast<uint8_t>(9 * i + j);
            g.unitCells[9 + i][j] = static_cast<uint8_t>(9 * j + i);
            g.unitCells[18 + i][j] =
                static_cast<uint8_t>(9 * (3 * (i / 3) + j / 3) + 3 * (i % 3) + j % 3);
        }
    }
    for (int x = 0; x < 81; ++x) {
        int count = 0;
        for (int y = 0; y < 81; ++y) {
            bool shares = g.rowOf[x] == g.rowOf[y] || g.columnOf[x] == g.columnOf[y] ||
                          g.boxOf[x] == g.boxOf[y];
            if (y != x && shares) {
                g.isPeer[x][y] = 1;
                // Scanning y upward keeps peers ascending.
                g.peers[x][count++] = static_cast<uint8_t>(y);
                g.peerSet[x] |= CellSet{1} << y;
                // peerLanes covers cells 0..79 only.
                if (y < 80) g.peerLanes[x][y] = -1;
            }
        }
    }
    for (int u = 0; u < 27; ++u) {
        for (int j = 0; j < 9; ++j) {
            const int x = g.unitCells[u][j];
            // u / 9 gives 0 for rows, 1 for columns and 2 for boxes.
            g.unitsOf[x][u / 9] = static_cast<uint8_t>(u);
            g.positionIn[x][u / 9] = static_cast<uint8_t>(j);
        }
    }
    g.bitCount[0] = 0;
    // For example, k = 6: bitCount[3] + 0 = 2.
    for (int k = 1; k < 1024; ++k) g.bitCount[k] = static_cast<uint8_t>(g.bitCount[k / 2] + k % 2);
    for (int k = 0; k <= 9; ++k) g.digitOfBit[1 << k] = static_cast<uint8_t>(k);
}
