// The ladder read plainly, on a grid of its own: its own cells, units and peers, its own
// candidates and placements, and each technique's search in the order the ladder defines.
// The engine's fast searches and its bookkeeping are held to it step for step.
#include "tests/grading/reference_engine.h"

#include <bit>

namespace {

int RowOf(int x) { return x / 9; }
int ColumnOf(int x) { return x % 9; }
// x / 27 picks the band of three rows and (x % 9) / 3 the stack of three columns. For example,
// cell 40 (row 4, column 4) gives 3 * 1 + 1 = box 4.
int BoxOf(int x) { return 3 * (x / 27) + (x % 9) / 3; }
int BitCount(int mask) { return std::popcount(static_cast<unsigned>(mask)); }
// Gives the index of the lowest set bit, which for a candidate mask is the lowest digit. Callers
// use it only after BitCount has shown exactly one bit, so it names the mask's only digit.
int DigitOfBit(int mask) { return std::countr_zero(static_cast<unsigned>(mask)); }

// Units 0..8 rows, 9..17 columns, 18..26 boxes, each cell listed row by row; a cell's 20
// peers in increasing order.
struct Tables {
    // Each row, column and box lists its cells in increasing order, so position j in a row is
    // column j and position j in a column is row j. Fish relies on this to map positions back to
    // lines.
    int unitCells[27][9];
    int peers[81][20];
    Tables()
    {
        for (int i = 0; i < 9; ++i)
            for (int j = 0; j < 9; ++j) {
                unitCells[i][j] = 9 * i + j;
                unitCells[9 + i][j] = 9 * j + i;
                // In box i, position j lies at row 3 * (i / 3) + j / 3 and column 3 * (i % 3) + j
                // % 3. For example, box 4, position 0 is row 3, column 3, which is cell 30.
                unitCells[18 + i][j] = 9 * (3 * (i / 3) + j / 3) + 3 * (i % 3) + j % 3;
            }
        // Scanning y upward fills each cell's peers in increasing order. A cell has 8 row peers, 8
        // column peers and 4 more in its box, so n ends at exactly 20.
        for (int x = 0; x < 81; ++x)
            for (int y = 0, n = 0; y < 81; ++y)
                if (y != x && (RowOf(x) == RowOf(y) || ColumnOf(x) == ColumnOf(y) || BoxOf(x) == BoxOf(y))) peers[x][n++] = y;
    }
};
const Tables tables;
const auto& unitCells = tables.unitCells;
const auto& peers = tables.peers;

// A cell never sees itself, so the wing searches can test a target against each wing cell without
// listing the wing cells separately.
bool Sees(int a, int b) { return a != b && (RowOf(a) == RowOf(b) || ColumnOf(a) == ColumnOf(b) || BoxOf(a) == BoxOf(b)); }

}  // namespace

// The digit is written without checking that it was still a candidate. Clearing the cell's own
// mask keeps placed cells out of every later count, and clearing the digit from all 20 peers is
// the only propagation the reference does.
void ReferenceGrid::Place(int x, int digit)
{
    placed[x] = static_cast<uint8_t>(digit);
    candidates[x] = 0;
    for (int y : peers[x]) candidates[y] = static_cast<uint16_t>(candidates[y] & ~(1 << digit));
}

// Returns 1 only when at least one bit of mask was still present. Every search ORs these results,
// so a pattern that removes nothing does not count as progress and the search goes on.
int ReferenceGrid::Remove(int x, uint16_t mask)
{
    if (!(candidates[x] & mask)) return 0;
    candidates[x] = static_cast<uint16_t>(candidates[x] & ~mask);
    return 1;
}

// One pass in cell order, placing every single it meets. A placement clears its peers at once, so
// a later cell can become a single and fall in the same pass, while an earlier cell waits for the
// next call.
int ReferenceGrid::NakedSingles()
{
    int progress = 0;
    for (int x = 0; x <= 80; ++x) {
        if (placed[x] == 0 && BitCount(candidates[x]) == 1) {
            Place(x, DigitOfBit(candidates[x]));
            progress = 1;
        }
    }
    return progress;
}

int ReferenceGrid::HiddenSingle()
{
    // Searches rows, then columns, then boxes, and within a unit digits 1 to 9, placing only the
    // first hidden single found. Placed cells hold no candidates, so a digit already placed in the
    // unit counts 0 and is skipped.
    for (int u = 0; u <= 26; ++u) {
        for (int d = 1; d <= 9; ++d) {
            int count = 0, cell = -1;
            for (int j = 0; j <= 8; ++j) {
                if (candidates[unitCells[u][j]] & (1 << d)) {
                    ++count;
                    cell = unitCells[u][j];
                }
            }
            if (count == 1) {
                Place(cell, d);
                return 1;
            }
        }
    }
    return 0;
}

