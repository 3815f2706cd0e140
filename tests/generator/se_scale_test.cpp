// SE's rating as the tool gives it, and puzzles made to order: rate and dump against
// Sudoku Explainer's own table, every form of rate, and generate --technique and --se as a
// person uses them, with the files and the commands that read what it makes.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <sstream>

#include "grading/technique_codes.h"
#include "tests/generator/tool_fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

const std::string seTable = std::string(PROJECT_ROOT) + "/tests/scale/se_ratings.tsv";

std::vector<std::string> Fields(const std::string& line, char separator = '\t')
{
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, separator);) fields.push_back(field);
    return fields;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The table's puzzles with SE's rating as the tool says it: above 4.4, ">4.4".
std::map<std::string, std::string> TableRatings()
{
    std::map<std::string, std::string> ratings;
    for (const std::string& line : Lines(ReadAll(seTable))) {
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> fields = Fields(line);
        ratings[fields[0]] = std::stod(fields[1]) > 4.45 ? ">4.4" : fields[1];
    }
    return ratings;
}

TEST(Scale, RateAndDumpAgreeWithSudokuExplainersTable)
{
    const std::map<std::string, std::string> table = TableRatings();
    ASSERT_GE(table.size(), 2000u);

    // rate --steps: SE's rating is the seventh field.
    const ToolRun rated = RunTool("rate --steps -j 2 " + Quoted(seTable));
    ASSERT_EQ(rated.status, 0) << rated.err;
    size_t lines = 0, ladderRated = 0;
    for (const std::string& line : Lines(rated.out)) {
        const std::vector<std::string> fields = Fields(line);
        ASSERT_EQ(fields.size(), 7u) << line;
        EXPECT_EQ(fields[6], table.at(fields[0])) << fields[0];
        ++lines;
        ladderRated += fields[1] != "0";
    }
    EXPECT_EQ(lines, table.size());

    // dump: after the path score. Every puzzle the ladder rates is one import takes.
    TempDir dir;
    const ToolRun imported = RunTool("import --out " + Quoted(dir.path()) + " " + Quoted(seTable));
    size_t dumped = 0;
    for (const char* file : {"makkelijk.vdb", "gemiddeld.vdb", "moeilijk.vdb", "expert.vdb"}) {
        const ToolRun dump = RunTool("dump " + Quoted(dir / file));
        ASSERT_EQ(dump.status, 0) << file << ": " << dump.err << imported.err;
        for (const std::string& line : Lines(dump.out)) {
            if (line[0] != '#' || line[1] == ' ') continue;  // the header
            const std::vector<std::string> fields = Fields(line, ' ');
            EXPECT_EQ(fields[6], table.at(fields[1])) << line;
            ++dumped;
        }
    }
    EXPECT_EQ(dumped, ladderRated);
}

TEST(Scale, EveryFormOfRateSaysIt)
{
    const std::string xyWing = "000604080536100004704900000000245100100000509000000000850000270000007001390002006";
    const ToolRun steps = RunTool("rate --steps", xyWing + "\n");
    EXPECT_EQ(Fields(Lines(steps.out).at(0)).back(), "4.2");
    const auto json = nlohmann::json::parse(RunTool("rate --json", xyWing + "\n").out);
    EXPECT_EQ(json["se"], "4.2");
    // --explain ends with the step of SE's own path that set the rating, which the ladder
    // may take elsewhere or not at all.
    const std::vector<std::string> explained = Lines(RunTool("rate --explain", xyWing + "\n").out);
    EXPECT_EQ(explained.back().rfind("  SE 4.2, XY-Wing: pivot ", 0), 0u) << explained.back();

    // SE's rating does not depend on how far the ladder may go; a puzzle without one
    // solution has none.
    const std::vector<std::string> capped = Fields(Lines(RunTool("rate --steps --max-level 3", xyWing + "\n").out).at(0));
    EXPECT_EQ(capped[1], "0");
    EXPECT_EQ(capped.back(), "4.2");
    const std::string twoSolutions = "000000000" + xyWing.substr(9);
    const std::string conflict = "55" + xyWing.substr(2);
    for (const std::string& puzzle : {twoSolutions, conflict}) {
        EXPECT_EQ(Fields(Lines(RunTool("rate --steps", puzzle + "\n").out).at(0)).back(), "-") << puzzle;
        EXPECT_TRUE(nlohmann::json::parse(RunTool("rate --json", puzzle + "\n").out)["se"].is_null()) << puzzle;
        EXPECT_EQ(RunTool("rate --explain", puzzle + "\n").out.find("  SE "), std::string::npos) << puzzle;
    }
    // The plain line keeps its four fields.
    EXPECT_EQ(Fields(Lines(RunTool("rate", xyWing + "\n").out).at(0)).size(), 4u);
}

