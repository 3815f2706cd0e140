// The commands read as one tool: every command reads puzzles the same way, from files or
// standard input, reads what the others print, numbers what a person reads from 1, and
// gives the same reason for the same fault.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>

#include "generator/messages.h"
#include "generator/commands/commands.h"
#include "grading/ladder.h"
#include "grading/technique_codes.h"
#include "puzzles/puzzle_file.h"
#include "scale/se_rating.h"
#include "generator/file_transaction.h"
#include "solver/exact_solver.h"
#include "tests/generator/tool_fixtures.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A few puzzles of every level, one a line, made by the real program.
std::string MixedList(const TempDir& dir)
{
    EXPECT_EQ(RunTool("--out " + Quoted(dir.path()) + " --count 3 --seed 5 --quiet").status, 0);
    std::string list = "# three of each level\n";
    for (const char* name : {"makkelijk.vdb", "gemiddeld.vdb", "moeilijk.vdb", "expert.vdb"})
        for (const PuzzleRecord& record : Records(ReadAll(dir / name))) list += LineOf(record) + "\n";
    return list;
}

TEST(CommandsTogether, HelpAllListsEveryCommandWithEveryOption)
{
    const ToolRun help = RunTool("--help-all");
    EXPECT_EQ(help.status, 0);
    const char* expected[] = {"generate", "--out", "--count", "--level", "--seed", "--symmetry", "--easy-givens",
                              "--expert-givens", "--quiet", "rate", "--max-level", "--steps", "--explain", "--json",
                              "solve", "import", "check", "dump", "bench", "--jobs", "files"};
    for (const char* words : expected) EXPECT_NE(help.out.find(words), std::string::npos) << words << "\n" << help.out;
    EXPECT_EQ(RunTool("--help").out, help.out) << "--help is the same full list";
    // The path score's weights, from the table of techniques.
    for (const TechniqueInfo& technique : Techniques())
        EXPECT_NE(help.out.find(" " + std::to_string(technique.weight)), std::string::npos) << technique.name;
    EXPECT_EQ(RunTool("--help-all", "", ".", "/dev/full").status, 1);
}

// The README's table of techniques is the engine's: the same codes, names, levels and
// weights, row by row; the man page gives the same weights.
TEST(CommandsTogether, TheReadmeTellsTheTechniqueTable)
{
    std::string manual = ReadAll(PROJECT_ROOT "/docs/man/vakidogenerator.6");
    std::replace(manual.begin(), manual.end(), '\n', ' ');
    for (const TechniqueInfo& technique : Techniques()) {
        const std::string name = NameInSentence(technique.name);
        EXPECT_NE(manual.find(name + " " + std::to_string(technique.weight)), std::string::npos) << name;
    }

    std::istringstream readme(ReadAll(PROJECT_ROOT "/README.md"));
    std::vector<std::string> rows;
    for (std::string line; std::getline(readme, line);) {
        line.erase(0, line.find_first_not_of(' '));
        if (line.size() > 3 && line.rfind("| ", 0) == 0 && std::isdigit(static_cast<unsigned char>(line[2]))) rows.push_back(line);
    }
    ASSERT_EQ(rows.size(), Techniques().size());
    for (const TechniqueInfo& technique : Techniques()) {
        const std::string row = "| " + std::to_string(technique.code) + " | " + std::string(technique.name) + " | " +
                                std::to_string(technique.level) + " | " + std::to_string(technique.weight) + " |";
        EXPECT_EQ(rows[technique.code - 1].substr(0, row.size()), row);
    }
}

