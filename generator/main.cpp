// vakidogenerator: writes, rates, checks and dumps the game's puzzle files.
#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "generator/commands.h"
#include "generator/line_batches.h"
#include "generator/standard_output.h"
#include "grading/grid_geometry.h"

namespace {

constexpr const char* version = "vakidogenerator " VAKIDO_VERSION;

// "MIN-MAX" with 0 <= MIN <= MAX <= 81.
std::string ParseRange(const std::string& text, GivenRange& range)
{
    const size_t dash = text.find('-');
    try {
        if (dash == std::string::npos) throw std::invalid_argument("no dash");
        size_t used = 0;
        range.min = std::stoi(text.substr(0, dash), &used);
        if (used != dash) throw std::invalid_argument("junk");
        const std::string upper = text.substr(dash + 1);
        range.max = std::stoi(upper, &used);
        if (used != upper.size()) throw std::invalid_argument("junk");
    } catch (const std::exception&) {
        return "expected MIN-MAX, for example 36-42, not '" + text + "'";
    }
    if (range.min < 17 || range.max > 81 || range.min > range.max)
        return "a range of given counts must lie within 17-81 with MIN <= MAX, not '" + text + "'";
    if (range.min == 81) return "a full grid needs no technique: MIN must be at most 80, not '" + text + "'";
    return {};
}

// A seed: a whole number from 0 to 2^64 - 1, nothing else.
std::string ParseSeed(const std::string& text, uint64_t& seed)
{
    const std::string problem = "--seed: expected a whole number from 0 to 18446744073709551615, not '" + text + "'";
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return problem;
    errno = 0;
    seed = std::strtoull(text.c_str(), nullptr, 10);
    return errno == ERANGE ? problem : std::string();
}

}  // namespace

