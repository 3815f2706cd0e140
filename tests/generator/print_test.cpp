// `print` as a person checks a printed sheet: the PDF's pages and paper by pdfinfo, the
// digits of every grid read back from pages that pdftoppm renders (tests/print/read_sheet.py,
// which knows nothing of the drawing code), the captions by pdftotext, an SVG by an XML
// parser and a PNG by its size; and every refusal leaves no file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "grading/ladder.h"
#include "grading/technique_codes.h"
#include "tests/generator/tool_fixtures.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A shell command's standard output; the test fails when it does not exit with 0.
std::string Output(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << command;
        return out;
    }
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0) << command;
    return out;
}

// The grids read back from a rendered page: each one's size in pixels and its 81 digits.
std::vector<std::pair<int, std::string>> ReadBack(const std::string& png)
{
    std::istringstream lines(Output("/usr/bin/python3 " + Quoted(PRINT_TEST_TOOLS "/read_sheet.py") + " " + Quoted(png)));
    std::vector<std::pair<int, std::string>> grids;
    int size;
    std::string digits;
    while (lines >> size >> digits) grids.emplace_back(size, digits);
    return grids;
}

std::vector<std::string> Digits(const std::vector<std::pair<int, std::string>>& grids)
{
    std::vector<std::string> digits;
    for (const auto& grid : grids) digits.push_back(grid.second);
    return digits;
}

std::string SolutionOf(const PuzzleRecord& record)
{
    std::string text;
    for (uint8_t digit : record.solution) text += static_cast<char>('0' + digit);
    return text;
}

