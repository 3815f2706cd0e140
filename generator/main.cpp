// vakidogenerator: writes, rates, checks, dumps and prints the game's puzzle files.
#include <CLI/CLI.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string_view>

#include "generator/commands.h"
#include "generator/line_batches.h"
#include "generator/puzzle_input.h"
#include "generator/standard_output.h"
#include "grading/grid_geometry.h"
#include "puzzles/levels.h"

namespace {

constexpr const char* version = "vakidogenerator " VAKIDO_VERSION;

// A whole number of digits alone (no sign, no exponent, no unit), or none.
std::optional<long long> WholeNumber(std::string_view text)
{
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    return std::stoll(std::string(text));
}

// An option's value must be a whole number from `min` to `max`: "2x" and "1e9" are not
// numbers at all, and are said to be so.
CLI::Validator WholeNumberIn(long long min, long long max)
{
    const std::string range = std::to_string(min) + " to " + std::to_string(max);
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            const std::optional<long long> value = WholeNumber(text);
            if (!value) return "expected a whole number from " + range + ", not '" + text + "'";
            if (*value < min || *value > max) return "expected a whole number from " + range + ", not " + text;
            return {};
        },
        "INT in [" + std::to_string(min) + " - " + std::to_string(max) + "]");
}

// "MIN-MAX" of whole numbers, spaces allowed around either; each is capped at `cap`, so that
// a huge number reads as too large rather than overflowing.
std::string ParseMinMax(const std::string& text, int cap, int& min, int& max, const char* example)
{
    auto trimmed = [](std::string_view part) {
        const size_t start = part.find_first_not_of(' ');
        if (start == std::string_view::npos) return std::string_view();
        return part.substr(start, part.find_last_not_of(' ') - start + 1);
    };
    const size_t dash = text.find('-');
    const std::optional<long long> low = dash == std::string::npos ? std::nullopt : WholeNumber(trimmed(std::string_view(text).substr(0, dash)));
    const std::optional<long long> high = dash == std::string::npos ? std::nullopt : WholeNumber(trimmed(std::string_view(text).substr(dash + 1)));
    if (!low || !high) return std::string("expected MIN-MAX, for example ") + example + ", not '" + text + "'";
    min = static_cast<int>(std::min<long long>(*low, cap));
    max = static_cast<int>(std::min<long long>(*high, cap));
    return {};
}

// A range of given counts: 17 <= MIN <= MAX <= 81, and MIN below 81.
std::string ParseRange(const std::string& text, GivenRange& range)
{
    if (std::string problem = ParseMinMax(text, 1000, range.min, range.max, "36-42"); !problem.empty()) return problem;
    if (range.min < 17 || range.max > 81 || range.min > range.max)
        return "a range of given counts must lie within 17-81 with MIN <= MAX, not '" + text + "'";
    if (range.min == 81) return "a full grid needs no technique: MIN must be at most 80, not '" + text + "'";
    return {};
}

// A range of path scores: 0 <= MIN <= MAX <= mostPathScore.
std::string ParseScoreRange(const std::string& text, ScoreRange& range)
{
    if (std::string problem = ParseMinMax(text, mostPathScore + 1, range.min, range.max, "500-950"); !problem.empty())
        return problem;
    if (range.max > mostPathScore || range.min > range.max)
        return "a range of path scores must lie within 0-" + std::to_string(mostPathScore) + " with MIN <= MAX, not '" +
               text + "'";
    return {};
}

// The seed `option` was given as `text`, when it was given: a whole number from 0 to
// 2^64 - 1, nothing else. `seed` is left as it is when the option is not used.
std::string ParseSeed(const CLI::Option* option, const std::string& text, std::optional<uint64_t>& seed)
{
    if (option->count() == 0) return {};
    const std::string problem = "--seed: expected a whole number from 0 to 18446744073709551615, not '" + text + "'";
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return problem;
    errno = 0;
    const uint64_t value = std::strtoull(text.c_str(), nullptr, 10);
    if (errno == ERANGE) return problem;
    seed = value;
    return {};
}

}  // namespace