// Every example of the manual runs as written, on a fresh system: the folders it names are
// stand-ins made for it, and its own list of puzzles is one puzzle.
TEST(CommandsTogether, TheManualsExamplesRun)
{
    const std::string manual = ReadAll(PROJECT_ROOT "/docs/man/vakidogenerator.6");
    const size_t from = manual.find(".SH EXAMPLES\n.nf\n"), to = manual.find(".fi\n", from);
    ASSERT_NE(from, std::string::npos);
    std::istringstream examples(manual.substr(from + 17, to - from - 17));
    TempDir work, puzzles, installed;
    fs::remove(puzzles.path());  // the example makes it
    work.Write("my-puzzles.txt", samplePuzzle + "\n");
    int ran = 0;
    for (std::string line; std::getline(examples, line); ++ran) {
        auto replace = [&](const std::string& what, const std::string& with) {
            for (size_t at = 0; (at = line.find(what, at)) != std::string::npos; at += with.size())
                line.replace(at, what.size(), with);
        };
        replace("\\-", "-");
        replace("/tmp/puzzles", puzzles.path());
        replace("@PUZZLE_DIR@", installed.path());
        replace("vakidogenerator", Quoted(VAKIDOGENERATOR));
        const std::string command = "cd " + Quoted(work.path()) + " && " + line + " > /dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << line;
    }
    EXPECT_GE(ran, 5);
}

// rate | solve | rate gives what rate gives; files give what standard input gives; rate's
// lines import as they are.
TEST(CommandsTogether, EachCommandReadsWhatTheOthersPrint)
{
    TempDir dir;
    const std::string list = MixedList(dir);
    const std::string listPath = dir.Write("list.txt", list);
    const ToolRun rated = RunTool("rate -j 1", list);
    ASSERT_EQ(rated.status, 0) << rated.err;
    EXPECT_EQ(std::count(rated.out.begin(), rated.out.end(), '\n'), 12);

    const ToolRun solved = RunTool("solve", rated.out);
    ASSERT_EQ(solved.status, 0) << solved.err;
    EXPECT_EQ(RunTool("rate", solved.out).out, rated.out) << "rate | solve | rate";
    const ToolRun counted = RunTool("solve --count", rated.out);
    EXPECT_EQ(std::count(counted.out.begin(), counted.out.end(), '\t'), 12);
    EXPECT_EQ(counted.out.find("\t2\n"), std::string::npos) << "every generated puzzle is unique";

    // Files, in order, with - for standard input, give what standard input gives.
    const std::string secondHalf = dir.Write("half.txt", list.substr(list.size() / 2));
    EXPECT_EQ(RunTool("rate " + Quoted(listPath)).out, rated.out);
    EXPECT_EQ(RunTool("rate - " + Quoted(secondHalf), list).out,
              rated.out + RunTool("rate", list.substr(list.size() / 2)).out);
    EXPECT_EQ(RunTool("solve " + Quoted(listPath)).out, RunTool("solve", list).out);

    // dump's lines read as the puzzles of its records, its header as a comment.
    std::string dumped;
    for (const char* name : {"makkelijk.vdb", "gemiddeld.vdb", "moeilijk.vdb", "expert.vdb"})
        dumped += RunTool("dump " + Quoted(dir / name)).out;
    EXPECT_EQ(RunTool("rate -j 1", dumped).out, rated.out) << "dump | rate";
    EXPECT_EQ(RunTool("solve", dumped).out, solved.out) << "dump | solve";
    // A level file named is read as its records, as dump shows them.
    std::string levelFiles;
    for (const char* name : {"makkelijk.vdb", "gemiddeld.vdb", "moeilijk.vdb", "expert.vdb"})
        levelFiles += " " + Quoted(dir / name);
    EXPECT_EQ(RunTool("rate -j 1" + levelFiles).out, rated.out) << "rate of the level files";
    EXPECT_EQ(RunTool("solve" + levelFiles).out, solved.out) << "solve of the level files";
    const ToolRun records = RunTool("rate --json " + Quoted(dir / "expert.vdb"));
    ASSERT_EQ(records.status, 0) << records.err;
    std::istringstream objects(records.out);
    std::string line;
    std::getline(objects, line);
    std::getline(objects, line);
    const nlohmann::json second = nlohmann::json::parse(line);
    EXPECT_EQ(second["file"], dir / "expert.vdb");
    EXPECT_EQ(second["record"], 2) << "records are numbered as the game numbers them";
    TempDir fromDump;
    const ToolRun dumpImported = RunTool("import --out " + Quoted(fromDump.path()), dumped);
    EXPECT_EQ(dumpImported.status, 0) << dumpImported.err;
    EXPECT_NE(dumpImported.out.find("Expert (expert.vdb): 3 added"), std::string::npos) << "dump | import\n" << dumpImported.out;

    // rate's lines into import: every puzzle lands in its own level's file.
    TempDir into;
    const ToolRun imported = RunTool("import --out " + Quoted(into.path()), rated.out);
    EXPECT_EQ(imported.status, 0) << imported.err;
    for (const char* level : {"Easy (makkelijk.vdb): 3 added", "Medium (gemiddeld.vdb): 3 added",
                              "Hard (moeilijk.vdb): 3 added", "Expert (expert.vdb): 3 added"})
        EXPECT_NE(imported.out.find(level), std::string::npos) << level << "\n" << imported.out;
}

