// `vakidogenerator generate`: writes the level files.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "generator/commands/command_line.h"
#include "generator/commands/commands.h"
#include "generator/file_transaction.h"
#include "generator/interrupts.h"
#include "generator/line_batches.h"
#include "generator/maker/level_maker.h"
#include "generator/messages.h"
#include "generator/grid_text.h"
#include "generator/progress.h"
#include "grading/ladder.h"
#include "planes/plane_grid.h"
#include "platform/random.h"
#include "puzzles/levels.h"
#include "scale/se_rating.h"

namespace {

// What a search that gave up found: "no puzzle", or "only 3 of 10 distinct puzzles".
std::string FoundText(const LevelOutcome& outcome, int count)
{
    // With count 10 and three records kept, this gives "only 3 of 10 distinct puzzles".
    return outcome.records.empty() ? "no puzzle"
                                   : "only " + std::to_string(outcome.records.size()) + " of " + std::to_string(count) +
                                         " distinct puzzles";
}

// The report of a level whose attempts stopped finding puzzles.
std::string GaveUpText(int level, const LevelOutcome& outcome, const GenerateOptions& options)
{
    // options.givens and options.scores are indexed by level 1 to 4; slot 0 is left at its
    // default.
    const GivenRange range = options.givens[level];
    const ScoreRange scores = options.scores[level];
    const std::string ranges = std::to_string(range.min) + "-" + std::to_string(range.max) + " givens and a path score of " +
                               std::to_string(scores.min) + "-" + std::to_string(scores.max);
    // --count is suggested only when some puzzles were found, since asking for fewer cannot help a
    // search that found none.
    return AndNothingChanged("gave up on " + std::string(LevelInfoOf(level).name) + ": " + FoundText(outcome, options.count) +
                             " with " + ranges +
                             " in " + std::to_string(outcome.attempts) + " attempts; widen " + GivenRangeOption(level) +
                             " or " + ScoreRangeOption(level) +
                             (outcome.records.empty() ? "" : " or ask for fewer with --count"));
}

// What a request to order asks for, in words: "Swordfish puzzles rated SE 3.8".
std::string OrderText(const GenerateOptions& options)
{
    // Gives "Swordfish puzzles" when a technique is named, and plain "puzzles" otherwise.
    std::string text = options.technique != 0 ? std::string(TechniqueName(options.technique)) + " puzzles" : "puzzles";
    if (options.se) {
        const SeRange se = *options.se;
        // se holds tenths, as ParseSeRange reads them. A single rating prints once ("SE 3.8"), and
        // a range prints as MIN-MAX.
        text += " rated SE " + scale::SeText(se.min) + (se.max == se.min ? "" : "-" + scale::SeText(se.max));
    }
    return text;
}

// The report of a request to order whose attempts stopped finding puzzles.
std::string GaveUpToOrderText(const OrderRequest& request, const LevelOutcome& outcome, const GenerateOptions& options)
{
    std::string givens, widen;
    // The level's name is added to each given range only when the order spans more than one level.
    // Every level's option is offered to widen.
    const std::vector<int> levels = OrderLevels(request);
    for (const int level : levels) {
        const GivenRange range = request.givens[level];
        givens += (givens.empty() ? "" : ", ") + std::to_string(range.min) + "-" + std::to_string(range.max) + " givens" +
                  (levels.size() > 1 ? std::string(" (") + LevelInfoOf(level).name + ")" : "");
        widen += (widen.empty() ? "" : " or ") + GivenRangeOption(level);
    }
    return "gave up on " + OrderText(options) + ": " + FoundText(outcome, options.count) + " with " + givens + " in " +
           std::to_string(outcome.attempts) + " attempts; widen " + widen + (options.se ? " or the SE range" : "") +
           (outcome.records.empty() ? "" : ", or ask for fewer with --count");
}

// A puzzle made to order as a line that rate, solve, import and print read as it is:
// PUZZLE<TAB>CODE<TAB>LEVEL<TAB>NAME, as rate prints it, then the path score and SE's rating.
std::string OrderLine(const PuzzleRecord& record)
{
    // The rating is worked out again from the givens rather than taken from the record. Both the
    // printed code and SE's figure come from that fresh hardest technique.
    const PuzzleRating rating = planes::RatePuzzleOnPlanes(record.givens);
    return GridText(record.givens) + '\t' + std::to_string(rating.hardest) + '\t' +
           std::to_string(TechniqueLevel(rating.hardest)) + '\t' + std::string(TechniqueName(rating.hardest)) + '\t' +
           std::to_string(rating.score) + '\t' + scale::SeText(scale::SeFigure(record.givens, rating.hardest)) + '\n';
}

}  // namespace

