// `print` as a person checks a printed sheet: the PDF's pages and paper by pdfinfo, the
// digits of every grid read back from pages that pdftoppm renders (tests/print/read_sheet.py,
// which knows nothing of the drawing code), the captions by pdftotext, an SVG by an XML
// parser and a PNG by its size; and every refusal leaves no file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "grading/ladder.h"
#include "grading/technique_codes.h"
#include "scale/se_rating.h"
#include "tests/generator/tool_fixtures.h"
#include "tests/support/environment.h"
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

    // Each caption says what the game's panel says, with the record's number, its path score
    // and SE's rating.
    const std::string text = Output("pdftotext " + Quoted(sheet) + " -");
    for (size_t i = 0; i < records.size(); ++i) {
        const std::string caption = "Medium #" + std::to_string(i + 1) + " \u00b7 " +
                                    std::to_string(records[i].givenCount) + " given digits \u00b7 " +
                                    std::string(TechniqueName(records[i].hardestTechnique)) + " \u00b7 path score " +
                                    std::to_string(RatePuzzle(records[i].givens).score) + " \u00b7 SE " +
                                    scale::RateSe(records[i].givens).Text() + "\n";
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
    // Puzzle lines are named by their lines, never by a number the game's title could show;
    // a line of dump keeps the record's number, a line of a file names the file.
    const std::string dumped = RunTool("dump " + Quoted(dir / "moeilijk.vdb")).out;
    const std::string list = dir.Write("list.txt", "# two\n" + lines.substr(0, 82));
    ASSERT_EQ(RunTool("print - " + Quoted(list) + " -q -o " + Quoted(dir / "lines.pdf"), lines + dumped).status, 0);
    const std::string text = Output("pdftotext " + Quoted(dir / "lines.pdf") + " -");
    for (const std::string& name : {std::string("Hard \u00b7 line 1 \u00b7"), std::string("Hard \u00b7 line 3 \u00b7"),
                                     std::string("Hard #2 \u00b7"), "Hard \u00b7 " + list + ", line 2 \u00b7"})
        EXPECT_NE(text.find(name), std::string::npos) << name << "\n" << text;
    EXPECT_EQ(text.find("Hard #1 \u00b7 " + std::to_string(records[0].givenCount)), text.rfind("Hard #1 \u00b7"))
        << "only the line of dump is #1\n" << text;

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
    // It says its resolution, so that it prints at A4: 100 dpi is 3937 pixels a metre.
    const size_t physical = bytes.find("pHYs");
    ASSERT_NE(physical, std::string::npos) << "the PNG says no resolution";
    EXPECT_EQ(number(physical + 4), 3937);
    EXPECT_EQ(number(physical + 8), 3937);
    EXPECT_EQ(bytes[physical + 12], 1) << "pixels a metre";
    const auto grids = ReadBack(dir / "p-1.png");
    ASSERT_EQ(grids.size(), 1u);
    EXPECT_NE(lines.find(grids[0].second + "\n"), std::string::npos) << grids[0].second;

    // A shorter sheet of the same name removes the pages of the longer one that would follow
    // its last, and names them; a page after a gap in the numbers is not of that sheet.
    ASSERT_EQ(RunTool("print --per-page 1 --solutions -q -o " + Quoted(dir / "s.svg"), lines).status, 0);
    WriteFile(dir / "s-9.svg", "mine");
    const ToolRun shorter = RunTool("print --per-page 2 -q -o " + Quoted(dir / "s.svg"), lines.substr(0, 82));
    ASSERT_EQ(shorter.status, 0) << shorter.err;
    for (int page = 2; page <= 4; ++page) {
        const std::string old = dir / ("s-" + std::to_string(page) + ".svg");
        EXPECT_FALSE(fs::exists(old)) << old;
        EXPECT_NE(shorter.err.find("removed " + old + ", a page of an earlier sheet"), std::string::npos) << shorter.err;
    }
    EXPECT_TRUE(fs::exists(dir / "s-1.svg"));
    EXPECT_EQ(ReadAll(dir / "s-9.svg"), "mine");
}

