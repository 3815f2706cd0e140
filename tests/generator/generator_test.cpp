#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "generator/commands/commands.h"
#include "generator/maker/level_maker.h"
#include "generator/worker_threads.h"
#include "generator/puzzle_input.h"
#include "generator/record_check.h"
#include "grading/ladder.h"
#include "solver/exact_solver.h"
#include "grading/technique_codes.h"
#include "puzzles/puzzle_file.h"
#include "generator/file_transaction.h"
#include "tests/generator/tool_fixtures.h"
#include "tests/support/environment.h"
#include "tests/support/reference_solver.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

GenerateOptions SmallRun(const std::string& directory, int jobs)
{
    GenerateOptions options;
    options.outDirectory = directory;
    options.count = 4;
    options.seed = 99;
    options.jobs = jobs;
    options.quiet = true;
    return options;
}

// The four files of one small run, made once for the tests that read them.
const TempDir& SmallFiles()
{
    static TempDir dir;
    static const int status = RunGenerate(SmallRun(dir.path(), 2), std::cerr);
    EXPECT_EQ(status, 0);
    return dir;
}

TEST(Generate, WritesFilesTheGameReadsAndThatPassCheck)
{
    const TempDir& dir = SmallFiles();
    const char* names[] = {"", "makkelijk.vdb", "gemiddeld.vdb", "moeilijk.vdb", "expert.vdb"};
    for (int level = 1; level <= 4; ++level) {
        const std::string path = dir / names[level];
        const std::string bytes = ReadAll(path);
        ASSERT_EQ(bytes.size(), 16u + 4 * 164) << path;
        EXPECT_EQ(bytes.substr(0, 4), "VKDO");
        EXPECT_EQ(bytes[4], 1);
        EXPECT_EQ(bytes[5], level);
        EXPECT_EQ(static_cast<uint8_t>(bytes[6]) | static_cast<uint8_t>(bytes[7]) << 8, 164);
        EXPECT_EQ(bytes.substr(8, 4), std::string("\x04\0\0\0", 4));
        EXPECT_EQ(bytes.substr(12, 4), std::string(4, '\0'));

        const PuzzleFile file = OpenPuzzleFile(path);
        ASSERT_NE(file, noPuzzleFile);
        EXPECT_TRUE(ValidatePuzzleHeader(file, level));
        for (int i = 0; i < 4; ++i) {
            PuzzleRecord record;
            ASSERT_TRUE(ReadPuzzle(file, i, record));
            EXPECT_EQ(CheckRecord(record, level), "") << path << " record " << i;
            EXPECT_EQ(TechniqueLevel(record.hardestTechnique), level);
        }
        ClosePuzzleFile(file);
        std::string output;
        EXPECT_EQ(Check(path, &output), 0) << output;
    }
    // Easy keeps clearly more givens than Expert.
    EXPECT_GT(Records(ReadAll(dir / "makkelijk.vdb"))[0].givenCount, Records(ReadAll(dir / "expert.vdb"))[0].givenCount + 5);
}

TEST(Generate, SameSeedSameBytesWhateverTheThreads)
{
    TempDir one, three;
    GenerateOptions options = SmallRun(one.path(), 1);
    options.levels = {2, 3};
    ASSERT_EQ(RunGenerate(options, std::cerr), 0);
    options.outDirectory = three.path();
    options.jobs = 3;
    ASSERT_EQ(RunGenerate(options, std::cerr), 0);
    for (const char* name : {"gemiddeld.vdb", "moeilijk.vdb"}) EXPECT_EQ(ReadAll(one / name), ReadAll(three / name)) << name;
    EXPECT_FALSE(fs::exists(one / "makkelijk.vdb")) << "only the named levels are written";
    EXPECT_EQ(ReadAll(one / "moeilijk.vdb"), ReadAll(SmallFiles() / "moeilijk.vdb"));

    options.seed = 100;
    ASSERT_EQ(RunGenerate(options, std::cerr), 0);
    EXPECT_NE(ReadAll(three / "moeilijk.vdb"), ReadAll(one / "moeilijk.vdb"));
}