int ReferenceGrid::PointingBoxLine()
{
    // Pointing comes first: for each box and digit, if the digit's candidates lie in a single row
    // or column, that line loses the digit outside the box.
    for (int b = 0; b <= 8; ++b) {
        for (int d = 1; d <= 9; ++d) {
            int rowSet = 0, columnSet = 0;
            for (int j = 0; j <= 8; ++j) {
                int x = unitCells[18 + b][j];
                if (candidates[x] & (1 << d)) {
                    rowSet |= 1 << RowOf(x);
                    columnSet |= 1 << ColumnOf(x);
                }
            }
            int removed = 0;
            if (rowSet != 0 && BitCount(rowSet) == 1) {
                int r = DigitOfBit(rowSet);
                for (int j = 0; j <= 8; ++j) {
                    int x = unitCells[r][j];
                    if (BoxOf(x) != b) removed |= Remove(x, static_cast<uint16_t>(1 << d));
                }
            }
            if (columnSet != 0 && BitCount(columnSet) == 1) {
                int k = DigitOfBit(columnSet);
                for (int j = 0; j <= 8; ++j) {
                    int x = unitCells[9 + k][j];
                    if (BoxOf(x) != b) removed |= Remove(x, static_cast<uint16_t>(1 << d));
                }
            }
            // A digit confined to one cell of the box yields both a row and a column, and both
            // removals are made before returning.
            if (removed) return 1;
        }
    }
    // Box-line runs only after no pointing pattern removed anything. It takes rows (units 0..8)
    // and then columns (9..17), and a digit confined to one box loses its candidates in the rest
    // of that box.
    for (int u = 0; u <= 17; ++u) {
        for (int d = 1; d <= 9; ++d) {
            int boxSet = 0;
            for (int j = 0; j <= 8; ++j) {
                int x = unitCells[u][j];
                if (candidates[x] & (1 << d)) boxSet |= 1 << BoxOf(x);
            }
            if (boxSet != 0 && BitCount(boxSet) == 1) {
                int b = DigitOfBit(boxSet);
                int removed = 0;
                for (int j = 0; j <= 8; ++j) {
                    int x = unitCells[18 + b][j];
                    // For a row unit u the box cells outside are those not in row u; for a column
                    // unit they are those not in column u - 9.
                    bool outside = u < 9 ? RowOf(x) != u : ColumnOf(x) != u - 9;
                    if (outside) removed |= Remove(x, static_cast<uint16_t>(1 << d));
                }
                if (removed) return 1;
            }
        }
    }
    return 0;
}

int ReferenceGrid::NakedSubset(int n)
{
    for (int u = 0; u <= 26; ++u) {
        // s runs over every nonempty subset of the unit's nine positions in increasing value,
        // keeping those of size n. Any subset that includes a placed cell is dropped.
        for (int s = 1; s <= 511; ++s) {
            if (BitCount(s) != n) continue;
            bool drop = false;
            int unionMask = 0;
            for (int j = 0; j <= 8; ++j) {
                if (!(s & (1 << j))) continue;
                int x = unitCells[u][j];
                if (placed[x] != 0) {
                    drop = true;
                    break;
                }
                unionMask |= candidates[x];
            }
            // Only the union must have n digits. For example, {1,2}, {2,3} and {1,3} give a union
            // of 3 digits, which forms a triple although no cell holds all three.
            if (drop || BitCount(unionMask) != n) continue;
            int removed = 0;
            for (int j = 0; j <= 8; ++j)
                if (!(s & (1 << j))) removed |= Remove(unitCells[u][j], static_cast<uint16_t>(unionMask));
            if (removed) return 1;
        }
    }
    return 0;
}

int ReferenceGrid::HiddenSubset(int n)
{
    for (int u = 0; u <= 26; ++u) {
        int placedDigits = 0;
        // placed is 0 for an empty cell, which sets bit 0. digitMask never has bit 0, so this bit
        // never blocks a subset.
        for (int j = 0; j <= 8; ++j) placedDigits |= 1 << placed[unitCells[u][j]];
        for (int s = 1; s <= 511; ++s) {
            if (BitCount(s) != n) continue;
            // Shifts positions 0..8 of s to digits 1..9. For example, s with bits 3 and 8 selects
            // digits 4 and 9.
            int digitMask = s << 1;
            if (digitMask & placedDigits) continue;
            int positions = 0;
            for (int j = 0; j <= 8; ++j)
                if (candidates[unitCells[u][j]] & digitMask) positions |= 1 << j;
            if (BitCount(positions) != n) continue;
            int removed = 0;
            for (int j = 0; j <= 8; ++j) {
                if (!(positions & (1 << j))) continue;
                int x = unitCells[u][j];
                // Strips every other digit from the n cells. A pair already bare removes nothing,
                // so the search moves on to the next subset.
                removed |= Remove(x, static_cast<uint16_t>(candidates[x] & ~digitMask));
            }
            if (removed) return 1;
        }
    }
    return 0;
}

