/*
 * Paints the board canvas in layout units that Scaled turns into pixels: cell backgrounds, then
 * digits, then thin lines, then thick lines on top. DrawBoard refreshes the screen reader's table
 * first. If drawing can start, it then resets DisplayScale from the canvas's output width, so
 * every Scaled call in that pass uses the current size. BoxColour ranks backgrounds: selected,
 * wrong, given, then the selected cell's row, column or box, then plain. Selection and
 * highlighting show only once a puzzle has loaded.
 */
#include "ui/board_rendering.h"

#include <cmath>
#include <string>

#include "board/board.h"
#include "platform/canvas.h"
#include "ui/board_accessibility.h"
#include "ui/board_layout.h"
#include "ui/main_window.h"

// Pixels per layout unit, set by each drawing pass. ToLayout reads it too, so a click is mapped
// with the scale of the last drawing.
double DisplayScale = 1.0;
// Made once at start-up and selected for every digit drawn.
FontId boardFont = 0;

namespace {

constexpr Colour backgroundColour{255, 255, 255};
constexpr Colour selectedColour{180, 220, 255};
constexpr Colour mistakeColour{255, 200, 200};
constexpr Colour givenColour{230, 230, 230};
constexpr Colour highlightColour{235, 242, 250};
constexpr Colour plainColour{255, 255, 255};
constexpr Colour givenDigitColour{0, 0, 0};
constexpr Colour revealedDigitColour{32, 128, 32};
constexpr Colour playerDigitColour{0, 80, 192};
constexpr Colour thinLineColour{160, 160, 160};
constexpr Colour thickLineColour{0, 0, 0};

Colour BoxColour(CellNumber n, int64_t selectedRow, int64_t selectedColumn)
{
    const int64_t row = (n - 1) / 9, column = (n - 1) % 9;
    const bool loaded = gameState.puzzleLoaded != 0;
    // Order matters: a selected cell shows as selected even when wrong or given, and a wrong given
    // cell shows as wrong.
    if (loaded && n == gameState.selectedCell) return selectedColour;
    if (board.errorFlag[n] != 0) return mistakeColour;
    if (board.kind[n] == Given) return givenColour;
    // Boxes compare by integer division, so rows 3, 4 and 5 all give box row 1.
    const bool sameBox = row / 3 == selectedRow / 3 && column / 3 == selectedColumn / 3;
    if (loaded && (row == selectedRow || column == selectedColumn || sameBox)) return highlightColour;
    return plainColour;
}

Colour DigitColour(CellNumber n)
{
    if (board.kind[n] == Given) return givenDigitColour;
    if (board.kind[n] == Revealed) return revealedDigitColour;
    // Any kind other than Given or Revealed is drawn in the player's colour.
    return playerDigitColour;
}

// A bar given in layout units.
void FillBar(double left, double top, double width, double height, Colour colour)
{
    FillRectangle(Scaled(left), Scaled(top), Scaled(width), Scaled(height), colour);
}

}  // namespace

int Scaled(double x)
{
    const double p = x * DisplayScale;
    // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3, unlike ToLayout's
    // ties-to-even.
    return static_cast<int>(p > 0 ? std::floor(p + 0.5) : std::ceil(p - 0.5));
}

void DrawBoard()
{
    // What a screen reader reads changes with the picture.
    UpdateBoardAccessibility();
    // When drawing can't start, nothing is painted and DisplayScale keeps its old value. The
    // accessible table has still been updated.
    if (!BeginDrawing(boardCanvas)) return;
    // Only the width sets the scale, and heights use the same factor. A canvas 546 pixels wide
    // gives 1.5.
    DisplayScale = OutputWidth() / static_cast<double>(boardLayoutSize);
    FillRectangle(0, 0, OutputWidth(), OutputHeight(), backgroundColour);

    const int64_t selectedRow = (gameState.selectedCell - 1) / 9;
    const int64_t selectedColumn = (gameState.selectedCell - 1) % 9;
    SelectFont(boardFont);
    SetTransparentText();

    for (CellNumber n = 1; n <= 81; ++n) {
        const LayoutBox box = CellBox(n);
        const int x = box.left, y = box.top;
        // Each edge is scaled on its own, so neighbouring boxes meet without gap or overlap.
        FillRectangle(Scaled(x), Scaled(y), Scaled(x + box.width) - Scaled(x), Scaled(y + box.height) - Scaled(y),
                      BoxColour(n, selectedRow, selectedColumn));
        if (board.value[n] != 0) {
            const std::string text = std::to_string(board.value[n]);
            const TextExtent extent = MeasureText(text);
            // The digit is centred by its measured pixel size. Cell 1's midpoint is 22 units,
            // which is 33 pixels at scale 1.5, minus half the text width.
            DrawText(text, Scaled(x + box.width / 2) - extent.width / 2, Scaled(y + box.height / 2) - extent.height / 2,
                     DigitColour(n));
        }
    }

    // Thin lines on the leading edge of every cell column and row but the box edges.
    for (int j = 1; j <= 8; ++j) {
        if (j == 3 || j == 6) continue;
        // j = 1 gives 42, the leading edge of the second column or row, so the line covers that
        // cell's first unit.
        const int p = boardOrigin + cellSize * j;
        FillBar(p, boardOrigin, thinLineWidth, cellsSize, thinLineColour);
        FillBar(boardOrigin, p, cellsSize, thinLineWidth, thinLineColour);
    }
    // Thick lines frame the board and part the boxes, over everything else.
    for (int k = 0; k <= 3; ++k) {
        // k = 0..3 gives 1, 121, 241 and 361. Each bar runs 363 units from 1, covering the outer
        // frame and the thin lines' ends.
        const int q = thickLineStart + boxSize * k;
        FillBar(q, thickLineStart, thickLineWidth, thickLineLength, thickLineColour);
        FillBar(thickLineStart, q, thickLineLength, thickLineWidth, thickLineColour);
    }
    EndDrawing();
}
