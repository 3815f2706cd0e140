// `vakidogenerator rate`: rates puzzles read one per line, plainly, with the codes of the
// steps, with every step explained, or as JSON.
#include <nlohmann/json.hpp>

#include <istream>
#include <memory>
#include <optional>
#include <ostream>

#include "generator/commands/command_line.h"
#include "generator/commands/commands.h"
#include "generator/grid_text.h"
#include "generator/line_batches.h"
#include "generator/messages.h"
#include "generator/puzzle_input.h"
#include "generator/record_check.h"
#include "generator/step_text.h"
#include "grading/grid_geometry.h"
#include "grading/ladder.h"
#include "grading/step_record.h"
#include "grading/technique_codes.h"
#include "planes/plane_grid.h"
#include "scale/se_rating.h"
#include "solver/exact_solver.h"

namespace {

// The puzzle as read, and where: its file ("-" for standard input) and the line it starts
// on, or its record's number in a level file.
nlohmann::ordered_json JsonHead(const PuzzleText& puzzle)
{
    if (puzzle.IsRecord()) return {{"puzzle", puzzle.text}, {"file", puzzle.source}, {"record", puzzle.number}};
    return {{"puzzle", puzzle.text}, {"file", puzzle.source}, {"line", puzzle.line}};
}

// SE's rating as text ("3.4", ">4.4"), null for a puzzle without one solution.
nlohmann::ordered_json JsonSe(const std::optional<scale::SeRating>& se)
{
    return se ? nlohmann::ordered_json(se->Text()) : nlohmann::ordered_json(nullptr);
}

// One puzzle's object: the puzzle as read and where, its rating as `rate` prints it, SE's
// rating, and every step.
nlohmann::ordered_json JsonOf(const PuzzleText& puzzle, const PuzzleRating& rating, const std::optional<scale::SeRating>& se,
                              const std::vector<StepRecord>& steps)
{
    nlohmann::ordered_json object = JsonHead(puzzle);
    object["code"] = rating.hardest;
    object["level"] = rating.hardest == 0 ? 0 : TechniqueLevel(rating.hardest);
    object["name"] = TechniqueName(rating.hardest);
    object["score"] = rating.score;
    object["se"] = JsonSe(se);
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const StepRecord& step : steps) {
        nlohmann::ordered_json placed = nlohmann::ordered_json::array(), removed = nlohmann::ordered_json::array();
        for (const Placement& p : step.placements) placed.push_back(PlacementText(p));
        for (const Removal& r : step.removals) removed.push_back(RemovalText(r));
        list.push_back({{"code", step.technique},
                        {"name", TechniqueName(step.technique)},
                        {"text", PatternText(step)},
                        {"placed", placed},
                        {"removed", removed}});
    }
    object["steps"] = list;
    return object;
}

nlohmann::ordered_json JsonError(const PuzzleText& puzzle, const std::string& error)
{
    nlohmann::ordered_json object = JsonHead(puzzle);
    object["code"] = 0;
    object["level"] = 0;
    object["name"] = "-";
    object["score"] = 0;
    object["se"] = nullptr;
    object["steps"] = nlohmann::ordered_json::array();
    object["error"] = error;
    return object;
}

// Where the steps first show that a grid has no solution, in words.
std::string ContradictionText(const Contradiction& contradiction)
{
    const std::string what = contradiction.cell >= 0
                                 ? CellName(contradiction.cell) + " has no candidate left"
                                 : std::to_string(contradiction.digit) + " has no place left in " + UnitName(contradiction.unit);
    return what + (contradiction.afterStep == 0 ? " as the givens stand" : " after step " + std::to_string(contradiction.afterStep));
}

// One line of JSON. A malformed line may hold bytes that are not UTF-8; they are shown as
// U+FFFD rather than ending the run.
std::string Dump(const nlohmann::ordered_json& object)
{
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Why the ladder gave no rating: the givens conflict, the puzzle has no solution or more
// than one (`solutions`, counted up to 2), or the ladder stops with cells still empty
// (within --max-level, or for good).
std::string WhyUnrated(const PuzzleRating& rating, int solutions)
{
    if (rating.conflict) return std::string(PuzzleFaultText(PuzzleFault::Conflict));
    const std::string stops = LadderStopsText(rating.emptyCells);
    switch (solutions) {
    case 0: return std::string(PuzzleFaultText(PuzzleFault::NoSolution));
    case 1: return stops;
    default: return std::string(PuzzleFaultText(PuzzleFault::SeveralSolutions)) + "; " + stops;
    }
}

}  // namespace