namespace {

// Standard input, output and error that the caller closed are held open on /dev/null, so
// that no file the tool opens later takes their numbers: an output file would otherwise
// receive what is printed, and a folder would be read as standard input. Gives, for each
// of the three, EBADF when it was closed, else 0.
std::array<int, 3> HoldClosedStandardStreams()
{
    std::array<int, 3> closed{};
    for (int fd = 0; fd < 3; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        closed[fd] = EBADF;
        const int held = ::open("/dev/null", O_RDWR);
        if (held >= 0 && held != fd) {
            ::dup2(held, fd);
            ::close(held);
        }
    }
    return closed;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::array<int, 3> closedStreams = HoldClosedStandardStreams();
    // The commands read and write through the streams alone: no need to keep them in step
    // with C stdio, which costs as much as rating on a long list of puzzles.
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
    // Every command reads standard input through this buffer, which knows why a read failed.
    InputFileBuffer standardInputBuffer(0, false, closedStreams[0]);
    std::istream standardInput(&standardInputBuffer);
    BuildGridGeometry();

    CLI::App app{"Writes, rates, solves, checks, imports, dumps and prints Vakido's puzzle files.\n"
                 "Without a command, `generate` runs.",
                 "vakidogenerator"};
    app.set_help_all_flag("--help-all", "Print the help of every command and option, and exit");
    app.set_version_flag("--version", version);
    app.require_subcommand(0, 1);

    const std::string pathScoreText =
        "The path score weighs every step the ladder takes: naked single 4 for each digit placed, hidden single 14, "
        "pointing / box-line 50, naked pair 60, hidden pair 70, naked triple 80, hidden triple 100, X-Wing 140, "
        "Swordfish 150, XY-Wing 160, XYZ-Wing 180.";
    GenerateOptions generate;
    std::vector<std::string> rangeTexts(5);
    std::string symmetry = "none";
    auto* generateCommand = app.add_subcommand(
        "generate", "Write makkelijk.vdb, gemiddeld.vdb, moeilijk.vdb and expert.vdb (levels 1-4). Each puzzle is unique, "
                    "solved completely by the grading ladder, and its hardest technique lies in the file's level. Within that, "
                    "a level keeps puzzles whose path score lies in its --LEVEL-score range, so that each level is more "
                    "work than the one below, and each technique of a level's band is the hardest of at least 5 % of a file "
                    "of 20 or more puzzles, as far as the digging finds them. " + pathScoreText);
    generateCommand->add_option("-o,--out", generate.outDirectory, "Directory to write into (must exist)")
        ->capture_default_str();
    generateCommand->add_option("-n,--count", generate.count, "Puzzles per file")
        ->capture_default_str()->check(WholeNumberIn(1, 1000000));
    generateCommand->add_option("-l,--level", generate.levels, "Only this level (1-4); may be repeated")
        ->check(WholeNumberIn(1, 4));
    std::string seedText;
    auto* seedOption = generateCommand->add_option("-s,--seed", seedText, "Seed, 0 to 2^64-1; the same seed and options give identical files "
                                                            "(default: from the clock, printed)");
    generateCommand->add_option("-j,--jobs", generate.jobs, "Threads (default: one per processor)")->check(WholeNumberIn(1, 256));
    generateCommand->add_option("--symmetry", symmetry, "Given pattern: none, or rotate180 (symmetric under a half turn)")
        ->check(CLI::IsMember({"none", "rotate180"}))->capture_default_str();
    for (int level = 1; level <= 4; ++level) {
        const GivenRange range = DefaultGivenRange(level);
        rangeTexts[level] = std::to_string(range.min) + "-" + std::to_string(range.max);
        generateCommand->add_option(GivenRangeOption(level), rangeTexts[level],
                                    std::string("Given digits a level-") + std::to_string(level) + " puzzle keeps, MIN-MAX (MIN at most " +
                                        std::to_string(MostGivensReachable(level)) + ")")
            ->capture_default_str();
    }
    std::vector<std::string> scoreTexts(5);
    for (int level = 1; level <= 4; ++level) {
        const ScoreRange range = DefaultScoreRange(level);
        scoreTexts[level] = std::to_string(range.min) + "-" + std::to_string(range.max);
        generateCommand->add_option(ScoreRangeOption(level), scoreTexts[level],
                                    std::string("Path scores a level-") + std::to_string(level) +
                                        " puzzle is dug towards and kept within, MIN-MAX (0-" +
                                        std::to_string(mostPathScore) + " keeps any)")
            ->capture_default_str();
    }
    generateCommand->add_flag("-q,--quiet", generate.quiet, "No progress bar and no report of the files written");

    int maxLevel = 4;
    bool withSteps = false, explain = false, json = false;
    const std::string puzzleLines =
        "A puzzle is the first field of a line (anything after a space or tab is ignored): 81 characters, digits with 0 "
        "or . for an empty cell; or a grid of 9 lines of 9; or a #N line of dump, whose second field is the puzzle. "
        "Blank lines and other lines starting with # are skipped. Lines end with LF, CRLF or CR; a line longer than "
        "65536 bytes ends the reading with status 1.";
    std::vector<std::string> rateFiles, solveFiles;
    auto* rateCommand = app.add_subcommand(
        "rate", "Rate puzzles read from the files named, in order, or from standard input. " + puzzleLines +
                    " Prints PUZZLE<TAB>CODE<TAB>LEVEL<TAB>NAME, with 0<TAB>0<TAB>- when the givens conflict, there is "
                    "no solution or more than one, or the ladder stops with cells empty; solve and import read these "
                    "lines as they are. " + pathScoreText);
    rateCommand->add_option("files", rateFiles, "Files to read (default: standard input; - names it)");
    rateCommand->add_option("--max-level", maxLevel, "Highest level of technique the ladder may use")
        ->capture_default_str()->check(WholeNumberIn(1, 4));
    auto* stepsFlag = rateCommand->add_flag("--steps", withSteps, "Add a fifth field: the code of every step, in order; and a sixth: the path "
                                                               "score (0 when not rated)");
    auto* explainFlag = rateCommand->add_flag(
        "--explain", explain, "After each puzzle's line, one indented line per step: its number, technique, pattern in words, "
                              "then => and its effects (r4c7=5 places a digit, r1c3<>5 removes a candidate); "
                              "then the path score");
    rateCommand->add_flag("--json", json, "One JSON object per puzzle per line, with the path score (0 when not rated) "
                                         "and every step's pattern and effects")
        ->excludes(stepsFlag)->excludes(explainFlag);
    explainFlag->excludes(stepsFlag);
    int lineJobs = DefaultJobs();
    rateCommand->add_option("-j,--jobs", lineJobs, "Threads (default: one per processor); the output keeps the input's order")
        ->check(WholeNumberIn(1, 256));

    int solveCount = 2;
    auto* solveCommand = app.add_subcommand(
        "solve", "Solve puzzles read from the files named, or from standard input, as rate reads them. Prints "
                 "PUZZLE<TAB>SOLUTION, the first solution or - when there is none; with --count, PUZZLE<TAB>COUNT, the "
                 "solutions found up to N. Conflicting givens have no solution.");
    solveCommand->add_option("files", solveFiles, "Files to read (default: standard input; - names it)");
    auto* solveCountOption =
        solveCommand->add_option("--count", solveCount, "Count the solutions, up to N")->check(WholeNumberIn(1, 1000000))
            ->expected(0, 1)->default_str("2");
    solveCommand->add_option("-j,--jobs", lineJobs, "Threads (default: one per processor); the output keeps the input's order")
        ->check(WholeNumberIn(1, 256));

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
                                                   "hardestTechnique, path score (- when the ladder cannot finish the "
                                                   "givens) and the technique's name for every record: #N is the puzzle "
                                                   "the game's title calls Easy #N (or Medium, Hard, Expert #N)");
    dumpCommand->add_option("file", dumpFile, "Puzzle file")->required();