TEST(Generate, SymmetricGivensAndMissingDirectory)
{
    TempDir dir;
    GenerateOptions options = SmallRun(dir.path(), 2);
    options.levels = {1};
    options.symmetry = Symmetry::Rotate180;
    ASSERT_EQ(RunGenerate(options, std::cerr), 0);
    for (const PuzzleRecord& record : Records(ReadAll(dir / "makkelijk.vdb")))
        for (int cell = 0; cell < 81; ++cell) EXPECT_EQ(record.givens[cell] != 0, record.givens[80 - cell] != 0);

    options.outDirectory = dir / "missing";
    EXPECT_EQ(RunGenerate(options, std::cerr), 1);
}

// On a narrow terminal the progress bar keeps to one line: every redraw fits its width, so
// that the carriage return draws it again in place.
TEST(Generate, TheProgressBarFitsTheTerminal)
{
    TempDir dir;
    const std::string command = "stty cols 40; " + Quoted(VAKIDOGENERATOR) + " --out " + Quoted(dir.path()) +
                                " --level 1 --count 200 --seed 1";
    const std::string shown = dir / "shown";
    // script(1) gives the program a terminal of its own and copies what it shows.
    ASSERT_EQ(std::system(("script -qec " + Quoted(command) + " /dev/null >" + Quoted(shown) + " </dev/null").c_str()), 0);
    int drawn = 0;
    std::string segment;
    for (char c : ReadAll(shown) + "\r") {
        if (c != '\r' && c != '\n') {
            segment += c;
            continue;
        }
        if (segment.rfind("Easy", 0) == 0) {
            ++drawn;
            EXPECT_LE(segment.size(), 39u) << segment;
        }
        segment.clear();
    }
    EXPECT_GE(drawn, 2) << ReadAll(shown);
}

// A record of `puzzle` as the tool would store it: its solution, given count and rating (0
// when the ladder cannot finish it).
PuzzleRecord RecordOf(const std::string& puzzle)
{
    PuzzleRecord record{};
    EXPECT_EQ(ParsePuzzleLine(puzzle, record.givens), "");
    EXPECT_EQ(CountSolutions(record.givens, 2, record.solution), 1);
    for (uint8_t given : record.givens) record.givenCount = static_cast<uint8_t>(record.givenCount + (given != 0));
    record.hardestTechnique = static_cast<uint8_t>(RatePuzzle(record.givens).hardest);
    return record;
}

// A named pipe at `path`, with nobody writing to it.
std::string Fifo(const std::string& path)
{
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return path;
}