int ReferenceGrid::Fish(int n)
{
    for (int d = 1; d <= 9; ++d) {
        // Orientation 0 takes rows as base lines and columns as covers; orientation 1 swaps them.
        // position[k] marks the indices along base line k where the digit remains.
        for (int orientation = 0; orientation <= 1; ++orientation) {
            int position[9];
            for (int k = 0; k <= 8; ++k) {
                position[k] = 0;
                for (int j = 0; j <= 8; ++j)
                    if (candidates[unitCells[9 * orientation + k][j]] & (1 << d)) position[k] |= 1 << j;
            }
            for (int s = 1; s <= 511; ++s) {
                if (BitCount(s) != n) continue;
                bool drop = false;
                int cover = 0;
                for (int k = 0; k <= 8; ++k) {
                    if (!(s & (1 << k))) continue;
                    if (position[k] == 0) {
                        drop = true;
                        break;
                    }
                    cover |= position[k];
                }
                // The fish needs n base lines, each holding the digit, whose positions together
                // span exactly n cover lines. For example, rows 1 and 6 with 5 only in columns 2
                // and 7 give cover = bits 2 and 7.
                if (drop || BitCount(cover) != n) continue;
                int removed = 0;
                for (int m = 0; m <= 8; ++m) {
                    if (!(cover & (1 << m))) continue;
                    // Along cover line m, index p is base line p. Skipping p in s therefore
                    // removes the digit everywhere in the cover except where it crosses the chosen
                    // base lines.
                    int unit = 9 * (1 - orientation) + m;
                    for (int p = 0; p <= 8; ++p)
                        if (!(s & (1 << p))) removed |= Remove(unitCells[unit][p], static_cast<uint16_t>(1 << d));
                }
                if (removed) return 1;
            }
        }
    }
    return 0;
}

int ReferenceGrid::XYWing()
{
    for (int x = 0; x <= 80; ++x) {
        if (BitCount(candidates[x]) != 2) continue;
        int pivotMask = candidates[x];
        for (int i = 0; i <= 19; ++i) {
            int p1 = peers[x][i];
            int m1 = candidates[p1];
            // p1 must be bivalue and share exactly one digit with the pivot. The digit it does not
            // share becomes z.
            if (BitCount(m1) != 2 || m1 == pivotMask || BitCount(m1 & pivotMask) != 1) continue;
            int z = m1 & ~pivotMask;
            // The second pincer must hold z and the pivot digit that p1 lacks. With pivot {1,2}
            // and p1 {1,3}, z is 3 and wanted is {2,3}. Because wanted differs from m1, p2 is
            // never p1.
            int wanted = z | (pivotMask & ~m1);
            for (int j = 0; j <= 19; ++j) {
                int p2 = peers[x][j];
                if (candidates[p2] != wanted) continue;
                int removed = 0;
                // Every cell seeing both pincers is tried, the pivot included. The pivot holds no
                // z, so removing from it changes nothing.
                for (int t = 0; t <= 80; ++t)
                    if (t != p1 && t != p2 && Sees(p1, t) && Sees(p2, t))
                        removed |= Remove(t, static_cast<uint16_t>(z));
                if (removed) return 1;
            }
        }
    }
    return 0;
}

int ReferenceGrid::XYZWing()
{
    for (int x = 0; x <= 80; ++x) {
        if (BitCount(candidates[x]) != 3) continue;
        int pivotMask = candidates[x];
        for (int i = 0; i <= 19; ++i) {
            int p1 = peers[x][i];
            int m1 = candidates[p1];
            if (BitCount(m1) != 2 || (m1 & ~pivotMask) != 0) continue;
            // j starts after i, so each unordered pair of pincers is tried once.
            for (int j = i + 1; j <= 19; ++j) {
                int p2 = peers[x][j];
                int m2 = candidates[p2];
                // Both pincers are two-digit subsets of the three-digit pivot and together must
                // cover it. Two equal pincers give only two digits and fail here.
                if (BitCount(m2) != 2 || (m2 & ~pivotMask) != 0 || (m1 | m2) != pivotMask) continue;
                // Two distinct two-digit subsets of three digits share exactly one digit, which is
                // z.
                int z = m1 & m2;
                int removed = 0;
                for (int t = 0; t <= 80; ++t)
                    if (t != x && t != p1 && t != p2 && Sees(x, t) && Sees(p1, t) && Sees(p2, t))
                        removed |= Remove(t, static_cast<uint16_t>(z));
                if (removed) return 1;
            }
        }
    }
    return 0;
}

// Techniques are tried in a fixed order and the code of the first that makes progress is returned,
// 1 to 11. Singles always run; maxLevel 1 stops after them, 2 after the pairs, 3 after swordfish,
// and only 4 reaches the wings.
int ReferenceGrid::TechniqueStep(int maxLevel)
{
    if (NakedSingles()) return 1;
    if (HiddenSingle()) return 2;
    if (maxLevel < 2) return 0;
    if (PointingBoxLine()) return 3;
    if (NakedSubset(2)) return 4;
    if (HiddenSubset(2)) return 5;
    if (maxLevel < 3) return 0;
    if (NakedSubset(3)) return 6;
    if (HiddenSubset(3)) return 7;
    if (Fish(2)) return 8;
    if (Fish(3)) return 9;
    if (maxLevel < 4) return 0;
    if (XYWing()) return 10;
    if (XYZWing()) return 11;
    return 0;
}