int main(int argc, char** argv)
{
    // The commands read and write through the streams alone: no need to keep them in step
    // with C stdio, which costs as much as rating on a long list of puzzles.
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
    BuildGridGeometry();

    CLI::App app{"Writes, rates, solves, checks, imports and dumps Vakido's puzzle files.\n"
                 "Without a command, `generate` runs.",
                 "vakidogenerator"};
    app.set_help_all_flag("--help-all", "Print the help of every command and option, and exit");
    app.set_version_flag("--version", version);
    app.require_subcommand(0, 1);

    GenerateOptions generate;
    std::vector<std::string> rangeTexts(5);
    std::string symmetry = "none";
    auto* generateCommand = app.add_subcommand(
        "generate", "Write makkelijk.vdb, gemiddeld.vdb, moeilijk.vdb and expert.vdb (levels 1-4). Each puzzle is unique, "
                    "solved completely by the grading ladder, and its hardest technique lies in the file's level.");
    generateCommand->add_option("-o,--out", generate.outDirectory, "Directory to write into (must exist)")
        ->capture_default_str();
    generateCommand->add_option("-n,--count", generate.count, "Puzzles per file")
        ->capture_default_str()->check(CLI::Range(1, 1000000));
    generateCommand->add_option("-l,--level", generate.levels, "Only this level (1-4); may be repeated")
        ->check(CLI::Range(1, 4));
    std::string seedText;
    generateCommand->add_option("-s,--seed", seedText, "Seed, 0 to 2^64-1; the same seed and options give identical files "
                                                            "(default: from the clock, printed)");
    generateCommand->add_option("-j,--jobs", generate.jobs, "Threads (default: one per processor)")->check(CLI::Range(1, 256));
    generateCommand->add_option("--symmetry", symmetry, "Given pattern: none, or rotate180 (symmetric under a half turn)")
        ->check(CLI::IsMember({"none", "rotate180"}))->capture_default_str();
    const char* levelNames[] = {"", "easy", "medium", "hard", "expert"};
    for (int level = 1; level <= 4; ++level) {
        const GivenRange range = DefaultGivenRange(level);
        rangeTexts[level] = std::to_string(range.min) + "-" + std::to_string(range.max);
        generateCommand->add_option(std::string("--") + levelNames[level] + "-givens", rangeTexts[level],
                                    std::string("Given digits a level-") + std::to_string(level) + " puzzle keeps, MIN-MAX")
            ->capture_default_str();
    }
    generateCommand->add_flag("-q,--quiet", generate.quiet, "No progress bar and no report of the files written");

    int maxLevel = 4;
    bool withSteps = false, explain = false, json = false;
    const std::string puzzleLines =
        "A puzzle is the first field of a line (anything after a space or tab is ignored): 81 characters, digits with 0 "
        "or . for an empty cell; or a grid of 9 lines of 9. Blank lines and lines starting with # are skipped.";
    std::vector<std::string> rateFiles, solveFiles;
    auto* rateCommand = app.add_subcommand(
        "rate", "Rate puzzles read from the files named, in order, or from standard input. " + puzzleLines +
                    " Prints PUZZLE<TAB>CODE<TAB>LEVEL<TAB>NAME, with 0<TAB>0<TAB>- when the givens conflict or the "
                    "ladder stops with cells empty; solve and import read these lines as they are.");
    rateCommand->add_option("files", rateFiles, "Files to read (default: standard input; - names it)");
    rateCommand->add_option("--max-level", maxLevel, "Highest level of technique the ladder may use")
        ->capture_default_str()->check(CLI::Range(1, 4));
    auto* stepsFlag = rateCommand->add_flag("--steps", withSteps, "Add a fifth field: the code of every step, in order");
    auto* explainFlag = rateCommand->add_flag(
        "--explain", explain, "After each puzzle's line, one indented line per step: its number, technique, pattern in words, "
                              "then => and its effects (r4c7=5 places a digit, r1c3<>5 removes a candidate)");
    rateCommand->add_flag("--json", json, "One JSON object per puzzle per line, with every step's pattern and effects")
        ->excludes(stepsFlag)->excludes(explainFlag);
    explainFlag->excludes(stepsFlag);
    int lineJobs = DefaultJobs();
    rateCommand->add_option("-j,--jobs", lineJobs, "Threads (default: one per processor); the output keeps the input's order")
        ->check(CLI::Range(1, 256));

    int solveCount = 2;
    auto* solveCommand = app.add_subcommand(
        "solve", "Solve puzzles read from the files named, or from standard input, as rate reads them. Prints "
                 "PUZZLE<TAB>SOLUTION, the first solution or - when there is none; with --count, PUZZLE<TAB>COUNT, the "
                 "solutions found up to N. Conflicting givens have no solution.");
    solveCommand->add_option("files", solveFiles, "Files to read (default: standard input; - names it)");
    auto* solveCountOption =
        solveCommand->add_option("--count", solveCount, "Count the solutions, up to N")->check(CLI::Range(1, 1000000))
            ->expected(0, 1)->default_str("2");
    solveCommand->add_option("-j,--jobs", lineJobs, "Threads (default: one per processor); the output keeps the input's order")
        ->check(CLI::Range(1, 256));

    ImportOptions import;
    auto* importCommand = app.add_subcommand(
        "import", "Add your own puzzles to the game's files, read as rate reads them. Each is solved and rated and added "
                  "to the file of its level; rejects are listed as FILE:LINE: reason. Exit status 0 when nothing was "
                  "rejected, 1 when something was.");
    importCommand->add_option("-o,--out", import.outDirectory, "Directory of the level files (must exist)")
        ->capture_default_str();
    importCommand->add_option("files", import.files, "Files to read (default: standard input; - names it)");

    std::vector<std::string> checkFiles;
    auto* checkCommand = app.add_subcommand(
        "check", "Verify puzzle files: header, every counted record present, and for each record a valid complete "
                 "solution, givens that agree with it, the given count, a unique solution, a rating and level that "
                 "match a fresh rating, and a puzzle no earlier record holds. Records are numbered #1 onwards, as the "
                 "game's title numbers them; cells r1c1 to r9c9.");
    checkCommand->add_option("files", checkFiles, "Puzzle files")->required();

    std::string dumpFile;
    auto* dumpCommand = app.add_subcommand("dump", "Print a file's header, then #N, givens, solution, givenCount, "
                                                   "hardestTechnique and its name for every record: #N is the puzzle the "
                                                   "game's title calls Easy #N (or Medium, Hard, Expert #N)");
    dumpCommand->add_option("file", dumpFile, "Puzzle file")->required();

    int benchCount = 100;
    int benchJobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    auto* benchCommand = app.add_subcommand("bench", "Measure how many puzzles per second are made, raw and per level");
    benchCommand->add_option("-n,--count", benchCount, "Puzzles per level")->capture_default_str()->check(CLI::Range(1, 100000));
    benchCommand->add_option("-j,--jobs", benchJobs, "Threads for the second run of each level")->capture_default_str()
        ->check(CLI::Range(1, 256));

    // `vakidogenerator [options]` means `vakidogenerator generate [options]`.
    std::vector<std::string> args;
    for (int i = argc - 1; i >= 1; --i) args.emplace_back(argv[i]);
    bool commandNamed = false;
    for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; }))
        commandNamed |= !args.empty() && args.back() == command->get_name();
    const bool askedForInfo = !args.empty() && (args.back() == "-h" || args.back() == "--help" ||
                                                args.back() == "--help-all" || args.back() == "--version");
    if (!commandNamed && !askedForInfo) args.push_back("generate");
    // The top-level help shows every command with its options.
    if (args.size() == 1 && (args.back() == "-h" || args.back() == "--help")) args.back() = "--help-all";

    // Every command prints through this stream, which knows when a write has failed.
    StandardOutputBuffer standardOutput;
    std::ostream out(&standardOutput);
    // The command's own status, or 1 when its output could not be written.
    auto finish = [&](int status) {
        out.flush();
        if (const std::string problem = StandardOutputProblem(standardOutput); !problem.empty()) {
            std::cerr << problem << "\n";
            return 1;
        }
        return status;
    };

    try {
        app.parse(args);
    } catch (const CLI::CallForHelp& e) {
        return finish(app.exit(e, out, std::cerr));
    } catch (const CLI::CallForAllHelp& e) {
        return finish(app.exit(e, out, std::cerr));
    } catch (const CLI::CallForVersion& e) {
        return finish(app.exit(e, out, std::cerr));
    } catch (const CLI::ParseError& e) {
        std::cerr << "vakidogenerator: " << e.what() << "\nRun 'vakidogenerator --help' for usage.\n";
        return 2;
    }

    if (*rateCommand) {
        const RateFormat format = json        ? RateFormat::Json
                                  : explain   ? RateFormat::Explain
                                  : withSteps ? RateFormat::Steps
                                              : RateFormat::Plain;
        return finish(RunRate(rateFiles, std::cin, out, std::cerr, maxLevel, format, lineJobs));
    }
    if (*solveCommand)
        return finish(RunSolve(solveFiles, std::cin, out, std::cerr,
                               solveCountOption->count() ? std::optional<int>(solveCount) : std::nullopt, lineJobs));
    if (*importCommand) return finish(RunImport(import, std::cin, out, std::cerr));
    if (*checkCommand) return finish(RunCheck(checkFiles, out, std::cerr));
    if (*dumpCommand) return finish(RunDump(dumpFile, out, std::cerr));
    if (*benchCommand) return finish(RunBench(benchCount, benchJobs, out));

    generate.symmetry = symmetry == "rotate180" ? Symmetry::Rotate180 : Symmetry::None;
    if (!seedText.empty()) {
        uint64_t seed = 0;
        if (const std::string problem = ParseSeed(seedText, seed); !problem.empty()) {
            std::cerr << "vakidogenerator: " << problem << "\n";
            return 2;
        }
        generate.seed = seed;
    }
    for (int level = 1; level <= 4; ++level) {
        if (const std::string problem = ParseRange(rangeTexts[level], generate.givens[level]); !problem.empty()) {
            std::cerr << "vakidogenerator: --" << levelNames[level] << "-givens: " << problem << "\n";
            return 2;
        }
    }
    return finish(RunGenerate(generate));
}
