// `vakidogenerator print`: lays puzzles out on paper, as a PDF, or as one SVG or PNG a page,
// with their solutions on pages of their own when asked.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <memory>
#include <ostream>

#include "generator/commands/command_line.h"
#include "generator/commands/commands.h"
#include "generator/file_transaction.h"
#include "generator/interrupts.h"
#include "generator/messages.h"
#include "generator/progress.h"
#include "generator/puzzle_input.h"
#include "generator/record_check.h"
#include "grading/random_grid.h"
#include "grading/technique_codes.h"
#include "platform/random.h"
#include "puzzles/levels.h"
#include "scale/se_rating.h"

namespace {

// "Expert #12 · 24 given digits · XY-Wing · path score 930 · SE 4.2": what the game's panel
// says of the puzzle, with its number, its path score and SE's rating. #N is kept for the
// game's own numbers (a record of a level file, or a line of dump that names one); any other
// puzzle is named by its line, so that nobody takes it for the game's puzzle of that number.
std::string Caption(const PuzzleText& text, int level, int givens, TechniqueCode hardest, int score, const std::string& se)
{
    const std::string dot = " \u00b7 ";
    std::string caption = LevelInfoOf(level).name;
    if (text.number > 0) caption += " #" + std::to_string(text.number);
    else caption += dot + (text.source == "-" ? std::string() : text.source + ", ") + "line " + std::to_string(text.line);
    return caption + dot + std::to_string(givens) + " given digits" + dot + std::string(TechniqueName(hardest)) + dot +
           "path score " + std::to_string(score) + dot + "SE " + se;
}

// The puzzles of the inputs, read as `rate` reads them, each checked: a record of a level
// file as `check` checks it, any other puzzle as one `import` would take, solved by the
// exact solver. What is wrong goes to `err`; false when anything was.
bool ReadPrinted(const std::vector<std::string>& names, std::istream& standardInput, std::vector<PrintedPuzzle>& puzzles,
                 std::ostream& err)
{
    PuzzleReader reader(names, standardInput, longestLine, &err);
    if (reader.ReadsTerminal()) Say(err, readingTerminal);
    for (const std::string& problem : reader.Problems()) Say(err, problem);
    if (!reader.Problems().empty()) return false;
    bool good = true;
    for (PuzzleText text; reader.Next(text);) {
        PrintedPuzzle puzzle{};
        PuzzleVerdict verdict;
        std::string problem;
        if (text.IsRecord()) {
            problem = CheckRecord(text.record, text.level, &verdict);
            std::copy(std::begin(text.record.givens), std::end(text.record.givens), puzzle.givens);
        } else {
            problem = text.Parse(puzzle.givens);
            if (problem.empty()) problem = (verdict = AssessPuzzle(puzzle.givens)).Problem();
        }
        if (!problem.empty()) {
            err << text.Place() << ": " << problem << "\n";
            good = false;
            continue;
        }
        std::copy(std::begin(verdict.solution), std::end(verdict.solution), puzzle.solution);
        const int level = text.IsRecord() ? text.level : TechniqueLevel(verdict.hardest);
        puzzle.caption = Caption(text, level, CountGivens(puzzle.givens), verdict.hardest, verdict.score,
                                 scale::SeText(scale::SeFigure(puzzle.givens, verdict.hardest)));
        puzzles.push_back(std::move(puzzle));
    }
    if (!reader.ReadError().empty()) {
        Say(err, reader.ReadError());
        good = false;
    }
    return good;
}

// `count` of the puzzles drawn at random from the seed, kept in the order they came in.
std::vector<PrintedPuzzle> Choose(std::vector<PrintedPuzzle> all, size_t count, uint64_t seed)
{
    // The engine's random source: the same seed draws the same puzzles on every machine.
    SeedGradingRandom(seed);
    std::vector<size_t> order(all.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    for (size_t i = 0; i < count; ++i)
        std::swap(order[i], order[i + static_cast<size_t>(UniformRandom(static_cast<int64_t>(order.size() - i - 1)))]);
    order.resize(count);
    std::sort(order.begin(), order.end());
    std::vector<PrintedPuzzle> chosen;
    for (size_t index : order) chosen.push_back(std::move(all[index]));
    return chosen;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && std::equal(end.rbegin(), end.rend(), text.rbegin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

std::optional<SheetFormat> SheetFormatOf(const std::string& path)
{
    if (EndsWith(path, ".pdf")) return SheetFormat::Pdf;
    if (EndsWith(path, ".svg")) return SheetFormat::Svg;
    if (EndsWith(path, ".png")) return SheetFormat::Png;
    return std::nullopt;
}

std::vector<std::string> SheetPaths(const std::string& output, SheetFormat format, int pages)
{
    if (format == SheetFormat::Pdf) return {output};
    const std::string extension = output.substr(output.size() - 4), stem = output.substr(0, output.size() - 4);
    std::vector<std::string> paths;
    for (int page = 1; page <= pages; ++page) paths.push_back(stem + "-" + std::to_string(page) + extension);
    return paths;
}

namespace {

// The pages of a sheet drawn straight into the transaction's temporary files, one page at a
// time, with a progress bar on a terminal for a long sheet. Interrupts are noted meanwhile:
// one stops the drawing, and the temporary files go with the transaction. Gives what went
// wrong, or an empty string.
std::string DrawInto(FileTransaction& transaction, const std::vector<std::string>& paths,
                     const std::vector<PrintedPuzzle>& puzzles, const PrintOptions& options)
{
    const int pages = SheetPages(static_cast<int>(puzzles.size()), options.sheet);
    ProgressBar bar("Pages", pages, !options.quiet && ::isatty(STDERR_FILENO), std::chrono::milliseconds(500));
    size_t file = 0;
    SheetSink sink;
    sink.Begin = [&](int index) { file = transaction.Begin(paths[static_cast<size_t>(index)]); };
    sink.Write = [&](std::string_view bytes) { return transaction.Write(file, bytes); };
    sink.Page = [&](int page) {
        bar.Update(page + 1);
        // A file a page: each is closed as soon as it is whole.
        if (options.sheet.format != SheetFormat::Pdf) transaction.Finish(file);
    };
    sink.Stop = [] { return InterruptNoted(); };
    NoteInterrupts();
    const SheetOutcome outcome = RenderSheet(puzzles, options.sheet, sink);
    bar.Finish();
    if (!outcome.problem.empty()) return outcome.problem;
    if (outcome.stopped && !transaction.ProblemOf(file).empty()) return transaction.ProblemOf(file);
    return {};
}

// The pages of an earlier sheet of the same name that come after the new last page: the run
// of NAME-(pages + 1).EXT, NAME-(pages + 2).EXT and so on, up to the first that is missing.
std::vector<std::string> OldPagesAfter(const std::string& output, SheetFormat format, int pages)
{
    std::vector<std::string> old;
    if (format == SheetFormat::Pdf) return old;
    for (int page = pages + 1;; ++page) {
        const std::string path = SheetPaths(output, format, page).back();
        if (!std::filesystem::is_regular_file(path)) return old;
        old.push_back(path);
    }
}

}  // namespace

int RunPrint(const PrintOptions& options, std::istream& standardInput, std::ostream& err)
{
    const std::string folder = FolderOf(options.output);
    if (const std::string problem = OutputFolderProblem(folder); !problem.empty()) {
        Say(err, problem);
        return 1;
    }
    // Until the pages are drawn, Ctrl+C ends the command at once: nothing is written yet.
    StopAtOnceOnInterrupt();

    std::vector<PrintedPuzzle> puzzles;
    const std::vector<std::string> names = options.files.empty() ? std::vector<std::string>{"-"} : options.files;
    if (!ReadPrinted(names, standardInput, puzzles, err)) {
        Say(err, nothingChanged);
        return 1;
    }
    if (puzzles.empty()) {
        Say(err, AndNothingChanged("no puzzle to print"));
        return 1;
    }
    if (options.count) {
        const uint64_t seed = options.seed ? *options.seed : ClockSeed();
        if (!options.seed) Say(err, SeedText(seed));
        if (static_cast<size_t>(*options.count) > puzzles.size())
            Warn(err, "only " + PuzzlesText(static_cast<int64_t>(puzzles.size())) + " to choose " +
                          std::to_string(*options.count) + " from; all of them are printed");
        // Counted before the call: the argument that moves the puzzles away may be made first.
        const size_t count = std::min(puzzles.size(), static_cast<size_t>(*options.count));
        puzzles = Choose(std::move(puzzles), count, seed);
    }

    const int pages = SheetPages(static_cast<int>(puzzles.size()), options.sheet);
    const std::vector<std::string> paths = SheetPaths(options.output, options.sheet.format, pages);
    for (const std::string& path : paths) {
        if (const std::string problem = ReplaceableProblem(path); !problem.empty()) {
            Say(err, AndNothingChanged(problem));
            return 1;
        }
    }
    std::vector<std::string> removed;
    ReplaceOutcome written;
    bool interrupted = false;
    {
        // Another writer of the folder finishes first; then the pages are drawn into their
        // temporary files, and replace the old ones all at once.
        FileTransaction transaction(folder, paths, err);
        if (!transaction.Problem().empty()) {
            Say(err, AndNothingChanged(transaction.Problem()));
            return 1;
        }
        const std::string problem = DrawInto(transaction, paths, puzzles, options);
        interrupted = InterruptNoted();
        if (!interrupted && !problem.empty()) {
            Say(err, AndNothingChanged(problem));
            return 1;
        }
        if (!interrupted) {
            written = transaction.Commit();
            // The rest of a longer sheet of the same name would pass for pages of this one.
            if (written.Succeeded())
                for (const std::string& path : OldPagesAfter(options.output, options.sheet.format, pages))
                    if (::unlink(path.c_str()) == 0) removed.push_back(path);
        }
    }
    // The temporary files went with the transaction; nothing else was touched.
    if (interrupted) EndInterrupted();
    for (const std::string& problem : written.problems)
        if (!problem.empty()) Say(err, problem);
    if (!written.Succeeded() && written.changedNothing) Say(err, nothingChanged);
    FilesWritten();
    if (!written.Succeeded()) return 1;
    if (!options.quiet) {
        const std::string what = PuzzlesText(static_cast<int64_t>(puzzles.size())) +
                                 (!options.sheet.solutions ? "" : puzzles.size() == 1 ? " and its solution" : " and their solutions");
        const std::string counted = Counted(pages, "page");
        if (paths.size() == 1) err << "wrote " << paths[0] << " (" << counted << ": " << what << ")\n";
        else err << "wrote " << paths.front() << " to " << paths.back() << " (" << counted << ": " << what << ")\n";
    }
    // Said even when quiet: files of the user's went.
    for (const std::string& path : removed) err << RemovedOldPage(path) << "\n";
    return 0;
}

CommandRun DeclarePrint(CLI::App& tool)
{
    struct Options {
        PrintOptions print;
        std::string paper = "a4";
        int perPage = 4;
    };
    auto options = std::make_shared<Options>();
    PrintOptions& print = options->print;
    CLI::App* command = tool.add_subcommand(
        "print", "Lay puzzles out on paper with their captions (\"Expert #12 \u00b7 24 given digits \u00b7 XY-Wing "
                 "\u00b7 path score 930 \u00b7 SE 4.2\"), as a PDF of every page, or as one SVG or PNG a page (NAME-1.svg, "
                 "NAME-2.svg, ...). Reads puzzles as rate reads them: a record of a level file, or a line of dump, "
                 "keeps its #N, as the game's title shows it; any other puzzle is named by its line. A record must pass "
                 "check, any other puzzle be one import would take, solved by the exact solver. Nothing is written "
                 "unless every puzzle can be printed; the files are written whole or not at all, and the pages of an "
                 "earlier, longer sheet of the same name that would follow the new last page are removed.");
    command->add_option("files", print.files, "Files to read (default: standard input; - names it)");
    command->add_option("-o,--output", print.output, "The file to write: NAME.pdf, NAME.svg or NAME.png")
        ->required()
        ->check(CLI::Validator(
            [](std::string& name) -> std::string {
                if (!SheetFormatOf(name)) return "expected a name ending in .pdf, .svg or .png, not '" + name + "'";
                // ".svg" alone would write "-1.svg", "-2.svg", ...
                if (std::filesystem::path(name).filename().string().size() <= 4)
                    return "expected a name before the extension, not '" + name + "'";
                return {};
            },
            "NAME.pdf|NAME.svg|NAME.png"));
    CLI::Option* count =
        command
            ->add_option_function<int>(
                "-n,--count", [options](int n) { options->print.count = n; },
                "Print N puzzles drawn at random (default: every puzzle, in order)")
            ->check(WholeNumberIn(1, 1000000));
    command
        ->add_option_function<std::string>(
            "-s,--seed", [options](const std::string& text) { options->print.seed = ParseSeed(text); },
            "Seed of the draw, 0 to 2^64-1 (default: from the clock, printed)")
        ->check(SeedNumber())
        ->needs(count);
    command->add_option("--paper", options->paper, "Paper size: a4 or letter")
        ->check(OneOf({"a4", "letter"}))
        ->capture_default_str();
    command->add_option("--per-page", options->perPage, "Puzzles a page: 1, 2, 4 or 6 (on A4, six give cells of 10 mm)")
        ->check(OneOf({"1", "2", "4", "6"}))
        ->capture_default_str();
    command->add_flag("--solutions", print.sheet.solutions,
                      "Add the solutions, smaller, twelve to a page, each under its puzzle's caption");
    CLI::Option* dpi = command->add_option("--dpi", print.sheet.dpi, "Pixels per inch of a PNG (a PDF or an SVG has none)")
                           ->check(WholeNumberIn(72, 1200))
                           ->capture_default_str();
    command->add_flag("-q,--quiet", print.quiet, "No report of the files written");
    return [options, dpi](CommandStreams& streams) {
        PrintOptions& print = options->print;
        print.sheet.format = *SheetFormatOf(print.output);
        if (dpi->count() > 0 && print.sheet.format != SheetFormat::Png)
            return SayUsage(streams.err, "print", "--dpi sets the pixels per inch of a PNG; " + print.output + " has none");
        print.sheet.paper = options->paper == "letter" ? Paper::Letter : Paper::A4;
        print.sheet.perPage = options->perPage;
        return RunPrint(print, streams.in, streams.err);
    };
}
