#include "generator/maker/order_maker.h"

#include <algorithm>

#include "generator/record_check.h"
#include "puzzles/levels.h"
#include "scale/se_rating.h"

namespace {

// A puzzle rated 1.0 is solved by full houses alone: each of its empty cells is the last
// of a unit of its own, so it has at most 27 of them.
constexpr int fullHouseRating = 10, leastGivensForFullHouses = 54;

std::string SeRangeText(SeRange range)
{
    return range.min == range.max ? scale::SeText(range.min) : scale::SeText(range.min) + "-" + scale::SeText(range.max);
}

bool Within(int tenths, SeRange range) { return tenths >= range.min && tenths <= range.max; }

// The levels the request allows, before the SE range is looked at.
std::vector<int> AllowedLevels(const OrderRequest& request)
{
    std::vector<int> levels;
    for (int level = 1; level <= 4; ++level) {
        if (request.technique != 0 && TechniqueLevel(request.technique) != level) continue;
        if (!request.levels.empty() && std::find(request.levels.begin(), request.levels.end(), level) == request.levels.end())
            continue;
        levels.push_back(level);
    }
    return levels;
}

// Whether a puzzle of the level can rate within the request's SE range with the request's
// givens.
bool LevelReaches(const OrderRequest& request, int level)
{
    if (!request.se) return true;
    for (const int tenths : scale::SeValues()) {
        if (!Within(tenths, *request.se) || !Within(tenths, scale::SeRangeOfLevel(level))) continue;
        if (tenths == fullHouseRating && request.givens[level].max < leastGivensForFullHouses) continue;
        return true;
    }
    return false;
}

// "Easy puzzles rate SE 1.0-2.3, Medium puzzles 1.7-3.4": what the levels can rate.
std::string LevelRatingsText(const std::vector<int>& levels)
{
    std::string text;
    for (const int level : levels)
        text += (text.empty() ? std::string() : ", ") + LevelInfoOf(level).name + (text.empty() ? " puzzles rate SE " : " puzzles ") +
                SeRangeText(scale::SeRangeOfLevel(level));
    return text;
}

}  // namespace

std::vector<int> OrderLevels(const OrderRequest& request)
{
    std::vector<int> levels;
    for (const int level : AllowedLevels(request))
        if (LevelReaches(request, level)) levels.push_back(level);
    return levels;
}

std::string UnreachableOrder(const OrderRequest& request)
{
    const std::vector<int> allowed = AllowedLevels(request);
    if (allowed.empty())
        return "--technique: " + std::string(TechniqueName(request.technique)) + " is the hardest technique of " +
               LevelInfoOf(TechniqueLevel(request.technique)).name + " puzzles only, a level --level leaves out";
    if (!OrderLevels(request).empty()) return {};
    const SeRange asked = *request.se;
    const std::string range = SeRangeText(asked);
    const auto values = scale::SeValues();
    if (std::none_of(values.begin(), values.end(), [&](int tenths) { return Within(tenths, asked); })) {
        if (asked.min > values.back())
            return "--se: no puzzle the ladder finishes rates SE above " + scale::SeText(values.back()) +
                   ", the XYZ-Wing's rating: a puzzle that needs more needs a technique beyond the ladder";
        std::string reached;
        for (size_t i = 0; i < values.size(); ++i)
            reached += (i == 0 ? "" : i + 1 == values.size() ? " and " : ", ") + scale::SeText(values[i]);
        return "--se: no SE rating the ladder's techniques reach lies in " + range + ": they reach " + reached;
    }
    // A level that could rate within the range but for the givens full houses alone need.
    for (const int level : allowed)
        if (Within(fullHouseRating, asked) && Within(fullHouseRating, scale::SeRangeOfLevel(level)))
            return "--se: only a puzzle solved by full houses alone rates SE 1.0, and it keeps at least " +
                   std::to_string(leastGivensForFullHouses) + " givens: " + GivenRangeOption(level) + " allows " +
                   std::to_string(request.givens[level].max) + " at most";
    const std::string who = request.technique != 0
                                ? "no puzzle whose hardest technique is " + std::string(TechniqueName(request.technique))
                                : "no puzzle of the levels asked for";
    return "--se: " + who + " rates SE " + range + ": " + LevelRatingsText(allowed);
}

LevelOutcome MakeToOrder(uint64_t seed, const OrderRequest& request, Symmetry symmetry, int jobs,
                         const ProgressReport& report)
{
    const std::vector<int> levels = OrderLevels(request);
    PuzzleSearch search;
    search.count = request.count;
    // Attempts apart from those of every level file made with the same seed.
    search.seedTag = 5;
    // The attempts dig for each level in turn; any path score does.
    search.aim = [&](uint64_t attempt) {
        const int level = levels[attempt % levels.size()];
        return DigAim{level, request.givens[level], ScoreRange{}};
    };
    search.judge = [&](const Attempt& attempt) {
        const PuzzleRecord& record = attempt.record;
        Judgement judgement;
        if (!attempt.inRange || record.hardestTechnique == 0) return judgement;
        if (request.technique != 0 && record.hardestTechnique != request.technique) return judgement;
        const int level = TechniqueLevel(record.hardestTechnique);
        if (std::find(levels.begin(), levels.end(), level) == levels.end()) return judgement;
        const GivenRange givens = request.givens[level];
        if (record.givenCount < givens.min || record.givenCount > givens.max) return judgement;
        if (request.se && !Within(scale::SeFigure(record.givens, record.hardestTechnique), *request.se)) return judgement;
        judgement.wanted = true;
        judgement.refusal = CheckRecord(record, level);
        return judgement;
    };
    search.workLimit = request.workLimit;
    return SearchPuzzles(seed, search, symmetry, jobs, report);
}
