// Sudoku Explainer's rating (SE, or ER), the figure puzzle authors quote, for every puzzle
// the ladder's techniques solve.
//
// SE rates a puzzle by the hardest step of its path when it always takes the easiest step
// available, each step rated by its technique: the last empty cell of a unit 1.0, a hidden
// single in a box 1.2 and in a row or column 1.5, the "direct" forms that count only for the
// hidden single they leave (pointing 1.7, claiming 1.9, hidden pair 2.0, hidden triple 2.5,
// of which only the placement is made), a naked single 2.3, pointing 2.6, claiming 2.8,
// naked pair 3.0, X-Wing 3.2, hidden pair 3.4, naked triple 3.6, Swordfish 3.8, hidden
// triple 4.0, XY-Wing 4.2 and XYZ-Wing 4.4; each with the limits of Sudoku Explainer
// 1.2.1.3's own search. Every step only takes candidates away, so the hardest step of such a
// path is the lowest rating whose techniques together solve the puzzle, whichever instance
// of each the path takes: the rating here follows the easiest-first path, and names its
// hardest step.

#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "grading/technique_codes.h"

namespace scale {

// SE's techniques up to XYZ-Wing, in the order of their ratings.
enum class SeTechnique {
    FullHouse,
    HiddenSingleInBox,
    HiddenSingleInLine,
    DirectPointing,
    DirectClaiming,
    DirectHiddenPair,
    NakedSingle,
    DirectHiddenTriple,
    Pointing,
    Claiming,
    NakedPair,
    XWing,
    HiddenPair,
    NakedTriple,
    Swordfish,
    HiddenTriple,
    XYWing,
    XYZWing,
};

struct SeTechniqueInfo {
    SeTechnique technique;
    int tenths;             // the rating, in tenths: 32 for 3.2
    std::string_view name;  // as SE names it
};

// Every technique, one row each, in the order of their ratings.
std::span<const SeTechniqueInfo> SeTechniques();

// A step of SE's path, with what it saw, for the words of --explain. Units and cells are
// numbered as the engine numbers them; -1 marks an unused place.
struct SeStep {
    SeTechnique technique = SeTechnique::FullHouse;
    // A single's or a subset's unit; an intersection's unit 1, unit 2 and, for a direct form,
    // the unit of its single; a fish's base lines, then its cover lines.
    int units[6] = {-1, -1, -1, -1, -1, -1};
    // A subset's cells; a wing's pivot and pincers, with their candidates then.
    int cells[3] = {-1, -1, -1};
    unsigned cellCandidates[3] = {};
    unsigned digits = 0;  // the pattern's digits, bit d for digit d
    // The placement of a single or of a direct form: its cell (-1 for none) and digit.
    int placedCell = -1;
    int placedDigit = 0;
};

struct SeRating {
    // The rating in tenths (12 for 1.2); 0 when the techniques up to XYZ-Wing do not solve
    // the puzzle, which then needs more than 4.4.
    int tenths = 0;
    SeStep hardest;  // the step that set it, the first of SE's path at that rating

    bool Beyond() const { return tenths == 0; }
    // "3.4", or ">4.4" beyond the techniques here.
    std::string Text() const;
};

// How the rating walks SE's path: one step at a time, as SE does (for the tests that hold
// the quick path to it), or quickly, taking the singles that cannot raise the rating as
// they arise.
enum class SePath { OneStepAtATime, Quick };

// The rating of a puzzle's givens (81 bytes, 0 = empty) that have one solution. The
// cell and unit numbering is the engine's: BuildGridGeometry must have run.
SeRating RateSe(const uint8_t givens[81], SePath path = SePath::Quick);

// SE's rating alone, in tenths (0 beyond 4.4), of a puzzle with one solution that the
// ladder rates `ladderHardest` (0 when it does not finish it). The ladder's level bounds the
// rating from below (SeRangeOfLevel), and the path starts there: this costs less than
// RateSe, which looks for the step that sets the rating.
int SeFigure(const uint8_t givens[81], TechniqueCode ladderHardest);

// The ratings (in tenths) that some puzzle within the techniques here can have, ascending:
// all but a direct claiming's 1.9, which an easier step always comes before.
std::span<const int> SeValues();

// A range of SE ratings, in tenths: {32, 38} for 3.2-3.8.
struct SeRange {
    int min;
    int max;
};

// The SE ratings the puzzles of a ladder level can have. A level's puzzles need the ladder's
// techniques of its band, and the techniques SE rates up to a figure do what the ladder's
// below a band do, so the lowest is the easiest SE technique no lower band does: the full
// house for Easy, the direct pointing for Medium (1.7), the direct hidden triple for Hard
// (2.5), the XY-Wing for Expert (4.2). The highest is the hardest SE rating of the band's
// techniques and those below: naked single 2.3, hidden pair 3.4, hidden triple 4.0, XYZ-Wing
// 4.4.
SeRange SeRangeOfLevel(int level);

// "3.4" for 34; ">4.4" for 0, beyond the techniques here.
std::string SeText(int tenths);

}  // namespace scale