int RunGenerateToOrder(const GenerateOptions& options, std::ostream& out, std::ostream& err)
{
    OrderRequest request;
    request.count = options.count;
    request.technique = options.technique;
    request.se = options.se;
    request.levels = options.levels;
    // All five slots are copied, including level 0's unused default, so request.givens lines up
    // with options.givens by level.
    std::copy(std::begin(options.givens), std::end(options.givens), std::begin(request.givens));
    const std::string& path = options.outDirectory;  // the file to write; empty for standard output
    // When a file is named, its folder and the file itself are checked before any puzzle is made,
    // so a bad path costs no work. Standard output needs no check.
    const std::string folder = FolderOf(path);
    if (!path.empty()) {
        std::string problem = OutputFolderProblem(folder);
        if (problem.empty()) problem = ReplaceableProblem(path);
        if (!problem.empty()) {
            Say(err, AndNothingChanged(problem));
            return 1;
        }
    }
    // A seed taken from the clock is written to err, so the same run can be made again with
    // --seed.
    const uint64_t seed = options.seed ? *options.seed : ClockSeed();
    if (!options.seed) Say(err, SeedText(seed));
    // A jobs value of 0, the default when -j is not given, means DefaultJobs.
    const int jobs = options.jobs > 0 ? options.jobs : DefaultJobs();
    // Nothing is written until every puzzle is made: Ctrl+C before then leaves no trace.
    StopAtOnceOnInterrupt();
    // The bar is drawn only when not quiet and standard error is a terminal, so piped runs carry
    // no progress text.
    ProgressBar bar(OrderText(options), options.count, !options.quiet && ::isatty(STDERR_FILENO));
    // The callback gets the count kept so far each time MakeToOrder reports; its second argument
    // is ignored.
    const LevelOutcome outcome = MakeToOrder(seed, request, options.symmetry, jobs, [&](int kept, uint64_t) { bar.Update(kept); });
    bar.Finish();
    // Puzzles that failed the check only draw a warning; the run goes on with those kept.
    if (outcome.refused > 0)
        Warn(err, "left out " + Counted(outcome.refused, "puzzle") + " that failed the check (first: " +
                      outcome.firstRefusal + ")");
    if (outcome.gaveUp) {
        const std::string text = GaveUpToOrderText(request, outcome, options);
        // Nothing was written in either case, but saying so applies only when a file was named.
        Say(err, path.empty() ? text : AndNothingChanged(text));
        return 1;
    }
    std::string lines;
    // Every line is built before any output, so standard output gets all the puzzles or none.
    for (const PuzzleRecord& record : outcome.records) lines += OrderLine(record);
    if (path.empty()) {
        out << lines;
        return 0;
    }
    // The transaction is set up over the one named file. A problem at this point still leaves the
    // old file as it was.
    FileTransaction transaction(folder, {path}, err);
    if (!transaction.Problem().empty()) {
        Say(err, AndNothingChanged(transaction.Problem()));
        return 1;
    }
    // BeginWritingFiles and FilesWritten bracket the replace. FilesWritten is reached whether or
    // not the replace succeeded.
    BeginWritingFiles();
    const ReplaceOutcome written = transaction.Replace({{path, lines}});
    if (!written.problems[0].empty()) Say(err, written.problems[0]);
    // nothingChanged is written only for a failure that left the file untouched.
    if (!written.Succeeded() && written.changedNothing) Say(err, nothingChanged);
    FilesWritten();
    if (!written.Succeeded()) return 1;
    // The count reported is the one asked for; a run that gave up has already returned.
    if (!options.quiet) err << "wrote " << path << " (" << PuzzlesText(options.count) << ")\n";
    return 0;
}

