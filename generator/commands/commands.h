// The tool's commands, each in a file of its own that declares its options, checks them
// and runs it. The runs are here for the tests and fuzz targets, which call them in
// process. Each returns the process's exit status: 0 success, 1 a failed check, read or
// write, 2 bad usage. Messages go to `err`, results to `out`.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "generator/commands/command_table.h"
#include "generator/maker/dig.h"
#include "generator/maker/level_policy.h"
#include "generator/maker/order_maker.h"
#include "generator/print/print_sheet.h"

struct GenerateOptions {
    std::string outDirectory = ".";  // made to order: the file to write, empty for standard output
    int count = 1000;
    std::vector<int> levels;                 // empty: all four
    std::optional<uint64_t> seed;            // none: from the clock, and printed
    int jobs = 0;                            // 0: one per processor
    Symmetry symmetry = Symmetry::None;
    GivenRange givens[5] = {{}, DefaultGivenRange(1), DefaultGivenRange(2), DefaultGivenRange(3), DefaultGivenRange(4)};
    ScoreRange scores[5] = {{}, DefaultScoreRange(1), DefaultScoreRange(2), DefaultScoreRange(3), DefaultScoreRange(4)};
    bool quiet = false;
    // Puzzles made to order, when either is asked for: the hardest technique (0: any) and the
    // SE ratings.
    TechniqueCode technique = 0;
    std::optional<SeRange> se;
    bool ToOrder() const { return technique != 0 || se.has_value(); }
};
// Writes the files of the levels asked for. Messages and the report of the files written go
// to `err`; the progress bar to the terminal.
int RunGenerate(const GenerateOptions& options, std::ostream& err);
// Makes puzzles to order and writes them as lines, PUZZLE<TAB>CODE<TAB>LEVEL<TAB>NAME<TAB>
// SCORE<TAB>SE, to `out`, or to the file outDirectory names.
int RunGenerateToOrder(const GenerateOptions& options, std::ostream& out, std::ostream& err);

// How `rate` prints each puzzle: PUZZLE<TAB>CODE<TAB>LEVEL<TAB>NAME; with the codes of the
// steps and the path score added; followed by one explained line per step; or as one JSON
// object.
enum class RateFormat { Plain, Steps, Explain, Json };
// Both read the files named (none, or "-": standard input) as puzzle_input.h reads puzzles,
// run on `jobs` threads and print in input order.
int RunRate(const std::vector<std::string>& files, std::istream& standardInput, std::ostream& out, std::ostream& err,
            int maxLevel, RateFormat format, int jobs = 1);
// Without a count limit: PUZZLE<TAB>SOLUTION (the first one, or "-" when there is none);
// with one: PUZZLE<TAB>COUNT, the solutions found up to the limit.
int RunSolve(const std::vector<std::string>& files, std::istream& standardInput, std::ostream& out, std::ostream& err,
             std::optional<int> countLimit, int jobs = 1);

struct ImportOptions {
    std::string outDirectory = ".";
    std::vector<std::string> files;  // none: standard input; "-" names it too
};
// Solves, rates and adds each good puzzle to the file of its level in outDirectory; rejects
// go to `err` as FILE:LINE: reason. 0 when nothing was rejected, 1 when something was.
int RunImport(const ImportOptions& options, std::istream& standardInput, std::ostream& out, std::ostream& err);

int RunCheck(const std::vector<std::string>& files, std::ostream& out, std::ostream& err);
int RunDump(const std::string& file, std::ostream& out, std::ostream& err);
int RunBench(int count, int jobs, std::ostream& out);

struct PrintOptions {
    std::vector<std::string> files;  // none: standard input; "-" names it; NAME.vdb: a level file
    std::string output;              // NAME.pdf, NAME.svg or NAME.png
    std::optional<int> count;        // draw this many at random; none: every puzzle, in order
    std::optional<uint64_t> seed;    // for the draw; none: from the clock, and printed
    SheetOptions sheet;
    bool quiet = false;
};
// Reads the puzzles, checks every one, draws the pages and writes them all or none.
int RunPrint(const PrintOptions& options, std::istream& standardInput, std::ostream& err);
// The format the name's extension (.pdf, .svg or .png, in any case) asks for, or none.
std::optional<SheetFormat> SheetFormatOf(const std::string& path);
// The files a sheet of `pages` is written to: the name itself for a PDF; NAME-1.svg,
// NAME-2.svg and so on for an SVG or a PNG.
std::vector<std::string> SheetPaths(const std::string& output, SheetFormat format, int pages);

// The rows of the command table, each defined in its command's file.
CommandRun DeclareGenerate(CLI::App& tool);
CommandRun DeclareRate(CLI::App& tool);
CommandRun DeclareSolve(CLI::App& tool);
CommandRun DeclareImport(CLI::App& tool);
CommandRun DeclareCheck(CLI::App& tool);
CommandRun DeclareDump(CLI::App& tool);
CommandRun DeclareBench(CLI::App& tool);
CommandRun DeclarePrint(CLI::App& tool);
