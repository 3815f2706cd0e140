// `vakidogenerator dump`: a level file's header and every record, one a line, as rate,
// solve, import and print read them back.
#include <CLI/CLI.hpp>

#include <memory>
#include <ostream>

#include "generator/commands/commands.h"
#include "generator/grid_text.h"
#include "generator/messages.h"
#include "generator/puzzle_input.h"
#include "grading/ladder.h"
#include "grading/technique_codes.h"
#include "planes/plane_grid.h"
#include "scale/se_rating.h"
#include "solver/exact_solver.h"

int RunDump(const std::string& path, std::ostream& out, std::ostream& err)
{
    // Read whole and let go before the first line is printed: a slow reader of the output
    // never holds the file.
    const LevelFileContents file = ReadLevelFile(path, [&] { Say(err, WaitingForGame(path)); });
    if (const std::string problem = NotPuzzleFileText(file); !problem.empty()) {
        err << path << ": " << problem << "\n";
        return 1;
    }
    int status = 0;
    if (const std::string problem = LevelFaultText(file); !problem.empty()) {
        err << path << ": " << problem << "\n";
        status = 1;
    }
    // The header as a comment line, so that rate, solve and import read dump's output as it is.
    out << "# magic VKDO version 1 level " << int(file.header.level) << " recordSize 164 recordCount " << file.count << "\n";
    for (size_t i = 0; i < file.records.size(); ++i) {
        const PuzzleRecord& record = file.records[i];
        if (const std::string problem = RecordDigitsText(RecordDigitsFaultOf(record)); !problem.empty()) {
            err << path << ": " << RecordNumber(static_cast<int64_t>(i)) << ": " << problem << " (shown as ?)\n";
            status = 1;
        }
        // The path score, as the ladder rates the givens now ("-" when it cannot finish them),
        // and SE's rating ("-" when the givens have no single solution: a record may hold anything).
        const PuzzleRating rating = planes::RatePuzzleOnPlanes(record.givens);
        const bool rated = rating.hardest != 0;
        const bool unique = rated || CountSolutions(record.givens, 2) == 1;
        out << RecordNumber(static_cast<int64_t>(i)) << ' ' << GridText(record.givens) << ' ' << GridText(record.solution)
            << ' ' << int(record.givenCount) << ' ' << int(record.hardestTechnique) << ' '
            << (rated ? std::to_string(rating.score) : std::string("-")) << ' '
            << (unique ? scale::SeText(scale::SeFigure(record.givens, rating.hardest)) : std::string("-")) << ' '
            << TechniqueName(record.hardestTechnique) << "\n";
    }
    if (const std::string problem = CountFaultText(file); !problem.empty()) {
        err << path << ": " << problem << "\n";
        status = 1;
    }
    return status;
}

CommandRun DeclareDump(CLI::App& tool)
{
    auto file = std::make_shared<std::string>();
    CLI::App* command = tool.add_subcommand(
        "dump", "Print a file's header, then #N, givens, solution, givenCount, hardestTechnique, path score (- when the "
                "ladder cannot finish the givens), SE's rating (- when they have no single solution) and the technique's "
                "name for every record: #N is the puzzle the game's title calls Easy #N (or Medium, Hard, Expert #N)");
    command->add_option("file", *file, "Puzzle file")->required();
    return [file](CommandStreams& streams) { return RunDump(*file, streams.out, streams.err); };
}
