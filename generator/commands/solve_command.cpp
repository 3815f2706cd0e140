// `vakidogenerator solve`: the exact solver on puzzles read one per line.
#include <istream>
#include <memory>
#include <ostream>

#include "generator/commands/command_line.h"
#include "generator/commands/commands.h"
#include "generator/grid_text.h"
#include "generator/line_batches.h"
#include "generator/messages.h"
#include "generator/puzzle_input.h"
#include "solver/exact_solver.h"

// Each puzzle line goes through the callback below, which prints the puzzle, a tab, then either
// the solution count (when `countLimit` is set) or the first solution, with "-" when there is
// none.
int RunSolve(const std::vector<std::string>& files, std::istream& standardInput, std::ostream& out, std::ostream& err,
             std::optional<int> countLimit, int jobs)
{
    PuzzleReader reader(files, standardInput, longestLine, &err);
    return RunOverPuzzles(reader, out, err, jobs, [&](const PuzzleText& puzzle) {
        LineResult result;
        uint8_t grid[81];
        // A malformed line prints nothing to standard output; its place and problem go to standard
        // error and it counts as a failure.
        if (const std::string problem = puzzle.Parse(grid); !problem.empty()) {
            result.err = puzzle.Place() + ": " + problem + "\n";
            result.failed = true;
            return result;
        }
        std::string& text = result.out;
        text.reserve(168);
        AppendGridText(text, grid);
        text += '\t';
        if (countLimit) {
            // The count stops at the limit, so with the default of 2 it tells one solution from
            // several without finding them all.
            text += std::to_string(CountSolutions(grid, *countLimit));
            text += '\n';
            return result;
        }
        uint8_t solution[81];
        // Asking for one solution stops the search at the first, which is written into `solution`;
        // a count of 0 means none.
        if (CountSolutions(grid, 1, solution) == 0) {
            text += "-\n";
            return result;
        }
        AppendGridText(text, solution);
        text += '\n';
        return result;
    });
}

CommandRun DeclareSolve(CLI::App& tool)
{
    struct Options {
        std::vector<std::string> files;
        int jobs = DefaultJobs();
    };
    auto options = std::make_shared<Options>();
    CLI::App* command = tool.add_subcommand(
        "solve", "Solve puzzles read from the files named, or from standard input, as rate reads them. Prints "
                 "PUZZLE<TAB>SOLUTION, the first solution or - when there is none; with --count, PUZZLE<TAB>COUNT, the "
                 "solutions found up to N. Conflicting givens have no solution.");
    CLI::Option* files = command->add_option("files", options->files, "Files to read (default: standard input; - names it)");
    // --count takes its number when one follows, and otherwise counts up to 2: in
    // `solve --count list.txt` the parser hands it the file's name, which is given back to
    // the files below, in its place among them.
    CLI::Option* count =
        command->add_option("--count", "Count the solutions, up to N (2 unless told)")->expected(0, 1)->default_str("2");
    AddJobsOption(command, options->jobs, "Threads (default: one per processor); the output keeps the input's order");
    // The walk over the parser's order of options rebuilds the file list and the count limit as
    // the command line gave them.
    return [options, command, files, count](CommandStreams& streams) {
        std::optional<int> limit;
        std::vector<std::string> inputs;
        size_t nextFile = 0, nextCount = 0;
        for (const CLI::Option* option : command->parse_order()) {
            // Each time the positional option shows up in the parse order it takes its next
            // result, so the files keep their order.
            if (option == files) inputs.push_back(files->results().at(nextFile++));
            if (option != count) continue;
            limit = 2;
            // When --count had no value its results run short, and an empty value keeps the
            // default of 2.
            const std::string value = nextCount < count->results().size() ? count->results()[nextCount++] : "";
            if (value.empty()) continue;
            const std::optional<long long> number = WholeNumber(value);
            if (!number) {
                inputs.push_back(value);  // the name the parser took for the count: a file, in its place
                continue;
            }
            // A number outside 1 to 1000000 stops the whole command with a usage message before
            // any puzzle is read.
            if (*number < 1 || *number > 1000000)
                return SayUsage(streams.err, "solve", "--count: expected a whole number from 1 to 1000000, not " + value);
            limit = static_cast<int>(*number);
        }
        // A --count that the walk above did not reach still counts up to 2.
        if (count->count() > 0 && !limit) limit = 2;
        return RunSolve(inputs, streams.in, streams.out, streams.err, limit, options->jobs);
    };
}