// Every fault of a file and of its records, with the words `check` names it by: the same
// words `import` and `generate` use for the puzzles they refuse.
TEST(Check, NamesEachKindOfBadRecord)
{
    const std::string good = ReadAll(SmallFiles() / "gemiddeld.vdb");
    const std::vector<PuzzleRecord> records = Records(good);
    TempDir dir;
    int files = 0;
    auto fileWith = [&](PuzzleRecord record) {
        std::vector<PuzzleRecord> list = records;
        list[2] = record;
        return dir.Write("bad" + std::to_string(++files) + ".vdb", EncodePuzzleFile(2, list));
    };
    PuzzleRecord wrongSolution = records[0];
    std::swap(wrongSolution.solution[0], wrongSolution.solution[1]);
    PuzzleRecord disagreeing = records[0];
    for (int i = 0; i < 81; ++i)
        if (disagreeing.givens[i]) {
            disagreeing.givens[i] = static_cast<uint8_t>(disagreeing.givens[i] % 9 + 1);
            break;
        }
    PuzzleRecord countOff = records[0];
    ++countOff.givenCount;
    PuzzleRecord notUnique = records[0];
    int removed = 0;
    for (int i = 0; i < 81 && removed < 30; ++i)
        if (notUnique.givens[i]) notUnique.givens[i] = 0, ++removed;
    notUnique.givenCount = static_cast<uint8_t>(notUnique.givenCount - removed);
    PuzzleRecord wrongRating = records[0];
    wrongRating.hardestTechnique = wrongRating.hardestTechnique == 3 ? 4 : 3;
    PuzzleRecord outOfRange = records[0];
    outOfRange.givens[0] = 200;
    outOfRange.solution[5] = 255;
    // Records that `import` and `generate` refuse, stored with code 0 as `rate` gives them.
    PuzzleRecord beyondLadder = RecordOf("800000000003600000070090200050007000000045700000100030001000068008500010090000400");
    PuzzleRecord complete = RecordOf(sampleSolution);
    std::string negative = good;
    const int32_t minusFive = -5;
    std::memcpy(&negative[8], &minusFive, 4);

    struct Case { const char* what; std::string path; std::string says; };
    const Case cases[] = {
        {"wrong solution digit", fileWith(wrongSolution), "#3: the solution is not a valid complete grid"},
        {"bytes no cell holds", fileWith(outOfRange), "#3: given 200 at r1c1 is not a digit"},
        {"given against the solution", fileWith(disagreeing), "#3: given"},
        {"wrong givenCount", fileWith(countOff), "#3: givenCount"},
        {"not unique", fileWith(notUnique), "#3: more than one solution"},
        {"beyond the ladder, code 0", dir.Write("makkelijk.vdb", EncodePuzzleFile(1, {beyondLadder})),
         "#1: needs techniques beyond the ladder"},
        {"a complete grid, code 0", dir.Write("full.vdb", EncodePuzzleFile(1, {complete})),
         "#1: every cell is given: nothing to solve"},
        {"another level's name", dir.Write("expert.vdb", EncodePuzzleFile(2, records)),
         "the header says level 2 (Medium), but expert.vdb is the file of level 4 (Expert)"},
        {"a negative recordCount", dir.Write("negative.vdb", negative), "the file holds no puzzle (recordCount -5)"},
        {"a header cut short", dir.Write("nine.vdb", good.substr(0, 9)), "the file ends inside its header, after 9 of 16 bytes"},
        {"a named pipe", Fifo(dir / "pipe.vdb"), "pipe.vdb: FAILED: not a regular file"},
        {"a device", "/dev/zero", "/dev/zero: FAILED: not a regular file"},
        {"wrong rating", fileWith(wrongRating), "#3: hardestTechnique"},
        {"level mismatch", dir.Write("level.vdb", EncodePuzzleFile(3, records)), "#1: rated level 2 in a level 3 file"},
        {"truncated", dir.Write("cut.vdb", good.substr(0, good.size() - 100)),
         "recordCount 4 but the file ends after 3 whole records"},
        {"count far beyond the bytes", dir.Write("huge.vdb", good.substr(0, 8) + std::string("\xff\xff\xff\x7f", 4) + good.substr(12)),
         "recordCount 2147483647 but the file ends after 4 whole records"},
        {"bad header", dir.Write("header.vdb", "VKDX" + good.substr(4)), "not a puzzle file (it does not start with VKDO)"},
        {"version 2", dir.Write("version.vdb", good.substr(0, 4) + '\x02' + good.substr(5)), "version 2, not 1"},
        {"missing", dir / "nothing.vdb", "nothing.vdb: FAILED: No such file or directory"},
    };
    for (const Case& c : cases) {
        std::string output;
        EXPECT_EQ(Check(c.path, &output), 1) << c.what;
        EXPECT_NE(output.find(c.says), std::string::npos) << c.what << ":\n" << output;
        EXPECT_NE(output.find("FAILED"), std::string::npos) << c.what;
    }
}