    int benchCount = 100;
    int benchJobs = DefaultJobs();
    auto* benchCommand = app.add_subcommand("bench", "Measure how many puzzles per second are made, raw and per level, with "
                                                      "each level's mix of techniques, path score quartiles and mean "
                                                      "givens, and the chance that a puzzle of a level scores above one "
                                                      "of the level below");
    benchCommand->add_option("-n,--count", benchCount, "Puzzles per level")->capture_default_str()->check(WholeNumberIn(1, 100000));
    benchCommand->add_option("-j,--jobs", benchJobs, "Threads for the second run of each level")->capture_default_str()
        ->check(WholeNumberIn(1, 256));

    PrintOptions print;
    std::string paper = "a4", printSeedText;
    int perPage = 4, printCount = 0;
    auto* printCommand = app.add_subcommand(
        "print", "Lay puzzles out on paper with their captions (\"Expert #12 \u00b7 24 given digits \u00b7 XY-Wing "
                 "\u00b7 path score 930\"), as a PDF of every page, or as one SVG or PNG a page (NAME-1.svg, "
                 "NAME-2.svg, ...). Reads level files (a name ending in .vdb; #N is the record's number, as the game's "
                 "title shows it) and puzzles as rate reads them (#N counts them from 1); every puzzle must be one "
                 "import would take, and a line puzzle is solved by the exact solver. Nothing is written unless every "
                 "puzzle can be printed; the files are written whole or not at all.");
    printCommand->add_option("files", print.files, "Files to read (default: standard input; - names it)");
    printCommand->add_option("-o,--output", print.output, "The file to write: NAME.pdf, NAME.svg or NAME.png")->required();
    auto* printCountOption = printCommand->add_option("-n,--count", printCount, "Print N puzzles drawn at random "
                                                                                  "(default: every puzzle, in order)")
                                 ->check(WholeNumberIn(1, 1000000));
    printCommand->add_option("-s,--seed", printSeedText, "Seed of the draw, 0 to 2^64-1 (default: from the clock, printed)")
        ->needs(printCountOption);
    printCommand->add_option("--paper", paper, "Paper size: a4 or letter")->check(CLI::IsMember({"a4", "letter"}))
        ->capture_default_str();
    printCommand->add_option("--per-page", perPage, "Puzzles a page: 1, 2, 4 or 6 (on A4, six give cells of 10 mm)")
        ->check(CLI::IsMember({1, 2, 4, 6}))->capture_default_str();
    printCommand->add_flag("--solutions", print.sheet.solutions,
                           "Add the solutions, smaller, twelve to a page, each under its puzzle's caption");
    printCommand->add_option("--dpi", print.sheet.dpi, "Pixels per inch of a PNG")->check(WholeNumberIn(72, 1200))
        ->capture_default_str();
    printCommand->add_flag("-q,--quiet", print.quiet, "No report of the files written");

