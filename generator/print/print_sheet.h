// Drawing puzzles on paper with cairo: each grid as the game draws its board, in black and
// white, with a caption under it; the solutions, smaller, on pages of their own. A PDF holds
// every page; an SVG or a PNG holds one. Each file's bytes are handed on as they are made,
// so that memory stays the same whatever the number of pages.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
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

// Where the bytes of a sheet go, file by file: Begin starts file `index` (0 for a PDF, the
// page for an SVG or a PNG), Write gives its bytes in order, and Page says that page `page`
// (from 0) is drawn. Write gives false when the bytes could not be kept; the drawing then
// stops.
struct SheetSink {
    std::function<void(int index)> Begin;
    std::function<bool(std::string_view bytes)> Write;
    std::function<void(int page)> Page;
    // Asked between pages: true stops the drawing (an interrupt came).
    std::function<bool()> Stop;
};

struct SheetOutcome {
    std::string problem;   // what cairo or the PNG encoder could not do, or empty
    bool stopped = false;  // the sink said stop, or refused bytes: the sheet is not whole
};

// Draws the pages for the puzzles, in order, into `sink`. The same puzzles and options give
// the same bytes: a PDF's dates are fixed.
SheetOutcome RenderSheet(const std::vector<PrintedPuzzle>& puzzles, const SheetOptions& options, const SheetSink& sink);

// How many pages the puzzles take, solutions included.
int SheetPages(int puzzles, const SheetOptions& options);