TEST(Rate, OutputLinesAndErrors)
{
    const std::string& puzzle = samplePuzzle;
    const std::string dotted = Dotted(puzzle), conflict = WithConflict(puzzle);
    std::istringstream in("# a comment\n\n" + dotted + "\n" + puzzle.substr(0, 80) + "\n" + conflict + "\n" +
                          puzzle.substr(0, 80) + "x\n" + puzzle + "\r\n");
    std::ostringstream out, err;
    EXPECT_EQ(RunRate({}, in, out, err, 4, RateFormat::Plain), 1);
    EXPECT_EQ(out.str(), puzzle + "\t1\t1\tNaked single\n" + conflict.substr(0, 81) + "\t0\t0\t-\n" + puzzle +
                             "\t1\t1\tNaked single\n");
    // The line that cannot be rated keeps its fields; standard error says why.
    EXPECT_EQ(err.str(), "-:4: expected 81 characters, found 80\n"
                         "-:5: not rated: givens in conflict\n"
                         "-:6: unexpected character 'x' at column 81\n");

    // With --steps, the code of every step; a level cap that stalls the ladder gives 0.
    const std::string hard = "000604080536100004704900000000245100100000509000000000850000270000007001390002006";
    std::istringstream again(hard + "\n");
    std::ostringstream steps, quiet;
    EXPECT_EQ(RunRate({}, again, steps, quiet, 4, RateFormat::Steps), 0);
    const std::string line = steps.str();
    EXPECT_EQ(line.rfind(hard + "\t10\t4\tXY-Wing\t", 0), 0u) << line;
    EXPECT_NE(line.find("\t1 "), std::string::npos);
    // Then the path score, as the rating gives it, and SE's rating.
    uint8_t hardGrid[81];
    for (int cell = 0; cell < 81; ++cell) hardGrid[cell] = static_cast<uint8_t>(hard[cell] - '0');
    const std::string tail = "\t" + std::to_string(RatePuzzle(hardGrid).score) + "\t4.2\n";
    EXPECT_EQ(line.substr(line.size() - std::min(line.size(), tail.size())), tail);
    std::istringstream capped(hard + "\n");
    std::ostringstream cappedOut;
    RunRate({}, capped, cappedOut, quiet, 3, RateFormat::Plain);
    EXPECT_EQ(cappedOut.str(), hard + "\t0\t0\t-\n");
}

// Two puzzles whose paths use all eleven techniques: each step's line, word for word, as
// checked by hand and kept in tests/generator/data; and the JSON form of the same steps.
TEST(Rate, ExplainedPathsAndTheirJson)
{
    const std::string input = ReadAll(std::string(GENERATOR_TEST_DATA) + "/explained_paths.txt");
    const std::string expected = ReadAll(std::string(GENERATOR_TEST_DATA) + "/explained_paths.expected");
    std::istringstream in(input);
    std::ostringstream out, err;
    EXPECT_EQ(RunRate({}, in, out, err, 4, RateFormat::Explain), 0);
    EXPECT_EQ(out.str(), expected);
    std::set<std::string> techniques;
    std::vector<std::string> explainedSteps;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  ", 0) != 0 || line.rfind("  path score ", 0) == 0 || line.rfind("  SE ", 0) == 0) continue;
        explainedSteps.push_back(line.substr(line.find(". ") + 2));
        techniques.insert(line.substr(line.find(". ") + 2, line.find(':') - line.find(". ") - 2));
    }
    EXPECT_EQ(techniques.size(), 11u) << "the paths must use every technique";

    std::istringstream again(input);
    std::ostringstream json, quiet;
    EXPECT_EQ(RunRate({}, again, json, quiet, 4, RateFormat::Json), 0);
    std::vector<std::string> jsonSteps;
    std::istringstream objects(json.str());
    for (std::string line; std::getline(objects, line);) {
        const auto object = nlohmann::json::parse(line);
        EXPECT_EQ(object["puzzle"].get<std::string>().size(), 81u);
        EXPECT_EQ(object["level"], TechniqueLevel(object["code"]));
        // The path score from the steps as listed: each technique's weight, a naked single's
        // for every digit its pass placed.
        int score = 0;
        for (const auto& step : object["steps"])
            score += TechniqueWeight(step["code"]) * (step["code"] == 1 ? static_cast<int>(step["placed"].size()) : 1);
        EXPECT_EQ(object["score"], score);
        EXPECT_NE(out.str().find("  path score " + std::to_string(score) + "\n"), std::string::npos);
        // SE's rating, as the explanation's last line gives it.
        EXPECT_NE(out.str().find("\n  SE " + object["se"].get<std::string>() + ", "), std::string::npos) << object["se"];
        for (const auto& step : object["steps"]) {
            std::string text = step["name"].get<std::string>() + ": " + step["text"].get<std::string>() + " =>";
            // Appended piece by piece: `" " + string` trips GCC 12's false -Wrestrict warning.
            for (const auto& effect : step["placed"]) text.append(" ").append(effect.get<std::string>());
            for (const auto& effect : step["removed"]) text.append(" ").append(effect.get<std::string>());
            jsonSteps.push_back(text);
        }
    }
    EXPECT_EQ(jsonSteps, explainedSteps);

    // Malformed and conflicting lines get an object with code 0 and an error.
    std::istringstream bad("12345\n55" + std::string(79, '0') + "\n");
    std::ostringstream badOut;
    EXPECT_EQ(RunRate({}, bad, badOut, quiet, 4, RateFormat::Json), 1);
    std::istringstream badLines(badOut.str());
    std::string first, second;
    std::getline(badLines, first);
    std::getline(badLines, second);
    EXPECT_EQ(nlohmann::json::parse(first)["error"], "malformed line: expected 81 characters, found 5");
    EXPECT_EQ(nlohmann::json::parse(first)["puzzle"], "12345");
    EXPECT_EQ(nlohmann::json::parse(second)["error"], "givens in conflict");
    EXPECT_EQ(nlohmann::json::parse(second)["code"], 0);
    EXPECT_EQ(nlohmann::json::parse(second)["score"], 0);
}

