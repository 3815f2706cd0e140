// `vakidogenerator generate`: writes the four puzzle files.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <thread>

#include "generator/commands.h"
#include "generator/progress.h"
#include "puzzles/levels.h"
#include "puzzles/puzzle_file_writer.h"

namespace {

// Set by the handler below and passed to MakeLevel and the folder lock; atomic since the handler
// and the generating threads share it.
std::atomic<bool> interrupted{false};

// Only records the interrupt; RunGenerate checks the flag after each level and after the lock.
void OnInterrupt(int) { interrupted = true; }

}  // namespace

// The reason the directory cannot take new files, or empty: a failed stat, no directory, or no
// write and search permission.
std::string CheckOutputDirectory(const std::string& directory)
{
    struct stat info;
    if (::stat(directory.c_str(), &info) != 0)
        return "output directory " + directory + ": " + FileProblemText(FileProblemOfError(errno));
    if (!S_ISDIR(info.st_mode)) return "output directory " + directory + ": " + std::strerror(ENOTDIR);
    if (::access(directory.c_str(), W_OK | X_OK) != 0)
        return "output directory " + directory + ": " + FileProblemText(FileProblemOfError(errno));
    return {};
}

std::string WaitingForWriterMessage(const std::string& directory)
{
    return "vakidogenerator: another vakidogenerator is writing to " + directory + "; waiting for it to finish...\n";
}

int RunGenerate(const GenerateOptions& options)
{
    if (const std::string problem = CheckOutputDirectory(options.outDirectory); !problem.empty()) {
        std::cerr << "vakidogenerator: " << problem << "\n";
        return 1;
    }
    // Each level once, in order, however often it was named.
    std::vector<int> levels = options.levels;
    // No levels named means all four; sort then unique drop repeats, so 3 3 1 becomes 1 3.
    if (levels.empty()) levels = {1, 2, 3, 4};
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    auto pathOf = [&](int level) {
        return (std::filesystem::path(options.outDirectory) / LevelInfoOf(level).fileName).string();
    };
    for (int level : levels) {
        // Every target is checked before generation as well; one that cannot be replaced ends the
        // run with nothing written.
        if (const std::string problem = ReplaceableProblem(pathOf(level)); !problem.empty()) {
            std::cerr << "vakidogenerator: " << problem << "; no file was changed\n";
            return 1;
        }
    }
    // Without a given seed the clock's tick count serves, and is printed on standard error.
    const uint64_t seed = options.seed ? *options.seed
                                       : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    if (!options.seed) std::cerr << "vakidogenerator: seed " << seed << "\n";
    // A jobs value of 0 or less means one per hardware thread; hardware_concurrency may give 0,
    // hence the floor of 1.
    const int jobs = options.jobs > 0 ? options.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const bool showProgress = !options.quiet && ::isatty(STDERR_FILENO);

    // Ctrl+C stops the work; nothing is written until every level is complete, so an
    // interrupted run leaves the old files as they were.
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    std::vector<FileToWrite> files;
    for (int level : levels) {
        const GivenRange range = options.givens[level];
        ProgressBar bar(LevelInfoOf(level).name, options.count, showProgress);
        const LevelRequest request{level, options.count, range};
        const LevelOutcome outcome = MakeLevel(seed, request, options.symmetry, jobs, interrupted,
                                               [&](int kept, uint64_t) { bar.Update(kept); });
        bar.Finish();
        // An interrupt during any level drops the levels already made, which exist only in memory;
        // 130 is the shell's status for an end by SIGINT, 128 plus 2.
        if (interrupted) {
            std::cerr << "vakidogenerator: interrupted; no file was changed\n";
            return 130;
        }
        if (outcome.refused > 0)
            std::cerr << "vakidogenerator: warning: " << outcome.refused << " " << LevelInfoOf(level).name
                      << " puzzle(s) failed their check and were left out (first: " << outcome.firstRefusal << ")\n";
        // For example, range 22-26 with 7 of 10 found reads only 7 of 10 distinct puzzles; with
        // none it reads no puzzle and omits the --count hint, as fewer cannot help.
        if (outcome.gaveUp) {
            const std::string rangeText = std::to_string(range.min) + "-" + std::to_string(range.max);
            std::cerr << "vakidogenerator: gave up on " << LevelInfoOf(level).name << ": "
                      << (outcome.records.empty() ? "no puzzle"
                                                  : "only " + std::to_string(outcome.records.size()) + " of " +
                                                        std::to_string(options.count) + " distinct puzzles")
                      << " with " << rangeText << " givens in " << outcome.attempts << " attempts; widen "
                      << GivenRangeOption(level) << (outcome.records.empty() ? "" : " or ask for fewer with --count")
                      << "; no file was changed\n";
            return 1;
        }
        files.push_back({pathOf(level), EncodePuzzleFile(level, outcome.records)});
    }

    // Another writer of the folder finishes first; then every file is replaced at once.
    std::vector<std::string> paths;
    for (const FileToWrite& file : files) paths.push_back(file.path);
    // The callback prints the waiting message when another writer holds a folder; an interrupt
    // during the wait shows as a lock problem, hence status 130 then.
    const FolderWriteLock lock(
        FoldersOfFiles(options.outDirectory, paths), [&] { std::cerr << WaitingForWriterMessage(options.outDirectory) << std::flush; },
        &interrupted);
    if (!lock.Problem().empty()) {
        std::cerr << "vakidogenerator: " << lock.Problem() << "; no file was changed\n";
        return interrupted ? 130 : 1;
    }
    // Leftover temporary files are removed only once the lock is held, when no other writer of the
    // folder can be mid-write.
    RemoveStaleTemporaryFiles(options.outDirectory);
    const ReplaceOutcome written = ReplaceFiles(files);
    // problems holds one entry per file in order; a wrote line appears only when the renames
    // happened.
    for (size_t i = 0; i < files.size(); ++i) {
        if (!written.problems[i].empty()) std::cerr << "vakidogenerator: " << written.problems[i] << "\n";
        else if (!written.changedNothing && !options.quiet)
            std::cerr << "wrote " << files[i].path << " (" << options.count << (options.count == 1 ? " puzzle)\n" : " puzzles)\n");
    }
    if (written.Succeeded()) return 0;
    // After a failure past the first rename some files are already new, so no file was changed is
    // said only when changedNothing holds.
    if (written.changedNothing) std::cerr << "vakidogenerator: no file was changed\n";
    return 1;
}