int RunRate(const std::vector<std::string>& files, std::istream& standardInput, std::ostream& out, std::ostream& err,
            int maxLevel, RateFormat format, int jobs)
{
    const bool json = format == RateFormat::Json;
    const bool recordSteps = json || format == RateFormat::Explain;
    PuzzleReader reader(files, standardInput, longestLine, &err);
    return RunOverPuzzles(reader, out, err, jobs, [&](const PuzzleText& puzzle) {
        LineResult result;
        uint8_t grid[81];
        if (const std::string problem = puzzle.Parse(grid); !problem.empty()) {
            if (json) result.out = Dump(JsonError(puzzle, "malformed line: " + problem)) + '\n';
            else result.err = puzzle.Place() + ": " + problem + "\n";
            result.failed = true;
            return result;
        }
        thread_local std::vector<TechniqueCode> codes;
        thread_local std::vector<StepRecord> steps;
        // The steps in words come from the engine, which records them; a plain rating from the
        // planes, which take the same steps faster.
        const PuzzleRating rating =
            recordSteps ? RatePuzzle(grid, maxLevel, nullptr, &steps)
                        : planes::RatePuzzleOnPlanes(grid, maxLevel, format == RateFormat::Steps ? &codes : nullptr);
        const bool unratedGrid = rating.hardest == 0 && !rating.conflict;
        const int solutions = unratedGrid ? CountSolutions(grid, 2) : 1;
        const std::string unrated = rating.hardest == 0 ? WhyUnrated(rating, solutions) : std::string();
        // A grid with no solution: the explanation ends where the steps first show it.
        const Contradiction contradiction =
            unratedGrid && solutions == 0 && recordSteps ? FirstContradiction(grid, maxLevel) : Contradiction{};
        const bool impossible = contradiction.found;
        // SE's rating, for every puzzle with one solution, whatever --max-level lets the ladder
        // do; with the step that set it for --explain, the figure alone for the others.
        std::optional<scale::SeRating> se;
        if (format != RateFormat::Plain && (rating.hardest != 0 || (unratedGrid && solutions == 1)))
            se = format == RateFormat::Explain ? scale::RateSe(grid) : scale::SeRating{scale::SeFigure(grid, rating.hardest), {}};
        if (json) {
            nlohmann::ordered_json object = JsonOf(puzzle, rating, se, steps);
            if (!unrated.empty()) object["error"] = unrated;
            if (impossible) object["contradiction"] = ContradictionText(contradiction);
            result.out = Dump(object) + '\n';
            return result;
        }
        std::string& text = result.out;
        text = GridText(grid);
        // The line keeps its fields; why there is no rating goes to standard error.
        if (!unrated.empty() && format != RateFormat::Explain) result.err = puzzle.Place() + ": not rated: " + unrated + "\n";
        if (rating.hardest == 0) {
            text += "\t0\t0\t-";
        } else {
            text += '\t' + std::to_string(rating.hardest) + '\t' + std::to_string(TechniqueLevel(rating.hardest)) + '\t';
            text += TechniqueName(rating.hardest);
        }
        if (format == RateFormat::Steps) {
            text += '\t';
            for (size_t i = 0; i < codes.size(); ++i) {
                if (i > 0) text += ' ';
                text += std::to_string(codes[i]);
            }
            text += '\t' + std::to_string(rating.score);
            text += '\t' + (se ? se->Text() : std::string("-"));
        }
        text += '\n';
        if (format == RateFormat::Explain) {
            const size_t shown = impossible ? static_cast<size_t>(contradiction.afterStep) : steps.size();
            for (size_t i = 0; i < shown; ++i) text += "  " + std::to_string(i + 1) + ". " + StepText(steps[i]) + '\n';
            if (impossible) text += "  not rated: no solution: " + ContradictionText(contradiction) + '\n';
            else if (!unrated.empty()) text += "  not rated: " + unrated + '\n';
            else text += "  path score " + std::to_string(rating.score) + '\n';
            if (se) text += "  " + SeRatingText(*se) + '\n';
        }
        return result;
    });
}

CommandRun DeclareRate(CLI::App& tool)
{
    struct Options {
        std::vector<std::string> files;
        int maxLevel = 4;
        bool steps = false, explain = false, json = false;
        int jobs = DefaultJobs();
    };
    auto options = std::make_shared<Options>();
    CLI::App* command = tool.add_subcommand(
        "rate", "Rate puzzles read from the files named, in order, or from standard input. " + std::string(puzzleLinesHelp) +
                    " Prints PUZZLE<TAB>CODE<TAB>LEVEL<TAB>NAME, with 0<TAB>0<TAB>- when the givens conflict, there is "
                    "no solution or more than one, or the ladder stops with cells empty, and says which on standard "
                    "error as FILE:LINE: not rated: REASON; solve and import read these lines as they are. " +
                    PathScoreHelp());
    command->add_option("files", options->files, "Files to read (default: standard input; - names it)");
    command->add_option("--max-level", options->maxLevel, "Highest level of technique the ladder may use")
        ->capture_default_str()
        ->check(WholeNumberIn(1, 4));
    CLI::Option* steps = command->add_flag("--steps", options->steps,
                                           "Add a fifth field: the code of every step, in order; a sixth: the path score "
                                           "(0 when not rated); and a seventh: SE's rating (>4.4 when SE's techniques up "
                                           "to XYZ-Wing do not finish the puzzle, - when it has no single solution)");
    CLI::Option* explain = command->add_flag(
        "--explain", options->explain,
        "After each puzzle's line, one indented line per step: its number, technique, pattern in words, then => and its "
        "effects (r4c7=5 places a digit, r1c3<>5 removes a candidate); then the path score; then SE's rating and the "
        "step of SE's own path that set it");
    command
        ->add_flag("--json", options->json,
                   "One JSON object per puzzle per line, with the path score (0 when not rated), SE's rating (\"se\": "
                   "\"3.4\", \">4.4\", or null without a single solution) and every step's pattern and effects")
        ->excludes(steps)
        ->excludes(explain);
    explain->excludes(steps);
    AddJobsOption(command, options->jobs, "Threads (default: one per processor); the output keeps the input's order");
    return [options](CommandStreams& streams) {
        const RateFormat format = options->json      ? RateFormat::Json
                                  : options->explain ? RateFormat::Explain
                                  : options->steps   ? RateFormat::Steps
                                                     : RateFormat::Plain;
        return RunRate(options->files, streams.in, streams.out, streams.err, options->maxLevel, format, options->jobs);
    };
}