TEST(Solve, OutputLinesCountsAndErrors)
{
    const std::string& puzzle = samplePuzzle;
    const std::string& solution = sampleSolution;
    const std::string dotted = Dotted(puzzle), conflict = WithConflict(puzzle);
    const std::string empty(81, '0');
    // The solution with 1 at cell 40 instead of 9, and the 1s of its row and column gone: no
    // given conflicts, and no solution.
    std::string none = solution;
    none[40] = '1', none[39] = none[67] = '0';
    const std::string input =
        "# a comment\n\n" + dotted + "\n" + conflict + "\n" + none + "\n" + empty + "\n" + puzzle.substr(0, 80) + "\n";

    std::istringstream in(input);
    std::ostringstream out, err;
    EXPECT_EQ(RunSolve({}, in, out, err, std::nullopt), 1);
    // The empty grid has many solutions: the one given must be a valid complete grid.
    const std::string firstOfEmpty = out.str().substr(out.str().rfind(empty) + 82, 81);
    uint8_t filled[81];
    ASSERT_EQ(ParsePuzzleLine(firstOfEmpty, filled), "");
    EXPECT_TRUE(IsValidCompleteGrid(filled)) << firstOfEmpty;
    EXPECT_EQ(out.str(), puzzle + "\t" + solution + "\n" + conflict + "\t-\n" + none + "\t-\n" + empty + "\t" +
                             firstOfEmpty + "\n");
    EXPECT_EQ(err.str(), "-:7: expected 81 characters, found 80\n");

    struct Case {
        int limit;
        const char* counts;  // for the sample, the conflict, the unsolvable grid and the empty grid
    };
    for (Case c : {Case{1, "1001"}, Case{2, "1002"}, Case{7, "1007"}}) {
        std::istringstream again(input);
        std::ostringstream counted, errors;
        EXPECT_EQ(RunSolve({}, again, counted, errors, c.limit), 1);
        std::string expected = puzzle + "\t" + c.counts[0] + "\n" + conflict + "\t" + c.counts[1] + "\n" + none + "\t" +
                               c.counts[2] + "\n" + empty + "\t" + c.counts[3] + "\n";
        EXPECT_EQ(counted.str(), expected) << "limit " << c.limit;
    }
}

// Work on several threads that fails on one of them fails in the caller, once they have all
// stopped, so that a command ends with a message rather than an abort.
TEST(Threads, WhatFailsOnAnyThreadReachesTheCaller)
{
    for (int failing = 0; failing < 3; ++failing) {
        std::atomic<int> started{0};
        EXPECT_THROW(RunOnThreads(3,
                                  [&] {
                                      if (started++ == failing) throw std::bad_alloc();
                                  }),
                     std::bad_alloc);
        EXPECT_EQ(started, 3);
    }
}