TEST(Print, EveryRefusalSaysWhyAndWritesNothing)
{
    TempDir dir, other;
    const std::string puzzle = samplePuzzle + "\n";
    ASSERT_EQ(RunTool("--out " + Quoted(other.path()) + " --level 1 --count 2 --seed 3 --quiet").status, 0);
    const std::string misnamed = other / "expert.vdb", empty = other / "empty.vdb";
    WriteFile(misnamed, ReadAll(other / "makkelijk.vdb"));
    WriteFile(empty, "");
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
        {"a resolution for a PDF", "--dpi 150 -o " + Quoted(dir / "x.pdf"), puzzle, 2,
         "print: --dpi sets the pixels per inch of a PNG; " + (dir / "x.pdf") + " has none"},
        {"no name before the extension", "-o " + Quoted(dir / ".svg"), puzzle, 2, "expected a name before the extension"},
        {"a word for a count a page", "--per-page abc -o " + Quoted(dir / "x.pdf"), puzzle, 2,
         "--per-page: expected one of 1, 2, 4, 6, not 'abc'"},
        {"a level file of another level's header", Quoted(misnamed) + " -o " + Quoted(dir / "x.pdf"), "", 1,
         misnamed + ": the header says level 1 (Easy), but expert.vdb is the file of level 4 (Expert)"},
        {"an empty level file", Quoted(empty) + " -o " + Quoted(dir / "x.pdf"), "", 1, empty + ": the file is empty"},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunTool("print " + c.arguments, c.input, ".", "", c.prefix);
        EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.what << "\n" << run.err;
        EXPECT_EQ(Names(dir.path()), std::vector<std::string>{}) << c.what;
    }

    // On a terminal, with no file named, print and import say that they read it until Ctrl+D.
    for (const std::string& command : {"print -o " + Quoted(dir / "t.pdf"), "import --out " + Quoted(dir.path())}) {
        const std::string typed = dir / "typed";
        std::system(("script -qec " + Quoted(Quoted(VAKIDOGENERATOR) + " " + command) + " /dev/null < /dev/null > " +
                     Quoted(typed) + " 2>&1").c_str());
        EXPECT_NE(ReadAll(typed).find("reading puzzles from the terminal; Ctrl+D ends them"), std::string::npos)
            << command << "\n" << ReadAll(typed);
        fs::remove(typed);
    }

    // A page the user may not write is refused, as a shell's redirection refuses it; the
    // command runs as an ordinary user when the tests run as root.
    ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
    WriteFile(dir / "ro.pdf", "kept");
    ASSERT_EQ(chmod((dir / "ro.pdf").c_str(), 0444), 0);
    const ToolRun protectedPage = RunTool("print -o " + Quoted(dir / "ro.pdf"), puzzle, ".", "", AsOrdinaryUser());
    EXPECT_EQ(protectedPage.status, 1);
    EXPECT_NE(protectedPage.err.find("cannot replace " + (dir / "ro.pdf") + ": Permission denied; no file was changed"),
              std::string::npos)
        << protectedPage.err;
    EXPECT_EQ(ReadAll(dir / "ro.pdf"), "kept");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"ro.pdf"});
}

// However long the sheet, memory stays small: each page goes to its file as it is drawn. An
// interrupt while the pages are drawn leaves no file, and the temporary files of a killed
// print go with the next one.
TEST(Print, ALongSheetStreamsAndAnInterruptLeavesNothing)
{
    TempDir dir;
    ASSERT_EQ(RunTool("--out " + Quoted(dir.path()) + " --level 1 --count 1000 --seed 8 --quiet").status, 0);
    const std::string file = dir / "makkelijk.vdb";
    TempDir out;
    WriteFile(out / ".vakido-part-999999999-0badc0de", "left by a killed print");
#ifndef VAKIDO_SANITIZED_BUILD  // the sanitizers reserve more address space than any limit
    // 1000 puzzles and their solutions, 251 pages of SVG, in 150 MB of address space: the
    // whole sheet held at once took five times that.
    const ToolRun svg = RunTool("print " + Quoted(file) + " --per-page 6 --solutions -q -o " + Quoted(out / "big.svg"), "",
                                ".", "", "ulimit -v 150000;");
    ASSERT_EQ(svg.status, 0) << svg.err;
    EXPECT_TRUE(fs::exists(out / "big-251.svg"));
    EXPECT_FALSE(fs::exists(out / ".vakido-part-999999999-0badc0de")) << "a print clears what killed prints left";
    // An allocation that fails ends with a message and status 1, never an abort: a level file
    // of six million records (a gigabyte of zeros, which takes no disk), read whole, in too
    // little memory.
    const std::string huge = dir / "huge.vdb";
    std::string header = ReadAll(file).substr(0, 16);
    header.replace(8, 4, "\xff\xff\xff\x7f");
    WriteFile(huge, header);
    ASSERT_EQ(truncate(huge.c_str(), 1000000000), 0);
    for (const char* command : {"check", "print -o x.pdf"}) {
        const ToolRun starved = RunTool(std::string(command) + " " + Quoted(huge), "", out.path(), "", "ulimit -v 300000;");
        EXPECT_EQ(starved.status, 1) << command << "\n" << starved.err;
        EXPECT_EQ(starved.err, "vakidogenerator: out of memory\n") << command;
    }
#endif
    // Ctrl+C while the pages are drawn: status 130, no page and no temporary file.
    TempDir quiet;
    const Writer png = StartWriter({"print", file, "--dpi", "72", "-o", quiet / "p.png"});
    auto drawing = [&] {
        for (const std::string& name : Names(quiet.path()))
            if (name.rfind(".vakido-part-", 0) == 0) return true;
        return false;
    };
    for (int i = 0; i < 3000 && !drawing(); ++i) usleep(10000);
    ASSERT_TRUE(drawing()) << "the pages never started";
    kill(png.pid, SIGINT);
    std::string said;
    EXPECT_TRUE(SaysSoon(png, "interrupted; no file was changed", said)) << said;
    EXPECT_EQ(Finish(png), 130);
    EXPECT_EQ(Names(quiet.path()), std::vector<std::string>{});
}
