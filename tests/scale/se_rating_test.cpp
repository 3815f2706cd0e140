// SE's rating against Sudoku Explainer's own table, on both paths; the quick path against
// SE's path step by step on puzzles of every kind and given count; and the edges of the scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "generator/maker/dig.h"
#include "grading/grid_geometry.h"
#include "grading/ladder.h"
#include "scale/se_rating.h"
#include "tests/support/environment.h"

namespace {

const bool geometryBuilt = (BuildGridGeometry(), true);

std::vector<uint8_t> Givens(const std::string& puzzle)
{
    std::vector<uint8_t> givens(81);
    for (int i = 0; i < 81; ++i) givens[i] = static_cast<uint8_t>(puzzle[i] == '.' ? 0 : puzzle[i] - '0');
    return givens;
}

std::string Text(const uint8_t givens[81])
{
    std::string text(81, '0');
    for (int i = 0; i < 81; ++i) text[i] = static_cast<char>('0' + givens[i]);
    return text;
}

// What differs between two ratings, the rating and the step that set it, or "".
std::string Difference(const scale::SeRating& a, const scale::SeRating& b)
{
    if (a.tenths != b.tenths) return "rating " + a.Text() + " against " + b.Text();
    const scale::SeStep &x = a.hardest, &y = b.hardest;
    if (a.Beyond()) return "";
    if (x.technique != y.technique) return "the step's technique";
    for (int i = 0; i < 6; ++i)
        if (x.units[i] != y.units[i]) return "the step's units";
    for (int i = 0; i < 3; ++i)
        if (x.cells[i] != y.cells[i] || x.cellCandidates[i] != y.cellCandidates[i]) return "the step's cells";
    if (x.digits != y.digits || x.placedCell != y.placedCell || x.placedDigit != y.placedDigit) return "the step's digits";
    return "";
}

// Every puzzle of the table with the rating SE gave it, and the rating as the tool says it:
// above 4.4, ">4.4".
struct TableRow {
    std::string puzzle;
    std::string se;
    std::string tool;
};

std::vector<TableRow> SeTable()
{
    std::ifstream in(std::string(SCALE_TEST_DATA) + "/se_ratings.tsv");
    std::vector<TableRow> rows;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::string se = line.substr(line.find('\t') + 1);
        rows.push_back({line.substr(0, 81), se, std::stod(se) > 4.45 ? ">4.4" : se});
    }
    return rows;
}

TEST(SeRating, AgreesWithSudokuExplainersOwnTable)
{
    const std::vector<TableRow> table = SeTable();
    ASSERT_GE(table.size(), 2000u);
    std::map<std::string, int> perRating;
    for (const TableRow& row : table) {
        const std::vector<uint8_t> givens = Givens(row.puzzle);
        EXPECT_EQ(scale::RateSe(givens.data()).Text(), row.tool) << row.puzzle;
        EXPECT_EQ(scale::RateSe(givens.data(), scale::SePath::OneStepAtATime).Text(), row.tool) << row.puzzle;
        EXPECT_EQ(scale::SeText(scale::SeFigure(givens.data(), RatePuzzle(givens.data()).hardest)), row.tool) << row.puzzle;
        ++perRating[row.tool];
    }
    // The table covers every rating the techniques reach, and each of the eleven
    // techniques' own ratings with thirty puzzles at least, and puzzles beyond them.
    for (const int tenths : scale::SeValues()) EXPECT_GT(perRating[scale::SeText(tenths)], 0) << scale::SeText(tenths);
    for (const char* rating : {"2.3", "2.6", "2.8", "3.0", "3.2", "3.4", "3.6", "3.8", "4.0", "4.2", "4.4"})
        EXPECT_GE(perRating[rating], 30) << rating;
    EXPECT_GT(perRating[">4.4"], 0);
}