TEST(Scale, PuzzlesToOrderForEveryTechnique)
{
    TempDir dir;
    for (const TechniqueInfo& technique : Techniques()) {
        const ToolRun made = RunTool("generate --technique " + Quoted(std::string(technique.name)) + " --count 2 --seed 5 -q");
        ASSERT_EQ(made.status, 0) << technique.name << ": " << made.err;
        const std::vector<std::string> lines = Lines(made.out);
        ASSERT_EQ(lines.size(), 2u) << technique.name;
        std::set<std::string> puzzles;
        for (const std::string& line : lines) {
            const std::vector<std::string> fields = Fields(line);
            ASSERT_EQ(fields.size(), 6u) << line;
            EXPECT_EQ(fields[1], std::to_string(technique.code)) << line;
            puzzles.insert(fields[0]);
        }
        EXPECT_EQ(puzzles.size(), 2u) << "the same puzzle twice";
        // rate reads the lines as they are, and rates them as they say.
        const ToolRun rated = RunTool("rate --steps", made.out);
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::vector<std::string> fields = Fields(lines[i]), again = Fields(Lines(rated.out).at(i));
            EXPECT_EQ(std::vector<std::string>(again.begin(), again.begin() + 4),
                      std::vector<std::string>(fields.begin(), fields.begin() + 4));
            EXPECT_EQ(again[5], fields[4]) << "the path score";
            EXPECT_EQ(again[6], fields[5]) << "SE's rating";
        }
    }
}

TEST(Scale, PuzzlesToOrderBySeRating)
{
    TempDir dir;
    // Within the range, distinct, the same at any number of threads, and each given
    // pattern symmetric when asked.
    const std::string asked = "generate --se 3.2-3.8 --count 6 --seed 9 --symmetry rotate180 -q";
    const ToolRun one = RunTool(asked + " -j 1"), two = RunTool(asked + " -j 2");
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(one.out, two.out);
    std::set<std::string> puzzles;
    for (const std::string& line : Lines(one.out)) {
        const std::vector<std::string> fields = Fields(line);
        const double se = std::stod(fields[5]);
        EXPECT_TRUE(se >= 3.2 && se <= 3.8) << line;
        for (int cell = 0; cell < 81; ++cell) EXPECT_EQ(fields[0][cell] == '0', fields[0][80 - cell] == '0') << line;
        puzzles.insert(fields[0]);
    }
    EXPECT_EQ(puzzles.size(), 6u);

    // The givens ranges hold; to a file, written whole, which import and print read.
    const std::string file = dir / "x-wings.txt";
    const ToolRun written = RunTool("generate --technique x-wing --hard-givens 24-25 --count 4 --seed 2 -o " + Quoted(file));
    ASSERT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(written.err, "wrote " + file + " (4 puzzles)\n");
    EXPECT_EQ(written.out, "");
    for (const std::string& line : Lines(ReadAll(file))) {
        const std::string puzzle = Fields(line)[0];
        const long givens = 81 - std::count(puzzle.begin(), puzzle.end(), '0');
        EXPECT_TRUE(givens >= 24 && givens <= 25) << line;
    }
    const ToolRun imported = RunTool("import --out " + Quoted(dir.path()) + " " + Quoted(file));
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_NE(imported.out.find("4 added"), std::string::npos) << imported.out;
    const ToolRun printed = RunTool("print " + Quoted(file) + " -q -o " + Quoted(dir / "x-wings.pdf"));
    EXPECT_EQ(printed.status, 0) << printed.err;
}

TEST(Scale, RequestsToOrderThatCannotBeMet)
{
    TempDir dir;
    // Refused at once, with the reason.
    struct Refusal {
        std::string arguments, reason;
    };
    for (const Refusal& refusal : std::vector<Refusal>{
             {"--se 2.1-2.2", "--se: no SE rating the ladder's techniques reach lies in 2.1-2.2"},
             {"--se 4.5-9", "--se: no puzzle the ladder finishes rates SE above 4.4"},
             {"--se 1.0", "--se: only a puzzle solved by full houses alone rates SE 1.0"},
             {"--technique x-wing --se 1.2-2.0", "--se: no puzzle whose hardest technique is X-Wing rates SE 1.2-2.0"},
             {"--technique swordfish --level 4", "--technique: Swordfish is the hardest technique of Hard puzzles only"},
             {"--technique 12", "--technique: expected a technique of the ladder"},
             {"--se 3.8-3.2", "--se: expected SE ratings MIN-MAX"},
             {"--se 3.2 --expert-score 900-999", "--expert-score excludes --se"}}) {
        const ToolRun run = RunTool("generate " + refusal.arguments + " -o " + Quoted(dir / "out.txt"));
        EXPECT_EQ(run.status, 2) << refusal.arguments;
        EXPECT_NE(run.err.find(refusal.reason), std::string::npos) << refusal.arguments << "\n" << run.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "out.txt")) << refusal.arguments;
    }
    // A request the attempts cannot meet gives up after a bounded number of them, and
    // leaves the file it would have replaced as it was.
    const std::string file = dir.Write("old.txt", "kept\n");
    const ToolRun hopeless = RunTool("generate --se 1.0 --easy-givens 54-56 --count 3 --seed 1 -o " + Quoted(file));
    EXPECT_EQ(hopeless.status, 1);
    EXPECT_NE(hopeless.err.find("gave up on puzzles rated SE 1.0: no puzzle with 54-56 givens in "), std::string::npos)
        << hopeless.err;
    EXPECT_EQ(ReadAll(file), "kept\n");
}

}  // namespace