// A grid written over 9 lines of 9 reads as the puzzle; one cut short is named where it
// starts.
TEST(CommandsTogether, AGridOfNineLinesIsOnePuzzle)
{
    std::string grid;
    for (int row = 0; row < 9; ++row) grid += Dotted(samplePuzzle.substr(9 * row, 9)) + (row == 4 ? "  # the middle\n" : "\n");
    const ToolRun rated = RunTool("rate", "# a grid\n" + grid + samplePuzzle + "\n" + grid.substr(0, 50) + "\n");
    EXPECT_EQ(rated.status, 1);
    EXPECT_EQ(rated.out, samplePuzzle + "\t1\t1\tNaked single\n" + samplePuzzle + "\t1\t1\tNaked single\n");
    EXPECT_EQ(rated.err, "-:12: a grid of 9 lines of 9 ends after 5 lines\n");
    EXPECT_EQ(RunTool("solve", grid).out, samplePuzzle + "\t" + sampleSolution + "\n");
}

// #N in dump and check is the record the game's title calls #N: the game shows the record
// its reader reads at index i as #(i + 1).
TEST(CommandsTogether, DumpAndCheckNumberRecordsAsTheGameDoes)
{
    TempDir dir;
    ASSERT_EQ(RunTool("--out " + Quoted(dir.path()) + " --level 2 --count 5 --seed 8 --quiet").status, 0);
    const std::string path = dir / "gemiddeld.vdb";
    const ToolRun dumped = RunTool("dump " + Quoted(path));
    ASSERT_EQ(dumped.status, 0);
    const PuzzleFile file = OpenPuzzleFile(path);
    ASSERT_NE(file, noPuzzleFile);
    std::istringstream lines(dumped.out);
    std::string line;
    std::getline(lines, line);  // the header
    for (int number = 1; number <= 5; ++number) {
        ASSERT_TRUE(std::getline(lines, line));
        PuzzleRecord record;
        ASSERT_TRUE(ReadPuzzle(file, number - 1, record));
        const std::string name(TechniqueName(record.hardestTechnique));
        EXPECT_EQ(line.substr(0, line.find(' ')), "#" + std::to_string(number)) << line;
        EXPECT_NE(line.find(" " + LineOf(record) + " "), std::string::npos) << "#" << number << " is another record";
        EXPECT_EQ(line.substr(line.size() - name.size() - 1), " " + name) << "the technique's name comes last";
        // Before it the code, the path score of the givens and SE's rating.
        EXPECT_NE(line.find(" " + std::to_string(record.hardestTechnique) + " " +
                            std::to_string(RatePuzzle(record.givens).score) + " " +
                            scale::RateSe(record.givens).Text() + " " + name),
                  std::string::npos)
            << line;
    }
    ClosePuzzleFile(file);

    // check numbers the same way, and names cells by row and column.
    std::vector<PuzzleRecord> records = Records(ReadAll(path));
    for (int cell = 0; cell < 81; ++cell)
        if (records[3].givens[cell] != 0) {
            records[3].givens[cell] = static_cast<uint8_t>(records[3].givens[cell] % 9 + 1);
            const std::string bad = dir.Write("bad.vdb", EncodePuzzleFile(2, records));
            const ToolRun checked = RunTool("check " + Quoted(bad));
            EXPECT_NE(checked.err.find("#4: given " + std::to_string(records[3].givens[cell]) + " at r" +
                                       std::to_string(cell / 9 + 1) + "c" + std::to_string(cell % 9 + 1)),
                      std::string::npos)
                << checked.err;
            break;
        }
}