// Several threads print exactly what one prints: the same lines in the same order, the same
// errors with the same line numbers, over more lines than one batch holds.
TEST(Threads, RateAndSolveKeepTheOutputOfOne)
{
    // 400 puzzles of every level, made once, over 5000 lines (two batches); under the
    // sanitizers a tenth of each, one batch still spread over the threads.
    std::vector<std::string> made;
    for (int i = 0; i < SampledUnderSanitizers(400); ++i) {
        const Attempt attempt = MakePuzzle(AttemptSeed(3, 0, i), DefaultGivenRange(1 + i % 4), Symmetry::None);
        made.push_back(LineOf(attempt.record));
    }
    std::string input, lastError;
    long lines = 0;
    for (int i = 0; i < SampledUnderSanitizers(5000); ++i) {
        if (i % 997 == 0) input += "# comment\n\n", lines += 2;
        if (i % 1201 == 5) {  // malformed: an error line with its number
            input += "12345\n";
            lastError = "-:" + std::to_string(++lines) + ":";
        }
        ++lines;
        input += made[i % made.size()] + "\n";
    }
    auto run = [&](int jobs, auto command) {
        std::istringstream in(input);
        std::ostringstream out, err;
        const int status = command(in, out, err, jobs);
        return out.str() + "\n--\n" + err.str() + "\n--\n" + std::to_string(status);
    };
    // Under the sanitizers the format that does the most.
    const std::vector<RateFormat> formats = SampledUnderSanitizers(4) == 4
                                                ? std::vector{RateFormat::Plain, RateFormat::Steps, RateFormat::Explain, RateFormat::Json}
                                                : std::vector{RateFormat::Json};
    for (RateFormat format : formats) {
        auto rate = [format](std::istream& in, std::ostream& out, std::ostream& err, int jobs) {
            return RunRate({}, in, out, err, 4, format, jobs);
        };
        const std::string one = run(1, rate);
        if (format != RateFormat::Json) {
            EXPECT_NE(one.find(lastError), std::string::npos) << lastError;
        }
        EXPECT_EQ(run(3, rate), one) << "format " << static_cast<int>(format);
    }
    for (std::optional<int> limit : {std::optional<int>(), std::optional<int>(2)}) {
        auto solve = [limit](std::istream& in, std::ostream& out, std::ostream& err, int jobs) {
            return RunSolve({}, in, out, err, limit, jobs);
        };
        EXPECT_EQ(run(3, solve), run(1, solve));
    }
}