int RunGenerate(const GenerateOptions& options, std::ostream& err)
{
    // The output folder is checked before anything else, since every level's file goes there.
    if (const std::string problem = OutputFolderProblem(options.outDirectory); !problem.empty()) {
        Say(err, problem);
        return 1;
    }
    // Each level once, in order, however often it was named.
    std::vector<int> levels = options.levels;
    // Sorted and made unique: -l 3 -l 1 -l 3 gives levels 1 and 3.
    if (levels.empty()) levels = {1, 2, 3, 4};
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    auto pathOf = [&](int level) {
        return (std::filesystem::path(options.outDirectory) / LevelInfoOf(level).fileName).string();
    };
    for (int level : levels) {
        // Every target file is checked before any level is made, so an unwritable last file does
        // not waste the work of the first.
        if (const std::string problem = ReplaceableProblem(pathOf(level)); !problem.empty()) {
            Say(err, AndNothingChanged(problem));
            return 1;
        }
    }
    const uint64_t seed = options.seed ? *options.seed : ClockSeed();
    if (!options.seed) Say(err, SeedText(seed));
    const int jobs = options.jobs > 0 ? options.jobs : DefaultJobs();
    // Computed once and shared by the progress bar of every level.
    const bool showProgress = !options.quiet && ::isatty(STDERR_FILENO);

    // Nothing is written until every level is complete, so Ctrl+C before then leaves the
    // old files as they were.
    StopAtOnceOnInterrupt();

    std::vector<std::pair<std::string, std::string>> files;
    for (int level : levels) {
        ProgressBar bar(LevelInfoOf(level).name, options.count, showProgress);
        // Each level gets its own range of givens and of scores; the seed and symmetry are the
        // same for all.
        const LevelRequest request{level, options.count, options.givens[level], options.scores[level]};
        const LevelOutcome outcome =
            MakeLevel(seed, request, options.symmetry, jobs, [&](int kept, uint64_t) { bar.Update(kept); });
        bar.Finish();
        if (outcome.refused > 0)
            Warn(err, "left out " + Counted(outcome.refused, std::string(LevelInfoOf(level).name) + " puzzle") +
                          " that failed the check (first: " + outcome.firstRefusal + ")");
        // Giving up on any level ends the run before anything is written, even for levels already
        // made.
        if (outcome.gaveUp) {
            Say(err, GaveUpText(level, outcome, options));
            return 1;
        }
        // Each level's file is encoded in memory and kept until all levels are done.
        files.emplace_back(pathOf(level), EncodePuzzleFile(level, outcome.records));
    }

    // Another writer of the folder finishes first; then every file is replaced at once.
    std::vector<std::string> paths;
    for (const auto& file : files) paths.push_back(file.first);
    // One transaction covers every path, so the files are replaced together.
    FileTransaction transaction(options.outDirectory, paths, err);
    if (!transaction.Problem().empty()) {
        Say(err, AndNothingChanged(transaction.Problem()));
        return 1;
    }
    BeginWritingFiles();
    const ReplaceOutcome written = transaction.Replace(files);
    for (size_t i = 0; i < files.size(); ++i) {
        // problems lines up with files by index. "wrote" is reported for a file only when
        // something changed and the run is not quiet.
        if (!written.problems[i].empty()) Say(err, written.problems[i]);
        else if (!written.changedNothing && !options.quiet)
            err << "wrote " << files[i].first << " (" << PuzzlesText(options.count) << ")\n";
    }
    // The note that nothing changed comes once, after the problems of each file.
    if (!written.Succeeded() && written.changedNothing) Say(err, nothingChanged);
    FilesWritten();
    return written.Succeeded() ? 0 : 1;
}