    // `vakidogenerator [options]` means `vakidogenerator generate [options]`.
    std::vector<std::string> args;
    for (int i = argc - 1; i >= 1; --i) args.emplace_back(argv[i]);
    bool commandNamed = false;
    for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; }))
        commandNamed |= !args.empty() && args.back() == command->get_name();
    const bool askedForInfo = !args.empty() && (args.back() == "-h" || args.back() == "--help" ||
                                                args.back() == "--help-all" || args.back() == "--version");
    if (!commandNamed && !askedForInfo) args.push_back("generate");
    // `solve --count FILE`: --count takes no value there; its limit stays the default.
    for (size_t i = args.size(); i-- > 1;)
        if (args[i] == "--count" && !WholeNumber(args[i - 1]) && std::find(args.begin(), args.end(), "solve") != args.end())
            args[i] = "--count=2";
    // The top-level help shows every command with its options.
    if (args.size() == 1 && (args.back() == "-h" || args.back() == "--help")) args.back() = "--help-all";

    // Every command prints through this stream, which knows when a write has failed.
    StandardOutputBuffer standardOutput(1, closedStreams[1]);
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
        return finish(RunRate(rateFiles, standardInput, out, std::cerr, maxLevel, format, lineJobs));
    }
    if (*solveCommand)
        return finish(RunSolve(solveFiles, standardInput, out, std::cerr,
                               solveCountOption->count() ? std::optional<int>(solveCount) : std::nullopt, lineJobs));
    if (*importCommand) return finish(RunImport(import, standardInput, out, std::cerr));
    if (*checkCommand) return finish(RunCheck(checkFiles, out, std::cerr));
    if (*dumpCommand) return finish(RunDump(dumpFile, out, std::cerr));
    if (*benchCommand) return finish(RunBench(benchCount, benchJobs, out));
    if (*printCommand) {
        const std::optional<SheetFormat> format = SheetFormatOf(print.output);
        if (!format) {
            std::cerr << "vakidogenerator: print: --output: expected a name ending in .pdf, .svg or .png, not '"
                      << print.output << "'\n";
            return 2;
        }
        print.sheet.format = *format;
        print.sheet.paper = paper == "letter" ? Paper::Letter : Paper::A4;
        print.sheet.perPage = perPage;
        if (printCountOption->count() > 0) print.count = printCount;
        if (const std::string problem = ParseSeed(printCommand->get_option("--seed"), printSeedText, print.seed);
            !problem.empty()) {
            std::cerr << "vakidogenerator: print: " << problem << "\n";
            return 2;
        }
        return finish(RunPrint(print, standardInput, std::cerr));
    }

    generate.symmetry = symmetry == "rotate180" ? Symmetry::Rotate180 : Symmetry::None;
    if (const std::string problem = ParseSeed(seedOption, seedText, generate.seed); !problem.empty()) {
        std::cerr << "vakidogenerator: " << problem << "\n";
        return 2;
    }
    for (int level = 1; level <= 4; ++level) {
        std::string problem = ParseRange(rangeTexts[level], generate.givens[level]);
        if (problem.empty() && generate.givens[level].min > MostGivensReachable(level))
            problem = std::string("no ") + LevelInfoOf(level).name + " puzzle keeps more than " +
                      std::to_string(MostGivensReachable(level)) + " givens as the digging makes them: MIN must be at most " +
                      std::to_string(MostGivensReachable(level)) + ", not '" + rangeTexts[level] + "'";
        if (!problem.empty()) {
            std::cerr << "vakidogenerator: " << GivenRangeOption(level) << ": " << problem << "\n";
            return 2;
        }
    }
    for (int level = 1; level <= 4; ++level) {
        if (const std::string problem = ParseScoreRange(scoreTexts[level], generate.scores[level]); !problem.empty()) {
            std::cerr << "vakidogenerator: " << ScoreRangeOption(level) << ": " << problem << "\n";
            return 2;
        }
    }
    return finish(RunGenerate(generate, std::cerr));
}
