// `vakidogenerator solve`: the exact solver on puzzles read one per line.
#include <istream>
#include <ostream>

#include "generator/commands.h"
#include "generator/line_batches.h"
#include "generator/puzzle_input.h"
#include "solver/exact_solver.h"

int RunSolve(const std::vector<std::string>& files, std::istream& standardInput, std::ostream& out, std::ostream& err,
             std::optional<int> countLimit, int jobs)
{
    PuzzleReader reader(files, standardInput);
    return RunOverPuzzles(reader, out, err, jobs, [&](const PuzzleText& puzzle) {
        LineResult result;
        uint8_t grid[81];
        if (const std::string problem = puzzle.Parse(grid); !problem.empty()) {
            result.err = puzzle.Place() + ": " + problem + "\n";
            result.failed = true;
            return result;
        }
        std::string& text = result.out;
        text = GridText(grid) + '\t';
        if (countLimit) {
            text += std::to_string(CountSolutions(grid, *countLimit)) + '\n';
            return result;
        }
        uint8_t solution[81];
        if (CountSolutions(grid, 1, solution) == 0) {
            text += "-\n";
            return result;
        }
        text += GridText(solution) + '\n';
        return result;
    });
}
