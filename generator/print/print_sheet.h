// Drawing puzzles on paper with cairo: each grid as the game draws its board, in black and
// white, with a caption under it; the solutions, smaller, on pages of their own. A PDF holds
// every page; an SVG or a PNG holds one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "generator/print/print_layout.h"

enum class SheetFormat { Pdf, Svg, Png };

struct PrintedPuzzle {
    uint8_t givens[81];    // 0 for an empty cell
    uint8_t solution[81];
    std::string caption;  // UTF-8
};

struct SheetOptions {
    Paper paper = Paper::A4;
    int perPage = 4;         // 1, 2, 4 or 6
    bool solutions = false;  // add pages of solutions after the puzzles
    SheetFormat format = SheetFormat::Pdf;
    int dpi = 300;           // a PNG's pixels per inch
};

struct RenderedSheet {
    std::vector<std::string> files;  // the bytes of each file: one for a PDF, one a page else
    int pages = 0;
    std::string problem;             // what cairo could not do, or empty
};

// The pages for the puzzles, in order. The same puzzles and options give the same bytes:
// a PDF's dates are fixed.
RenderedSheet RenderSheet(const std::vector<PrintedPuzzle>& puzzles, const SheetOptions& options);

// How many pages the puzzles take, solutions included.
int SheetPages(int puzzles, const SheetOptions& options);
