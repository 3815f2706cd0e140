// `vakidogenerator rate`: rates puzzles read one per line, plainly, with the codes of the
// steps, with every step explained, or as JSON.
#include <nlohmann/json.hpp>

#include <istream>
#include <ostream>

#include "generator/commands.h"
#include "generator/line_batches.h"
#include "generator/puzzle_input.h"
#include "generator/step_text.h"
#include "grading/grid_geometry.h"
#include "grading/ladder.h"
#include "grading/step_record.h"
#include "grading/technique_codes.h"

namespace {

// One puzzle's object: the puzzle as read, its rating as `rate` prints it, and every step.
nlohmann::ordered_json JsonOf(const std::string& asRead, const PuzzleRating& rating, const std::vector<StepRecord>& steps)
{
    nlohmann::ordered_json object;
    object["puzzle"] = asRead;
    object["code"] = rating.hardest;
    object["level"] = rating.hardest == 0 ? 0 : TechniqueLevel(rating.hardest);
    object["name"] = TechniqueName(rating.hardest);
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

nlohmann::ordered_json JsonError(const std::string& asRead, const std::string& error)
{
    return {{"puzzle", asRead}, {"code", 0}, {"level", 0}, {"name", "-"}, {"steps", nlohmann::ordered_json::array()}, {"error", error}};
}

// One line of JSON. A malformed line may hold bytes that are not UTF-8; they are shown as
// U+FFFD rather than ending the run.
std::string Dump(const nlohmann::ordered_json& object)
{
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Why the ladder gave no rating: the givens conflict, or it stops with cells still empty
// (where it stopped is in candidateGrid, as the rating left it).
std::string WhyUnrated(const uint8_t grid[81], const PuzzleRating& rating)
{
    if (rating.steps == 0 && !LoadGrid(grid)) return "givens in conflict";
    int empty = 0;
    for (int cell = 0; cell < 81; ++cell) empty += candidateGrid.placed[cell] == 0;
    return "the ladder stops with " + std::to_string(empty) + " cell(s) empty";
}

}  // namespace

int RunRate(const std::vector<std::string>& files, std::istream& standardInput, std::ostream& out, std::ostream& err,
            int maxLevel, RateFormat format, int jobs)
{
    const bool json = format == RateFormat::Json;
    const bool recordSteps = json || format == RateFormat::Explain;
    PuzzleReader reader(files, standardInput);
    return RunOverPuzzles(reader, out, err, jobs, [&](const PuzzleText& puzzle) {
        LineResult result;
        uint8_t grid[81];
        if (const std::string problem = puzzle.Parse(grid); !problem.empty()) {
            if (json) result.out = Dump(JsonError(puzzle.text, "malformed line: " + problem)) + '\n';
            else result.err = puzzle.Place() + ": " + problem + "\n";
            result.failed = true;
            return result;
        }
        thread_local std::vector<TechniqueCode> codes;
        thread_local std::vector<StepRecord> steps;
        const PuzzleRating rating = RatePuzzle(grid, maxLevel, format == RateFormat::Steps ? &codes : nullptr,
                                               recordSteps ? &steps : nullptr);
        const std::string unrated = rating.hardest == 0 ? WhyUnrated(grid, rating) : std::string();
        if (json) {
            nlohmann::ordered_json object = JsonOf(puzzle.text, rating, steps);
            if (!unrated.empty()) object["error"] = unrated;
            result.out = Dump(object) + '\n';
            return result;
        }
        std::string& text = result.out;
        text.assign(81, '0');
        for (int i = 0; i < 81; ++i) text[i] = static_cast<char>('0' + grid[i]);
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
        }
        text += '\n';
        if (format == RateFormat::Explain) {
            for (size_t i = 0; i < steps.size(); ++i) text += "  " + std::to_string(i + 1) + ". " + StepText(steps[i]) + '\n';
            if (!unrated.empty()) text += "  not rated: " + unrated + '\n';
        }
        return result;
    });
}
