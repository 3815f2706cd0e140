// `vakidogenerator bench`: how fast puzzles are made, raw and per level, on one thread and
// on several, which hardest techniques the kept puzzles of each level need, and how their
// path scores compare from level to level.
#include <chrono>
#include <iomanip>
#include <memory>
#include <ostream>

#include "generator/commands/command_line.h"
#include "generator/commands/commands.h"
#include "generator/level_stats.h"
#include "generator/maker/level_maker.h"
#include "generator/worker_threads.h"
#include "grading/technique_codes.h"
#include "puzzles/levels.h"
#include "solver/exact_solver.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// "naked triple 47 %, X-Wing 35 %, ..." over the hardest techniques of the puzzles.
std::string Mix(const std::vector<PuzzleRecord>& puzzles)
{
    std::string text;
    for (const auto& [code, count] : HardestMix(puzzles)) {
        if (!text.empty()) text += ", ";
        text += std::string(TechniqueName(code)) + " " + std::to_string((100 * count + puzzles.size() / 2) / puzzles.size()) + " %";
    }
    return text;
}

}  // namespace

int RunBench(int count, int jobs, std::ostream& out)
{
    out << std::fixed << std::setprecision(0);
    out << "exact solver path: " << SolverPathName() << "\n";

    // Raw: fill, dig to a minimal-sized puzzle, rate; one thread.
    const auto rawStart = Clock::now();
    int inRange = 0;
    const int rawCount = count * 10;
    for (int i = 0; i < rawCount; ++i) inRange += MakePuzzle(AttemptSeed(1, 0, i), DefaultGivenRange(4), Symmetry::None).inRange;
    out << "raw (fill, dig, rate), 1 thread: " << rawCount / SecondsSince(rawStart) << " puzzles/s (" << inRange << " of "
        << rawCount << " within the given range)\n";

    std::vector<int> scores[5];
    for (int level = 1; level <= 4; ++level) {
        std::vector<PuzzleRecord> kept;
        for (int threads : {1, jobs}) {
            const auto start = Clock::now();
            const LevelOutcome outcome =
                MakeLevel(7, LevelRequest{level, count, DefaultGivenRange(level), DefaultScoreRange(level)},
                          Symmetry::None, threads, nullptr);
            kept = outcome.records;
            const double seconds = SecondsSince(start);
            // The attempts the puzzles took, and those made: attempts run in batches side by
            // side, so a few past the last puzzle kept are made too.
            out << "level " << level << ", " << threads << " thread(s): " << kept.size() / seconds << " puzzles/s, "
                << kept.size() << " puzzles from " << outcome.attemptsUsed << " attempts (" << outcome.attempts
                << " made), " << std::setprecision(2) << seconds << std::setprecision(0) << " s\n";
            if (jobs == 1) break;
        }
        out << "level " << level << " mix: " << Mix(kept) << "\n";
        scores[level] = PathScores(kept);
        const Quartiles quartiles = QuartilesOf(scores[level]);
        out << "level " << level << " path score quartiles: " << quartiles.lower << " / " << quartiles.median << " / "
            << quartiles.upper << ", mean givens " << std::setprecision(1) << MeanGivens(kept) << std::setprecision(0)
            << "\n";
        if (level >= 3) {
            // The same level by blind digging alone, to compare the mix with.
            LevelRequest blind{level, std::max(1, count / 4), DefaultGivenRange(level), ScoreRange{}};
            blind.targeted = false;
            out << "level " << level << " mix by blind digging (" << blind.count
                << " puzzles): " << Mix(MakeLevel(7, blind, Symmetry::None, jobs, nullptr).records) << "\n";
        }
    }
    // The chance that a puzzle of a level scores above one of the level below, ties counting half.
    out << "chance higher:" << std::setprecision(2);
    for (int level = 2; level <= 4; ++level)
        out << (level > 2 ? "," : "") << " " << LevelInfoOf(level).name << " over " << LevelInfoOf(level - 1).name << " "
            << ChanceHigher(scores[level], scores[level - 1]);
    out << "\n";
    return 0;
}

CommandRun DeclareBench(CLI::App& tool)
{
    struct Options {
        int count = 100;
        int jobs = DefaultJobs();
    };
    auto options = std::make_shared<Options>();
    CLI::App* command = tool.add_subcommand(
        "bench", "Measure how many puzzles per second are made, raw and per level, with each level's mix of techniques, "
                 "path score quartiles and mean givens, and the chance that a puzzle of a level scores above one of the "
                 "level below");
    command->add_option("-n,--count", options->count, "Puzzles per level")->capture_default_str()->check(WholeNumberIn(1, 100000));
    AddJobsOption(command, options->jobs, "Threads for the second run of each level")->capture_default_str();
    return [options](CommandStreams& streams) { return RunBench(options->count, options->jobs, streams.out); };
}
