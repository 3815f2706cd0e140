#include "generator/line_batches.h"

#include <algorithm>
#include <atomic>
#include <ostream>
#include <vector>

#include "generator/messages.h"
#include "generator/worker_threads.h"

int RunOverPuzzles(PuzzleReader& reader, std::ostream& out, std::ostream& err, int jobs, const LineWork& work)
{
    if (!reader.Problems().empty()) {
        for (const std::string& problem : reader.Problems()) Say(err, problem);
        return 1;
    }
    constexpr size_t batchSize = 4096;
    // Below this many puzzles a batch runs on the calling thread: starting threads would cost more.
    constexpr size_t puzzlesPerThread = 64;
    int status = 0;
    std::vector<PuzzleText> puzzles;
    std::vector<LineResult> results;
    for (PuzzleText puzzle; reader.Next(puzzle);) {
        // The first puzzle of a batch may wait for input; the others are taken only while
        // they are already read in.
        puzzles.clear();
        puzzles.push_back(std::move(puzzle));
        while (puzzles.size() < batchSize && reader.Ready() && reader.Next(puzzle)) puzzles.push_back(std::move(puzzle));

        results.assign(puzzles.size(), {});
        std::atomic<size_t> next{0};
        auto run = [&] {
            for (size_t i; (i = next.fetch_add(1)) < puzzles.size();) results[i] = work(puzzles[i]);
        };
        const size_t threads = std::clamp<size_t>(puzzles.size() / puzzlesPerThread, 1, static_cast<size_t>(std::max(1, jobs)));
        RunOnThreads(static_cast<int>(threads), run);

        for (const LineResult& result : results) {
            if (!result.err.empty()) {
                out.flush();  // on a terminal both streams show: keep them in order
                err << result.err << std::flush;
            }
            out << result.out;
            status |= result.failed;
        }
        out.flush();
        if (!out) return 1;  // the output is gone: the rest of the input would go nowhere
    }
    if (!reader.ReadError().empty()) {
        Say(err, reader.ReadError());
        return 1;
    }
    return status;
}
