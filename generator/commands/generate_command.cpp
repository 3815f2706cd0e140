// `vakidogenerator generate`: writes the four puzzle files.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <ostream>

#include "generator/commands.h"
#include "generator/interrupts.h"
#include "generator/line_batches.h"
#include "generator/output_folder.h"
#include "generator/progress.h"
#include "puzzles/levels.h"
#include "puzzles/puzzle_file_writer.h"

int RunGenerate(const GenerateOptions& options, std::ostream& err)
{
    if (const std::string problem = CheckOutputDirectory(options.outDirectory); !problem.empty()) {
        err << "vakidogenerator: " << problem << "\n";
        return 1;
    }
    // Each level once, in order, however often it was named.
    std::vector<int> levels = options.levels;
    if (levels.empty()) levels = {1, 2, 3, 4};
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    auto pathOf = [&](int level) {
        return (std::filesystem::path(options.outDirectory) / LevelInfoOf(level).fileName).string();
    };
    for (int level : levels) {
        if (const std::string problem = ReplaceableProblem(pathOf(level)); !problem.empty()) {
            err << "vakidogenerator: " << problem << "; no file was changed\n";
            return 1;
        }
    }
    const uint64_t seed = options.seed ? *options.seed
                                       : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    if (!options.seed) err << "vakidogenerator: seed " << seed << "\n";
    const int jobs = options.jobs > 0 ? options.jobs : DefaultJobs();
    const bool showProgress = !options.quiet && ::isatty(STDERR_FILENO);

    // Nothing is written until every level is complete, so Ctrl+C before then leaves the
    // old files as they were.
    StopAtOnceOnInterrupt();

    std::vector<FileToWrite> files;
    for (int level : levels) {
        const GivenRange range = options.givens[level];
        ProgressBar bar(LevelInfoOf(level).name, options.count, showProgress);
        const ScoreRange scores = options.scores[level];
        const LevelRequest request{level, options.count, range, scores};
        const LevelOutcome outcome = MakeLevel(seed, request, options.symmetry, jobs, InterruptWhileWriting(),
                                               [&](int kept, uint64_t) { bar.Update(kept); });
        bar.Finish();
        if (outcome.refused > 0)
            err << "vakidogenerator: warning: " << outcome.refused << " " << LevelInfoOf(level).name
                      << " puzzle(s) failed their check and were left out (first: " << outcome.firstRefusal << ")\n";
        if (outcome.gaveUp) {
            const std::string ranges = std::to_string(range.min) + "-" + std::to_string(range.max) +
                                       " givens and a path score of " + std::to_string(scores.min) + "-" +
                                       std::to_string(scores.max);
            err << "vakidogenerator: gave up on " << LevelInfoOf(level).name << ": "
                      << (outcome.records.empty() ? "no puzzle"
                                                  : "only " + std::to_string(outcome.records.size()) + " of " +
                                                        std::to_string(options.count) + " distinct puzzles")
                      << " with " << ranges << " in " << outcome.attempts << " attempts; widen "
                      << GivenRangeOption(level) << " or " << ScoreRangeOption(level)
                      << (outcome.records.empty() ? "" : " or ask for fewer with --count")
                      << "; no file was changed\n";
            return 1;
        }
        files.push_back({pathOf(level), EncodePuzzleFile(level, outcome.records)});
    }

    // Another writer of the folder finishes first; then every file is replaced at once.
    std::vector<std::string> paths;
    for (const FileToWrite& file : files) paths.push_back(file.path);
    const auto lock = LockOutputFolder(options.outDirectory, paths, err);
    if (!lock->Problem().empty()) {
        err << "vakidogenerator: " << lock->Problem() << "; no file was changed\n";
        return 1;
    }
    BeginWritingFiles();
    const ReplaceOutcome written = ReplaceFiles(files);
    for (size_t i = 0; i < files.size(); ++i) {
        if (!written.problems[i].empty()) err << "vakidogenerator: " << written.problems[i] << "\n";
        else if (!written.changedNothing && !options.quiet)
            err << "wrote " << files[i].path << " (" << PuzzlesText(options.count) << ")\n";
    }
    if (!written.Succeeded() && written.changedNothing) err << "vakidogenerator: no file was changed\n";
    FilesWritten();
    return written.Succeeded() ? 0 : 1;
}
