// Where puzzles go on a printed sheet: the paper, its margins, and the place of each grid
// and its caption, in millimetres from the page's top left corner. Plain geometry: the
// drawing is print_sheet's.
#pragma once

#include <string>
#include <vector>

enum class Paper { A4, Letter };

struct PaperSize {
    double width, height;  // millimetres
};
PaperSize SizeOf(Paper paper);

// The margins: wider on the left, where a sheet is bound or punched, and a little room at
// the top and bottom that every printer can print next to.
inline constexpr double bindingMargin = 16, outerMargin = 8, topMargin = 6, bottomMargin = 6;
// A caption's band under its grid, and the least space between neighbouring grids.
inline constexpr double captionBand = 4, columnGap = 6, rowGap = 1.5;
// No grid is drawn larger than this, even alone on its page.
inline constexpr double largestGrid = 160;
// A band at the top of a page of solutions, for its heading.
inline constexpr double headingBand = 8;

struct GridPlace {
    double x, y;      // the grid's top left corner
    double size;      // its side; a cell is a ninth of it
    double captionY;  // the baseline of its caption, centred under the grid
};

// The places of up to `perPage` grids on a page, in reading order: one column for 1 or 2
// grids, two for 4 or 6, each grid as large as the page allows. On A4, six to a page give
// cells of 10 mm.
std::vector<GridPlace> PuzzlePlaces(Paper paper, int perPage);

// The places of the solutions, twelve to a page in three columns, under a heading band.
std::vector<GridPlace> SolutionPlaces(Paper paper);
inline constexpr int solutionsPerPage = 12;