// The same fault gives the same reason in every command; a puzzle that cannot be rated
// says why in --explain as in --json.
TEST(CommandsTogether, TheSameReasonsEverywhere)
{
    TempDir dir;
    const std::string shortLine = samplePuzzle.substr(0, 80);
    const std::string list = dir.Write("list.txt", shortLine + "\n");
    const std::string reason = ":1: expected 81 characters, found 80\n";
    EXPECT_EQ(RunTool("rate " + Quoted(list)).err, list + reason);
    EXPECT_EQ(RunTool("solve " + Quoted(list)).err, list + reason);
    EXPECT_NE(RunTool("import --out " + Quoted(dir.path()) + " " + Quoted(list)).err.find(list + reason), std::string::npos);
    EXPECT_EQ(RunTool("rate", shortLine + "\n").err, "-" + reason);

    const std::string conflict = WithConflict(samplePuzzle) + "\n";
    const ToolRun explained = RunTool("rate --explain", conflict);
    EXPECT_EQ(explained.out, WithConflict(samplePuzzle) + "\t0\t0\t-\n  not rated: givens in conflict\n");
    EXPECT_NE(RunTool("rate --json", conflict).out.find("\"error\":\"givens in conflict\""), std::string::npos);
    const std::string hard = "000604080536100004704900000000245100100000509000000000850000270000007001390002006\n";
    const ToolRun capped = RunTool("rate --explain --max-level 3", hard);
    EXPECT_NE(capped.out.find("  not rated: the ladder stops with "), std::string::npos) << capped.out;
    EXPECT_NE(RunTool("rate --json --max-level 3", hard).out.find("\"error\":\"the ladder stops with "), std::string::npos);

    // No solution: said so, and the explanation ends where the steps first show it. Here
    // 1, 5 and 6 have only two cells of column 5 between them; the hidden pair of 1 and 5
    // takes both, and 6 is left without a place.
    const std::string impossible = "000005080000601043000000000010500000000106000300000005530000061000000004000000000";
    const ToolRun noSolution = RunTool("rate --explain", impossible + "\n");
    EXPECT_EQ(noSolution.out, impossible + "\t0\t0\t-\n  1. Hidden pair: 1 and 5 go only in r8c5 and r9c5 within column 5 => "
                                            "r8c5<>2 r8c5<>3 r8c5<>6 r8c5<>7 r8c5<>8 r8c5<>9 r9c5<>2 r9c5<>3 r9c5<>4 r9c5<>6 "
                                            "r9c5<>7 r9c5<>8 r9c5<>9\n  not rated: no solution: 6 has no place left in column 5 "
                                            "after step 1\n");
    const nlohmann::json object = nlohmann::json::parse(RunTool("rate --json", impossible + "\n").out);
    EXPECT_EQ(object["error"], "no solution");
    EXPECT_EQ(object["contradiction"], "6 has no place left in column 5 after step 1");
    EXPECT_EQ(object["file"], "-");
    EXPECT_EQ(object["line"], 1);
    // A puzzle with two solutions is not "stopped" alone either.
    const ToolRun twoSolutions = RunTool("rate --explain", std::string(81, '0') + "\n");
    EXPECT_NE(twoSolutions.out.find("  not rated: more than one solution; the ladder stops with 81 cells empty"),
              std::string::npos) << twoSolutions.out;
}

TEST(CommandsTogether, BenchCountsTheAttemptsThePuzzlesTook)
{
    const ToolRun bench = RunTool("bench -n 5 -j 1");
    ASSERT_EQ(bench.status, 0) << bench.err;
    // The first line names the solver's path, as the processor allows it.
    EXPECT_EQ(bench.out.substr(0, bench.out.find('\n')), std::string("exact solver path: ") + SolverPathName());
    std::istringstream lines(bench.out);
    int levels = 0;
    for (std::string line; std::getline(lines, line);) {
        const size_t from = line.find(" puzzles from ");
        if (from == std::string::npos) continue;
        ++levels;
        const long used = std::stol(line.substr(from + 14));
        const long made = std::stol(line.substr(line.find('(', from) + 1));
        EXPECT_GE(used, 5) << line;
        EXPECT_LE(used, made) << line;
        EXPECT_LT(used, 256) << "five puzzles take fewer attempts than a batch holds: " << line;
    }
    EXPECT_EQ(levels, 4);
}

}  // namespace