// The names in a directory.
std::vector<std::string> Names(const std::string& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(Print, PdfPagesPaperCaptionsAndTheDigitsReadBack)
{
    TempDir dir;
    ASSERT_EQ(RunTool("--out " + Quoted(dir.path()) + " --level 2 --count 7 --seed 5 --quiet").status, 0);
    const std::string file = dir / "gemiddeld.vdb", sheet = dir / "sheet.pdf";
    const std::vector<PuzzleRecord> records = Records(ReadAll(file));
    const ToolRun printed = RunTool("print " + Quoted(file) + " -o " + Quoted(sheet) + " --per-page 6 --solutions");
    ASSERT_EQ(printed.status, 0) << printed.err;
    EXPECT_EQ(printed.err, "wrote " + sheet + " (3 pages: 7 puzzles and their solutions)\n");

    // Two pages of puzzles, six and one, then one of solutions, all A4.
    const std::string info = Output("pdfinfo " + Quoted(sheet));
    EXPECT_NE(info.find("Pages:           3\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Page size:       595.276 x 841.89 pts (A4)"), std::string::npos) << info;

    Output("pdftoppm -r 150 -png -f 1 -l 2 " + Quoted(sheet) + " " + Quoted(dir / "page"));
    Output("pdftoppm -r 200 -png -f 3 -l 3 " + Quoted(sheet) + " " + Quoted(dir / "solutions"));
    const auto first = ReadBack(dir / "page-1.png"), second = ReadBack(dir / "page-2.png");
    const auto solutions = ReadBack(dir / "solutions-3.png");
    std::vector<std::string> givens, expectedSolutions;
    for (const PuzzleRecord& record : records) {
        givens.push_back(LineOf(record));
        expectedSolutions.push_back(SolutionOf(record));
    }
    EXPECT_EQ(Digits(first), std::vector<std::string>(givens.begin(), givens.begin() + 6));
    EXPECT_EQ(Digits(second), std::vector<std::string>(givens.begin() + 6, givens.end()));
    EXPECT_EQ(Digits(solutions), expectedSolutions);
    // Six to an A4 page still gives cells of 10 mm: grids of 90 mm, 531 pixels at 150 dpi.
    for (const auto& grid : first) EXPECT_GE(grid.first, 529) << "a grid of " << grid.first << " pixels";

    // Each caption says what the game's panel says, with the record's number and path score.
    const std::string text = Output("pdftotext " + Quoted(sheet) + " -");
    for (size_t i = 0; i < records.size(); ++i) {
        const std::string caption = "Medium #" + std::to_string(i + 1) + " \u00b7 " +
                                    std::to_string(records[i].givenCount) + " given digits \u00b7 " +
                                    std::string(TechniqueName(records[i].hardestTechnique)) + " \u00b7 path score " +
                                    std::to_string(RatePuzzle(records[i].givens).score);
        EXPECT_NE(text.find(caption), std::string::npos) << caption << "\n" << text;
    }

    // A draw of three with a seed gives the same bytes every time; letter paper, one a page.
    const std::string drawn = " --count 3 --seed 4 --paper letter --per-page 1 -q -o ";
    ASSERT_EQ(RunTool("print " + Quoted(file) + drawn + Quoted(dir / "a.pdf")).status, 0);
    ASSERT_EQ(RunTool("print " + Quoted(file) + drawn + Quoted(dir / "b.pdf")).status, 0);
    EXPECT_EQ(ReadAll(dir / "a.pdf"), ReadAll(dir / "b.pdf"));
    // The three drawn keep the order of the file: their numbers rise.
    const std::string drawnText = Output("pdftotext " + Quoted(dir / "a.pdf") + " -");
    std::vector<int> numbers;
    for (size_t at = 0; (at = drawnText.find("Medium #", at)) != std::string::npos; at += 8)
        numbers.push_back(std::stoi(drawnText.substr(at + 8)));
    ASSERT_EQ(numbers.size(), 3u) << drawnText;
    EXPECT_TRUE(numbers[0] < numbers[1] && numbers[1] < numbers[2]) << drawnText;
    const std::string letter = Output("pdfinfo " + Quoted(dir / "a.pdf"));
    EXPECT_NE(letter.find("Pages:           3\n"), std::string::npos) << letter;
    EXPECT_NE(letter.find("Page size:       612 x 792 pts (letter)"), std::string::npos) << letter;
}

TEST(Print, SvgAndPngHoldOnePageAFile)
{
    TempDir dir;
    // Three puzzle lines on standard input, two to a page: two SVG files.
    std::string lines;
    ASSERT_EQ(RunTool("--out " + Quoted(dir.path()) + " --level 3 --count 3 --seed 2 --quiet").status, 0);
    const std::vector<PuzzleRecord> records = Records(ReadAll(dir / "moeilijk.vdb"));
    for (const PuzzleRecord& record : records) lines += LineOf(record) + "\n";
    const ToolRun svg = RunTool("print --per-page 2 -o " + Quoted(dir / "s.svg"), lines);
    ASSERT_EQ(svg.status, 0) << svg.err;
    EXPECT_EQ(svg.err, "wrote " + (dir / "s-1.svg") + " to " + (dir / "s-2.svg") + " (2 pages: 3 puzzles)\n");
    EXPECT_FALSE(fs::exists(dir / "s-3.svg"));
    // Each parses as XML, and holds 81 cells a grid: a white square each.
    const std::string countCells =
        "/usr/bin/python3 -c 'import sys, xml.etree.ElementTree as tree; "
        "print(sum(1 for e in tree.parse(sys.argv[1]).iter() if e.tag.endswith(\"path\") "
        "and \"fill:rgb(100%,100%,100%)\" in e.get(\"style\", \"\")))' ";
    EXPECT_EQ(Output(countCells + Quoted(dir / "s-1.svg")), "162\n");
    EXPECT_EQ(Output(countCells + Quoted(dir / "s-2.svg")), "81\n");
    // Puzzle lines are numbered as they come, from 1.
    ASSERT_EQ(RunTool("print -q -o " + Quoted(dir / "lines.pdf"), lines).status, 0);
    const std::string text = Output("pdftotext " + Quoted(dir / "lines.pdf") + " -");
    for (const char* number : {"Hard #1 \u00b7", "Hard #2 \u00b7", "Hard #3 \u00b7"})
        EXPECT_NE(text.find(number), std::string::npos) << number << "\n" << text;

    // A PNG at 100 dpi is an A4 page of 827 by 1169 pixels, and its digits read back.
    const ToolRun png = RunTool("print --count 1 --seed 1 --dpi 100 -q -o " + Quoted(dir / "p.png"), lines);
    ASSERT_EQ(png.status, 0) << png.err;
    const std::string bytes = ReadAll(dir / "p-1.png");
    ASSERT_GE(bytes.size(), 24u);
    auto number = [&](size_t at) {
        return static_cast<unsigned char>(bytes[at]) << 24 | static_cast<unsigned char>(bytes[at + 1]) << 16 |
               static_cast<unsigned char>(bytes[at + 2]) << 8 | static_cast<unsigned char>(bytes[at + 3]);
    };
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    EXPECT_EQ(number(16), 827);
    EXPECT_EQ(number(20), 1169);
    const auto grids = ReadBack(dir / "p-1.png");
    ASSERT_EQ(grids.size(), 1u);
    EXPECT_NE(lines.find(grids[0].second + "\n"), std::string::npos) << grids[0].second;
}

TEST(Print, EveryRefusalSaysWhyAndWritesNothing)
{
    TempDir dir;
    const std::string puzzle = samplePuzzle + "\n";
    const std::string fullDisk = FullDiskAt(2);
    struct Case {
        const char* what;
        std::string arguments, input;
        int status;
        std::string says;
        std::string prefix = "";
    };
    const std::vector<Case> cases = {
        {"an unknown extension", "-o " + Quoted(dir / "x.txt"), puzzle, 2,
         "--output: expected a name ending in .pdf, .svg or .png, not '" + (dir / "x.txt") + "'"},
        {"three a page", "--per-page 3 -o " + Quoted(dir / "x.pdf"), puzzle, 2, "--per-page"},
        {"A5 paper", "--paper a5 -o " + Quoted(dir / "x.pdf"), puzzle, 2, "--paper"},
        {"a seed with nothing to draw", "--seed 3 -o " + Quoted(dir / "x.pdf"), puzzle, 2, "--seed requires --count"},
        {"a puzzle with many solutions", "-o " + Quoted(dir / "x.pdf"), puzzle + std::string(81, '0') + "\n", 1,
         "-:2: more than one solution"},
        {"a line that is no puzzle", "-o " + Quoted(dir / "x.pdf"), "12345\n", 1, "-:1: expected 81 characters, found 5"},
        {"no puzzle at all", "-o " + Quoted(dir / "x.pdf"), "", 1, "no puzzle to print"},
        {"a missing folder", "-o " + Quoted(dir / "none/x.pdf"), puzzle, 1, dir / "none" + ": No such file or directory"},
        {"a full disk at the second page", "--per-page 1 -o " + Quoted(dir / "x.svg"), puzzle + puzzle, 1,
         "No space left on device", fullDisk},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunTool("print " + c.arguments, c.input, ".", "", c.prefix);
        EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.what << "\n" << run.err;
        EXPECT_EQ(Names(dir.path()), std::vector<std::string>{}) << c.what;
    }
}