// Import: every kind of reject, duplicates within the input and against the file, a new file,
// and an existing file whose records stay byte for byte.
TEST(Import, RejectsDuplicatesNewAndExistingFiles)
{
    TempDir dir;
    const std::string& easy = samplePuzzle;
    const std::string& solution = sampleSolution;
    // An Easy file holding the sample already: its bytes must survive the import.
    const std::string old = EncodePuzzleFile(1, Records(ReadAll(SmallFiles() / "makkelijk.vdb")));
    dir.Write("makkelijk.vdb", old);
    const PuzzleRecord first = Records(old)[0];
    std::string inFile(81, '0');
    for (int i = 0; i < 81; ++i) inFile[i] = static_cast<char>('0' + first.givens[i]);
    const std::string dotted = Dotted(easy);
    std::string none = solution;
    none[40] = '1', none[39] = none[67] = '0';
    const std::string beyond = "1.......2.9.4...5...6...7...5.9.3.......7.......85..4.7.....6...3...9.8...2.....1";
    const std::string input = "# my puzzles\n\n" + dotted + "  rated 1.2, from the paper\n" + easy + "\n" + inFile +
                              "\n" + easy.substr(0, 80) + "\n" + easy + "x\n" + "55" + easy.substr(2) + "\n" + none +
                              "\n" + std::string(81, '0') + "\n" + beyond + "\n";
    const std::string listPath = dir.Write("list.txt", input);

    ImportOptions options;
    options.outDirectory = dir.path();
    options.files = {listPath};
    std::istringstream noInput;
    std::ostringstream out, err;
    EXPECT_EQ(RunImport(options, noInput, out, err), 1);
    EXPECT_EQ(err.str(), listPath + ":6: expected 81 characters, found 80\n" + listPath +
                             ":7: expected 81 characters, found 82\n" + listPath +
                             ":8: givens in conflict\n" + listPath + ":9: no solution\n" + listPath +
                             ":10: more than one solution\n" + listPath + ":11: needs techniques beyond the ladder\n");
    EXPECT_NE(out.str().find("Easy (makkelijk.vdb): 1 added, 2 skipped as duplicates"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("6 rejected"), std::string::npos);

    const std::string now = ReadAll(dir / "makkelijk.vdb");
    ASSERT_EQ(now.size(), old.size() + 164);
    EXPECT_EQ(now.substr(16, old.size() - 16), old.substr(16)) << "the old records changed";
    std::string report;
    EXPECT_EQ(Check(dir / "makkelijk.vdb", &report), 0) << report;
    EXPECT_FALSE(fs::exists(dir / "moeilijk.vdb")) << "a level without imports gets no file";

    // From standard input, into a new file; a second run finds everything there already.
    const std::string medium = ReadAll(SmallFiles() / "gemiddeld.vdb");
    std::string mediumLine(81, '0');
    for (int i = 0; i < 81; ++i) mediumLine[i] = static_cast<char>('0' + Records(medium)[1].givens[i]);
    fs::remove(dir / "gemiddeld.vdb");
    for (int run = 0; run < 2; ++run) {
        std::istringstream in(mediumLine + "\n");
        std::ostringstream summary, problems;
        EXPECT_EQ(RunImport(ImportOptions{dir.path(), {}}, in, summary, problems), 0) << problems.str();
        EXPECT_NE(summary.str().find(run == 0 ? "Medium (gemiddeld.vdb): 1 added" : "Medium (gemiddeld.vdb): 0 added, 1 skipped"),
                  std::string::npos)
            << summary.str();
    }
    EXPECT_EQ(Records(ReadAll(dir / "gemiddeld.vdb")).size(), 1u);
}

// An import stopped by Ctrl+C while it reads leaves the old file as it was.
TEST(Import, InterruptedImportLeavesTheOldFile)
{
    TempDir dir;
    const std::string old = ReadAll(SmallFiles() / "makkelijk.vdb");
    const std::string target = dir.Write("makkelijk.vdb", old);
    int input[2];
    ASSERT_EQ(pipe(input), 0);
    const pid_t child = fork();
    if (child == 0) {
        dup2(input[0], STDIN_FILENO);
        close(input[1]);
        execl(VAKIDOGENERATOR, VAKIDOGENERATOR, "import", "--out", dir.path().c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(input[0]);
    const std::string puzzle = samplePuzzle + "\n";
    ASSERT_EQ(write(input[1], puzzle.data(), puzzle.size()), static_cast<ssize_t>(puzzle.size()));
    ASSERT_TRUE(WaitUntilCatches(child, SIGINT));  // reading, and waiting for more
    kill(child, SIGINT);
    int status = 0;
    waitpid(child, &status, 0);
    close(input[1]);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 130);
    EXPECT_EQ(ReadAll(target), old);
}

// The tool itself: exit codes, and Ctrl+C leaving the old files alone.
TEST(Tool, ExitStatusAndInterruptedRun)
{
    TempDir dir;
    EXPECT_EQ(RunTool("--help").status, 0);
    EXPECT_EQ(RunTool("--version").status, 0);
    EXPECT_EQ(RunTool("--count 0").status, 2);
    EXPECT_EQ(RunTool("--level 5").status, 2);
    EXPECT_EQ(RunTool("--symmetry mirror").status, 2);
    EXPECT_EQ(RunTool("--easy-givens 40-30").status, 2);
    EXPECT_EQ(RunTool("frobnicate").status, 2);
    EXPECT_EQ(RunTool("--out '" + (dir / "absent") + "' --count 1").status, 1);
    EXPECT_EQ(RunTool("check '" + (dir / "absent.vdb") + "'").status, 1);

    const std::string old = "the previous file";
    const std::string target = dir.Write("moeilijk.vdb", old);
    const pid_t child = fork();
    if (child == 0) {
        execl(VAKIDOGENERATOR, VAKIDOGENERATOR, "--out", dir.path().c_str(), "--level", "3", "--count", "100000",
              "--quiet", "--seed", "5", static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_TRUE(WaitUntilCatches(child, SIGINT));  // generating
    kill(child, SIGINT);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 130);
    EXPECT_EQ(ReadAll(target), old);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 1) << "no temporary file is left behind";
}

bool HasTemporaryFile(const std::string& directory)
{
    for (const auto& entry : fs::directory_iterator(directory))
        if (entry.path().filename().string().rfind(temporaryFilePrefix, 0) == 0) return true;
    return false;
}

// Waits, without spinning, until the writer creates its first temporary file in the
// directory (watched since before it started), or ends. True when the file came.
bool TemporaryFileAppears(int watch, pid_t writer)
{
    const std::string prefix = temporaryFilePrefix + std::to_string(writer) + "-";
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        pollfd ready{watch, POLLIN, 0};
        if (poll(&ready, 1, 10) > 0) {
            const ssize_t n = read(watch, buffer, sizeof buffer);
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && std::string(event->name).rfind(prefix, 0) == 0) return true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        if (waitpid(writer, nullptr, WNOHANG) != 0) return false;
    }
}

// SIGKILL at random moments, most of them once the write phase has begun: every file is
// then the old one byte for byte, or a complete new one that passes check. The next run
// clears the temporary files the killed ones left.
TEST(Files, KilledAtAnyMomentEveryFileIsOldOrCompleteNew)
{
    TempDir dir;
    const char* names[] = {"makkelijk.vdb", "gemiddeld.vdb", "expert.vdb"};
    auto run = [&](int seed) {
        const std::string seedText = std::to_string(seed);
        const pid_t child = fork();
        if (child == 0) {
            // Hard puzzles are the slow ones to make; three levels keep each run short.
            execl(VAKIDOGENERATOR, VAKIDOGENERATOR, "--out", dir.path().c_str(), "--count", "6", "--jobs", "1",
                  "--level", "1", "--level", "2", "--level", "4", "--quiet", "--seed", seedText.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        return child;
    };
    ASSERT_EQ(waitpid(run(1), nullptr, 0) > 0, true);
    std::string before[3];
    for (int i = 0; i < 3; ++i) before[i] = ReadAll(dir / names[i]);

    const auto fullRun = std::chrono::steady_clock::now();
    waitpid(run(2), nullptr, 0);
    const auto runMicroseconds =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - fullRun).count();

    // The same kills every run; `make soak` gives fresh seeds and more attempts.
    const uint64_t seed = EnvironmentNumber("VAKIDO_KILL_SEED", 20261211);
    const int attempts = static_cast<int>(EnvironmentNumber("VAKIDO_KILL_ATTEMPTS", std::max(6, SampledUnderSanitizers(30))));
    std::printf("kills: seed %llu, %d attempts (VAKIDO_KILL_SEED=%llu replays them)\n",
                static_cast<unsigned long long>(seed), attempts, static_cast<unsigned long long>(seed));
    std::mt19937 random(static_cast<uint32_t>(seed));
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, dir.path().c_str(), IN_CREATE), 0);
    int kills = 0, duringWrites = 0;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const pid_t child = run(static_cast<int>(seed % 100000) + attempt);
        bool writing = false;
        if (attempt % 4 == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(random() % (runMicroseconds + 1)));
        } else {
            // Wait for its first temporary file, then strike somewhere in the writes, which
            // take a few milliseconds: at once (the writer is stopped where it stands), or a
            // moment later.
            writing = TemporaryFileAppears(watch, child);
            if (attempt % 4 == 3) std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
            else kill(child, SIGSTOP);
        }
        kills += kill(child, SIGKILL) == 0;
        int status = 0;
        waitpid(child, &status, 0);
        duringWrites += writing && WIFSIGNALED(status);

        for (int i = 0; i < 3; ++i) {
            const std::string path = dir / names[i];
            const std::string now = ReadAll(path);
            if (now == before[i]) continue;
            std::string report;
            ASSERT_EQ(Check(path, &report), 0) << "after kill " << attempt << ", " << names[i] << ": " << report;
            EXPECT_EQ(Records(now).size(), 6u);
            before[i] = now;
        }
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name.rfind(temporaryFilePrefix, 0) == 0 || name.ends_with(".vdb")) << name;
            EXPECT_FALSE(name.rfind(temporaryFilePrefix, 0) == 0 && name.ends_with(".vdb")) << name;
        }
    }
    close(watch);
    std::printf("%d kills, %d of them during the write phase\n", kills, duringWrites);
    EXPECT_GE(kills, attempts * 5 / 6);
    EXPECT_GE(duringWrites, attempts / 3);

    ASSERT_EQ(waitpid(run(3), nullptr, 0) > 0, true);
    EXPECT_FALSE(HasTemporaryFile(dir.path())) << "the next run removes what killed runs left";
}

}  // namespace