CommandRun DeclareGenerate(CLI::App& tool)
{
    // Held by shared_ptr because the option callbacks and the run closure all read and write it
    // after DeclareGenerate returns.
    auto options = std::make_shared<GenerateOptions>();
    CLI::App* command = tool.add_subcommand(
        "generate", "Write makkelijk.vdb, gemiddeld.vdb, moeilijk.vdb and expert.vdb (levels 1-4). Each puzzle is unique, "
                    "solved completely by the grading ladder, and its hardest technique lies in the file's level. Within that, "
                    "a level keeps puzzles whose path score lies in its --LEVEL-score range, so that each level is more "
                    "work than the one below, and each technique of a level's band is the hardest of at least 5 % of a file "
                    "of 20 or more puzzles, as far as the digging finds them. " +
                        PathScoreHelp() +
                        " With --technique or --se, make puzzles to order instead: puzzles whose hardest technique is the one "
                        "named, or whose SE rating lies in the range, or both, each unique, rated by the ladder and within "
                        "the given range of its level, written as lines PUZZLE<TAB>CODE<TAB>LEVEL<TAB>NAME<TAB>SCORE<TAB>SE "
                        "that rate, solve, import and print read as they are.");
    CLI::Option* out = command->add_option("-o,--out", options->outDirectory,
                                           "Directory to write the level files into (must exist); with --technique or --se, "
                                           "the file to write the puzzles to (default: standard output)");
    // Sets only the default shown in the help; the value itself starts as "." in GenerateOptions.
    out->default_str(".");
    command->add_option("-n,--count", options->count, "Puzzles per file; with --technique or --se, puzzles in all (default 10)")
        ->capture_default_str()
        ->check(WholeNumberIn(1, 1000000));
    command->add_option("-l,--level", options->levels, "Only this level (1-4); may be repeated")->check(WholeNumberIn(1, 4));
    // SeedNumber checks the text, and ParseSeed reads it into the optional.
    command
        ->add_option_function<std::string>(
            "-s,--seed", [options](const std::string& text) { options->seed = ParseSeed(text); },
            "Seed, 0 to 2^64-1; the same seed and options give identical files (default: from the clock, printed)")
        ->check(SeedNumber());
    AddJobsOption(command, options->jobs, "Threads (default: one per processor)");
    // CheckedTransformer maps the two words onto Symmetry values and refuses any other word.
    command->add_option("--symmetry", options->symmetry, "Given pattern: none, or rotate180 (symmetric under a half turn)")
        ->transform(CLI::CheckedTransformer(std::map<std::string, Symmetry>{{"none", Symmetry::None},
                                                                            {"rotate180", Symmetry::Rotate180}}))
        ->default_str("none");
    // One given-range option per level, named by GivenRangeOption. Each callback captures its
    // level by value and writes its own slot.
    for (int level = 1; level <= 4; ++level) {
        const GivenRange givens = DefaultGivenRange(level);
        command
            ->add_option_function<std::string>(
                GivenRangeOption(level),
                [options, level](const std::string& text) { options->givens[level] = ParseGivenRange(text); },
                std::string("Given digits a level-") + std::to_string(level) + " puzzle keeps, MIN-MAX (MIN at most " +
                    std::to_string(MostGivensReachable(level)) + ")")
            ->check(GivenRangeOf(level))
            ->default_str(std::to_string(givens.min) + "-" + std::to_string(givens.max));
    }
    // Likewise one path-score option per level; the exclusion below finds these options by
    // "-score" in their names.
    for (int level = 1; level <= 4; ++level) {
        const ScoreRange scores = DefaultScoreRange(level);
        command
            ->add_option_function<std::string>(
                ScoreRangeOption(level),
                [options, level](const std::string& text) { options->scores[level] = ParseScoreRange(text); },
                std::string("Path scores a level-") + std::to_string(level) +
                    " puzzle is dug towards and kept within, MIN-MAX (0-" + std::to_string(mostPathScore) + " keeps any)")
            ->check(ScoreRangeOf(level))
            ->default_str(std::to_string(scores.min) + "-" + std::to_string(scores.max));
    }
    command->add_flag("-q,--quiet", options->quiet, "No progress bar and no report of the files written");
    CLI::Option* technique =
        command
            ->add_option_function<std::string>(
                "-t,--technique", [options](const std::string& text) { options->technique = ParseTechnique(text); },
                "Make puzzles whose hardest technique is this one: x-wing, \"naked triple\", its code 1-11, ...")
            ->check(TechniqueNamed());
    CLI::Option* se = command
                          ->add_option_function<std::string>(
                              "--se", [options](const std::string& text) { options->se = ParseSeRange(text); },
                              "Make puzzles whose SE rating lies in MIN-MAX, or is the one rating given (3.2-3.8, 4.2)")
                          ->check(SeRangeText());
    // Every option whose name holds "-score" excludes --technique and --se, so the parser refuses
    // score ranges in a request to order.
    for (CLI::Option* option : command->get_options())
        if (option->get_name().find("-score") != std::string::npos) option->excludes(technique)->excludes(se);
    return [options, out, command](CommandStreams& streams) {
        if (options->ToOrder()) {
            // Puzzles to order go to standard output unless a file is named, ten unless
            // told otherwise; a request no puzzle can answer is refused before any work.
            if (out->count() == 0) options->outDirectory.clear();
            // An order defaults to ten puzzles, not the 1000 per file of GenerateOptions, unless
            // --count was given.
            if (command->count("--count") == 0) options->count = 10;
            OrderRequest request;
            request.technique = options->technique;
            request.se = options->se;
            request.levels = options->levels;
            std::copy(std::begin(options->givens), std::end(options->givens), std::begin(request.givens));
            // This request is built only to ask UnreachableOrder; RunGenerateToOrder builds its
            // own from the options.
            if (const std::string problem = UnreachableOrder(request); !problem.empty())
                return SayUsage(streams.err, "generate", problem);
            return RunGenerateToOrder(*options, streams.out, streams.err);
        }
        // A score range that no puzzle of the given range can reach is refused before any work.
        for (int level = 1; level <= 4; ++level) {
            const std::vector<int>& asked = options->levels;
            // Levels not asked for are skipped, and an empty list means all four.
            if (!asked.empty() && std::find(asked.begin(), asked.end(), level) == asked.end()) continue;
            // As the message below says, no puzzle of the level with at most the range's MAX
            // givens scores below least. So a score MAX under least, say 40 against 50, is
            // refused.
            const int least = LeastPathScore(level, options->givens[level]);
            if (options->scores[level].max < least)
                return SayUsage(streams.err, "generate",
                                ScoreRangeOption(level) + ": no " + LevelInfoOf(level).name + " puzzle with at most " +
                                    std::to_string(options->givens[level].max) + " givens scores below " +
                                    std::to_string(least) + ": MAX must be at least " + std::to_string(least) + ", not " +
                                    std::to_string(options->scores[level].max));
        }
        return RunGenerate(*options, streams.err);
    };
}
