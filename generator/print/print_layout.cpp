/*
 * Computes where grids go on a page, in millimetres. PuzzlePlaces and SolutionPlaces choose the
 * number of columns and rows. Places then sizes equal grids to fit and spreads the leftover space
 * evenly.
 */
#include "generator/print/print_layout.h"

#include <algorithm>

// Letter paper is 8.5 by 11 inches, which is 215.9 by 279.4 mm.
PaperSize SizeOf(Paper paper) { return paper == Paper::A4 ? PaperSize{210, 297} : PaperSize{215.9, 279.4}; }

// `columns` by `rows` grids of one size, as large as the area under `top` allows; the
// space left over is shared evenly around and between them.
static std::vector<GridPlace> Places(Paper paper, int columns, int rows, double top)
{
    const PaperSize page = SizeOf(paper);
    const double width = page.width - bindingMargin - outerMargin;
    const double height = page.height - top - bottomMargin;
    // The side is the least of three values: what the width allows, what the height allows once
    // every row's caption band is taken, and largestGrid. For A4 at six a page, (186 - 6) / 2 = 90
    // and (285 - 12 - 3) / 3 = 90, so the side is 90 and a cell is 10 mm.
    const double size = std::min({(width - (columns - 1) * columnGap) / columns,
                                  (height - rows * captionBand - (rows - 1) * rowGap) / rows, largestGrid});
    // The leftover splits into columns + 1 equal gaps, one at each edge and one between each pair.
    // In the A4 example both spares are 0.
    const double spareX = (width - columns * size - (columns - 1) * columnGap) / (columns + 1);
    const double spareY = (height - rows * (size + captionBand) - (rows - 1) * rowGap) / (rows + 1);
    std::vector<GridPlace> places;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            GridPlace place;
            place.x = bindingMargin + spareX + column * (size + columnGap + spareX);
            place.y = top + spareY + row * (size + captionBand + rowGap + spareY);
            place.size = size;
            place.captionY = place.y + size + captionBand * 0.75;
            places.push_back(place);
        }
    return places;
}

std::vector<GridPlace> PuzzlePlaces(Paper paper, int perPage)
{
    switch (perPage) {
    case 1: return Places(paper, 1, 1, topMargin);
    case 2: return Places(paper, 1, 2, topMargin);
    case 4: return Places(paper, 2, 2, topMargin);
    // Any count other than 1, 2 or 4 gets the six-place layout.
    default: return Places(paper, 2, 3, topMargin);
    }
}

std::vector<GridPlace> SolutionPlaces(Paper paper) { return Places(paper, 3, 4, topMargin + headingBand); }