// The quick path skips steps: it must still reach SE's rating through SE's own step, and
// the figure alone, which starts from the ladder's level, SE's rating; on puzzles of every
// level and of every given count from the fewest to nearly full.
TEST(SeRating, QuickPathMeetsSEsPathAtEveryRating)
{
    const uint64_t puzzles = EnvironmentNumber("VAKIDO_SE_PUZZLES", SampledUnderSanitizers(3000));
    const uint64_t seed = EnvironmentNumber("VAKIDO_SE_SEED", 36);
    const GivenRange ranges[] = {{17, 24}, {22, 26}, {30, 35}, {36, 42}, {45, 60}, {60, 80}};
    std::map<int, int> perRating;
    for (uint64_t i = 0; i < puzzles; ++i) {
        const int level = static_cast<int>(i % 5);
        const GivenRange range = ranges[(i / 5) % 6];
        const Attempt attempt = MakePuzzle(seed * 1000003 + i, range, Symmetry::None, level);
        const uint8_t* givens = attempt.record.givens;
        const scale::SeRating quick = scale::RateSe(givens), plain = scale::RateSe(givens, scale::SePath::OneStepAtATime);
        ASSERT_EQ(Difference(quick, plain), "") << Text(givens);
        ASSERT_EQ(scale::SeFigure(givens, RatePuzzle(givens).hardest), plain.tenths) << Text(givens);
        ++perRating[quick.tenths];
    }
    // The full sample reaches the whole scale, so that every technique's step was compared;
    // the sanitizers' tenth of it covers less and is there for the memory checks.
    if (puzzles < 3000) return;
    for (const int tenths : scale::SeValues())
        EXPECT_GT(perRating[tenths], 0) << "no puzzle rated " << scale::SeText(tenths) << " among " << puzzles;
}

TEST(SeRating, EdgesOfTheScale)
{
    // One empty cell, or two that are each the last of their row: full houses alone, 1.0,
    // on both paths (the quick path once took full houses before any rating was set).
    for (const char* puzzle : {"524836197679421385138597426752913648961784253843652719407265931396148572215379864",
                               "524836197679421385138597426752913648961784253840652719407265931396148572215379864"}) {
        const std::vector<uint8_t> givens = Givens(puzzle);
        for (const scale::SePath path : {scale::SePath::Quick, scale::SePath::OneStepAtATime}) {
            const scale::SeRating rating = scale::RateSe(givens.data(), path);
            EXPECT_EQ(rating.Text(), "1.0") << puzzle;
            EXPECT_EQ(rating.hardest.technique, scale::SeTechnique::FullHouse);
        }
    }
    // A puzzle that needs more than the XYZ-Wing.
    const std::vector<uint8_t> hard = Givens("800000000003600000070090200050007000000045700000100030001000068008500010090000400");
    EXPECT_TRUE(scale::RateSe(hard.data()).Beyond());
    EXPECT_EQ(scale::RateSe(hard.data()).Text(), ">4.4");

    // The scale: ascending, without the direct claiming's 1.9, which never sets a rating.
    const auto values = scale::SeValues();
    EXPECT_EQ(values.front(), 10);
    EXPECT_EQ(values.back(), 44);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_EQ(std::count(values.begin(), values.end(), 19), 0);
    EXPECT_EQ(scale::SeText(40), "4.0");
    EXPECT_EQ(scale::SeText(0), ">4.4");
}

}  // namespace

// The README's table of SE's techniques gives each one's rating as the tool rates it.
TEST(SeRating, TheReadmeTellsSEsTable)
{
    std::ifstream in(SCALE_TEST_DATA "/../../README.md");
    ASSERT_TRUE(in) << "README.md";
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    for (const scale::SeTechniqueInfo& technique : scale::SeTechniques()) {
        const std::string name = "| " + std::string(technique.name), rating = "| " + scale::SeText(technique.tenths) + " |";
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.rfind(name, 0) == 0 && line.find(rating) != std::string::npos;
        })) << technique.name << " " << scale::SeText(technique.tenths);
    }
}
