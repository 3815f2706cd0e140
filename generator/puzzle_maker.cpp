#include "generator/puzzle_maker.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <optional>
#include <thread>
#include <unordered_set>

#include "generator/record_check.h"
#include "solver/exact_solver.h"
#include "generator/unavoidable_sets.h"
#include "grading/candidate_state.h"
#include "grading/grid_geometry.h"
#include "grading/random_grid.h"
#include "grading/ladder.h"
#include "grading/technique_codes.h"

// The words of the digging:
//  - dig: take givens away from a full solution grid, in a random order, as long as the
//    puzzle keeps one solution (a given whose removal lets in a second one is "needed").
//  - band: the level a rating falls in (1 to 4); 0 when the ladder cannot finish.
//  - overshoot: a removal that takes the puzzle past the wanted band (rating 0 when the
//    techniques are capped at that band).
//  - trade: after an overshoot, give back another given of the solution instead, so the
//    count stays and the rating may land in the band (TradeBack).
//  - exchange: a puzzle still too easy at the foot of its range gives a given back and takes
//    another away that the new one made unneeded (ExchangeGivens).
//  - score: the path score of a puzzle of the band (RatePuzzle's), the work a solver puts in.
//    A puzzle that scores below its level's range is dug further (DigForScore), one above
//    gets givens back (GiveBackForScore).
// Every change to the givens goes through the Dig, which keeps their count.

// How many given exchanges a too easy Medium puzzle may make on its way to its band
// (measured with `bench`: 20 finds Medium about 8 % faster than 8 did).
constexpr int exchangeMoves = 20;
// How many givens a removal that goes past the wanted band tries trading back elsewhere
// (measured with `bench`: more tries find a little more, at a higher cost per attempt), and
// how many removals a puzzle that enters the range already past its band tries that with.
constexpr int overshootTries = 10;
constexpr int entryTrades = 2;
// How many removals that go past the band a puzzle dug for a higher score tries trading,
// when no removal keeps it in the band.
constexpr int scoreTrades = 2;

int MostGivensReachable(int level)
{
    switch (level) {
    case 1: return 80;
    case 2: return 64;
    default: return 54;
    }
}

GivenRange DefaultGivenRange(int level)
{
    switch (level) {
    case 1: return {36, 42};
    case 2: return {30, 35};
    case 3: return {22, 28};
    default: return {22, 26};
    }
}

ScoreRange DefaultScoreRange(int level)
{
    switch (level) {
    case 1: return {0, 300};
    case 2: return {300, 500};
    case 3: return {500, 850};
    default: return {800, mostPathScore};
    }
}

uint64_t AttemptSeed(uint64_t seed, int level, uint64_t attempt)
{
    // splitmix64 finaliser over the three numbers: nearby attempts get unrelated seeds.
    uint64_t z = seed ^ (static_cast<uint64_t>(level) << 56) ^ (attempt * 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// True when the givens that the cell sees hold every digit but its own: then no solution
// can put another digit there, and taking the given away keeps the puzzle unique without
// asking the solver. Early in a dig, with sixty givens and more, most removals are such.
static bool SeesEveryOtherDigit(const uint8_t* puzzle, int cell, int digit)
{
    unsigned seen = 0;
    for (uint8_t peer : gridGeometry.peers[cell]) seen |= 1u << puzzle[peer];
    return (seen | 1u << digit | 1u) == 0x3FF;
}

// The level band of a rating; 0 when the ladder cannot finish the puzzle.
static int BandOf(TechniqueCode hardest) { return hardest == 0 ? 0 : TechniqueLevel(hardest); }

// Rates the puzzle with the techniques up to the wanted level only. A rating that
// finishes is the full ladder's, since the ladder tries the easier techniques first; 0
// means the puzzle needs a harder one, or more than the ladder has: either way it is not
// one of the wanted level, and the harder techniques' searches are saved.
static PuzzleRating RateUpTo(const uint8_t* puzzle, int wanted) { return RatePuzzle(puzzle, wanted); }

// The same for the grid loaded in candidateGrid already.
static PuzzleRating RateLoadedUpTo(int wanted) { return RateLoadedGrid(wanted); }

// Cells of the puzzle that are empty (given == false) or given (true), in random order; with
// the half-turn symmetry only one cell of each pair.
static int ShuffledCells(const uint8_t* puzzle, bool given, Symmetry symmetry, int cells[81])
{
    int n = 0;
    for (int cell = 0; cell < 81; ++cell)
        if ((puzzle[cell] != 0) == given && (symmetry == Symmetry::None || cell <= 80 - cell)) cells[n++] = cell;
    for (int i = n - 1; i > 0; --i) std::swap(cells[i], cells[UniformRandom(i)]);
    return n;
}

// Sets the cell (and with the half-turn symmetry its twin) to `source`'s digits: the
// solution's to give a given back, zeros to take it away. Returns how many cells changed.
static int SetPair(uint8_t* puzzle, const uint8_t* source, int cell, Symmetry symmetry)
{
    puzzle[cell] = source[cell];
    if (symmetry == Symmetry::None || cell == 40) return 1;
    puzzle[80 - cell] = source[80 - cell];
    return 2;
}

static int PairSize(int cell, Symmetry symmetry) { return symmetry == Symmetry::None || cell == 40 ? 1 : 2; }

// Loads the grid saved in `loaded` less the cell's given (and its twin's).
static void LoadWithout(const CandidateGrid& loaded, int cell, Symmetry symmetry)
{
    ReloadGridWithout(loaded, cell);
    if (PairSize(cell, symmetry) == 2) ReloadGridWithout(candidateGrid, 80 - cell);
}

namespace {

// A puzzle being dug out of its solution: its givens (record.givens, which it alone
// changes), their count, and the givens found to be needed. A given whose removal leaves a
// second solution is needed for good, since taking more givens away only lets in more
// solutions; digging never asks about it again.
class Dig {
public:
    Dig(PuzzleRecord& record, Symmetry symmetry)
        : puzzle_(record.givens), solution_(record.solution), symmetry_(symmetry)
    {
        std::memcpy(puzzle_, solution_, 81);
    }

    int Count() const { return count_; }
    const uint8_t* Givens() const { return puzzle_; }
    const uint8_t* Solution() const { return solution_; }
    bool Needed(int cell) const { return needed_[cell]; }

    // Takes the given at `cell` (with its twin under the half turn) away when the puzzle
    // stays unique; otherwise marks it needed and changes nothing. After the solver's first
    // refusal, the small unavoidable sets answer many of the refusals before it is asked.
    bool TryRemove(int cell)
    {
        if (puzzle_[cell] == 0 || needed_[cell]) return false;
        const int twin = PairSize(cell, symmetry_) == 2 ? 80 - cell : cell;
        const CellSet removed = PairCells(cell);
        if (sets_ && sets_->LeavesUncovered(givenCells_, removed)) {
            needed_[cell] = true;
            return false;
        }
        const int digit = puzzle_[cell];
        puzzle_[cell] = puzzle_[twin] = 0;
        const bool unique = twin == cell
                                ? SeesEveryOtherDigit(puzzle_, cell, digit) || !HasSolutionWithout(puzzle_, cell, digit)
                                : CountSolutions(puzzle_, 2) == 1;
        if (!unique) {
            SetPair(puzzle_, solution_, cell, symmetry_);
            needed_[cell] = true;
            // Finding the sets costs a few solver calls; a shallow dig never needs them.
            if (!sets_) sets_.emplace(solution_);
            return false;
        }
        givenCells_ &= ~removed;
        count_ -= PairSize(cell, symmetry_);
        return true;
    }

    // Gives back the solution's digit at `cell` (and its twin): what TryRemove took, or a
    // trade's or an exchange's new given.
    void Restore(int cell)
    {
        count_ += SetPair(puzzle_, solution_, cell, symmetry_);
        givenCells_ |= PairCells(cell);
    }

    // Takes away the given at `cell` (and its twin) without asking whether the puzzle stays
    // unique: the caller knows, or asks after.
    void Remove(int cell)
    {
        count_ -= SetPair(puzzle_, zeros_, cell, symmetry_);
        givenCells_ &= ~PairCells(cell);
    }

private:
    // The cell, and its twin under the half turn.
    CellSet PairCells(int cell) const
    {
        return CellSet{1} << cell | CellSet{1} << (PairSize(cell, symmetry_) == 2 ? 80 - cell : cell);
    }

    static constexpr uint8_t zeros_[81] = {};
    uint8_t* puzzle_;
    const uint8_t* solution_;
    Symmetry symmetry_;
    std::optional<UnavoidableSets> sets_;
    CellSet givenCells_ = (CellSet{1} << 81) - 1;
    bool needed_[81] = {};
    int count_ = 81;
};

}  // namespace

// A puzzle easier than wanted, with no given left to take away, changes one given for
// another: a given comes back somewhere, and another one that it has made unneeded goes.
// The count stays, the puzzle stays unique, and the rating moves. Up to `moves` changes,
// stopping at the first that reaches the wanted band or passes it.
static TechniqueCode ExchangeGivens(Dig& dig, TechniqueCode hardest, int moves, Symmetry symmetry, int wanted)
{
    const uint8_t* puzzle = dig.Givens();
    for (int move = 0; move < moves; ++move) {
        int empty[81], given[81];
        const int emptyCount = ShuffledCells(puzzle, false, symmetry, empty);
        if (emptyCount == 0) break;
        const int added = empty[0];
        dig.Restore(added);
        const int givenCount = ShuffledCells(puzzle, true, symmetry, given);
        bool exchanged = false;
        for (int i = 0; i < givenCount && !exchanged; ++i) {
            const int cell = given[i];
            if (cell == added || (symmetry == Symmetry::Rotate180 && cell == 80 - added)) continue;
            // Only a given of the same size as the one added keeps the count: under the half
            // turn the centre is a single cell and every other given one of a pair.
            if (PairSize(cell, symmetry) != PairSize(added, symmetry)) continue;
            const int digit = puzzle[cell];
            dig.Remove(cell);
            const bool unique = PairSize(cell, symmetry) == 1 ? !HasSolutionWithout(puzzle, cell, digit)
                                                              : CountSolutions(puzzle, 2) == 1;
            if (unique) exchanged = true;
            else dig.Restore(cell);
        }
        if (!exchanged) {
            dig.Remove(added);
            continue;
        }
        hardest = RatePuzzle(puzzle).hardest;
        if (hardest == 0 || BandOf(hardest) >= wanted) break;
    }
    return hardest;
}

namespace {
// A puzzle's hardest technique and path score.
struct Scored {
    TechniqueCode hardest = 0;
    int score = 0;
};
}  // namespace

// The given at `cell` has just gone and left the puzzle past the wanted band. A few other
// givens of the solution, in random order, are tried back one at a time instead, so the
// count stays as it was. Only cells that the ladder had not solved where it stopped on the
// puzzle (`stopped`: its placed digits there, as the rating gave them) are worth a try: giving back a digit that the techniques found anyway leads them to the
// same place again. A given added to a unique puzzle keeps it unique: no solver is
// needed. `before` is the loaded grid of the puzzle before the removal: each try is rated
// from it, one given taken and one placed, rather than loaded afresh. Returns the rating of
// the first that lands in the band with a path score above `above`, or none (hardest 0)
// with only the removal made.
static Scored TradeBack(Dig& dig, int cell, GivenRange givens, Symmetry symmetry, int wanted, const uint8_t stopped[81],
                        const CandidateGrid& before, int above = -1)
{
    LoadWithout(before, cell, symmetry);
    const CandidateGrid removed = candidateGrid;
    int empty[81];
    const int n = ShuffledCells(dig.Givens(), false, symmetry, empty);
    for (int i = 0, tried = 0; i < n && tried < overshootTries; ++i) {
        const int back = empty[i];
        if (back == cell || dig.Count() + PairSize(back, symmetry) > givens.max) continue;
        if (stopped[back] && stopped[PairSize(back, symmetry) == 2 ? 80 - back : back]) continue;
        ++tried;
        dig.Restore(back);
        ReloadGrid(removed);
        PlaceDigit(back, dig.Solution()[back]);
        if (PairSize(back, symmetry) == 2) PlaceDigit(80 - back, dig.Solution()[80 - back]);
        if (const PuzzleRating rated = RateLoadedUpTo(wanted); BandOf(rated.hardest) == wanted && rated.score > above)
            return {rated.hardest, rated.score};
        dig.Remove(back);
    }
    return {};
}

// Takes the given at `cell` (and its twin) away when the puzzle stays unique, and rates the
// puzzle left from `loaded`, the grid of the puzzle before. False, with nothing changed, when
// the given is needed.
static bool RemoveAndRate(Dig& dig, int cell, Symmetry symmetry, int wanted, const CandidateGrid& loaded,
                          PuzzleRating& rated)
{
    if (!dig.TryRemove(cell)) return false;
    LoadWithout(loaded, cell, symmetry);
    rated = RateLoadedUpTo(wanted);
    return true;
}

// Digs a puzzle of the range further down towards the wanted band, one given at a time,
// rating each step.
//  - Either way, a removal that reaches the wanted band ends the search, and one that goes
//    past it first tries to trade a given back elsewhere (TradeBack).
//  - Without looking around, the first given that can go goes, until the rating reaches
//    the wanted band or passes it.
//  - Looking around, each round looks at every given that can go, and the removal with the
//    hardest rating below the band (the first of equals) is made; the next round starts
//    there. That finds the rare bands several times as often as the first removal would,
//    at a cost that pays for itself there (measured with `bench`). A puzzle that enters
//    the range already past the band tries a few trades only.
// Returns the rating of the puzzle that the search ends with, in the dig's givens.
static TechniqueCode DigTowards(Dig& dig, const int order[81], GivenRange givens, Symmetry symmetry, int wanted,
                                bool lookAround)
{
    const uint8_t* puzzle = dig.Givens();
    const PuzzleRating entered = RateUpTo(puzzle, wanted);
    TechniqueCode hardest = entered.hardest;
    // The next given in dig order that is not known to be needed and whose removal stays in
    // the range; -1 when none.
    auto nextRemovable = [&](int& i) {
        for (; i < 81; ++i) {
            const int cell = order[i];
            if (puzzle[cell] != 0 && !dig.Needed(cell) && dig.Count() - PairSize(cell, symmetry) >= givens.min)
                return order[i++];
        }
        return -1;
    };
    // The same, taken away when the puzzle stays unique.
    auto removeNext = [&](int& i) {
        for (int cell; (cell = nextRemovable(i)) >= 0;)
            if (dig.TryRemove(cell)) return cell;
        return -1;
    };
    if (lookAround && hardest == 0) {
        // Past the band already on entering the range: a few removals trade a given back.
        // Where the ladder stopped on this puzzle stands in for where it would stop after
        // each removal, which saves rating those.
        LoadGrid(puzzle);
        const CandidateGrid entry = candidateGrid;
        int tried = 0;
        for (int i = 0, cell; tried < entryTrades && (cell = removeNext(i)) >= 0; ++tried) {
            if (const TechniqueCode traded = TradeBack(dig, cell, givens, symmetry, wanted, entered.placed, entry).hardest)
                return traded;
            dig.Restore(cell);
        }
        return 0;
    }
    while (BandOf(hardest) >= 1 && BandOf(hardest) < wanted) {
        int step = -1;
        TechniqueCode stepRating = 0;
        // Every puzzle of the round is this one less a given: loaded once, each is derived.
        LoadGrid(puzzle);
        const CandidateGrid round = candidateGrid;
        for (int i = 0, cell; (cell = nextRemovable(i)) >= 0;) {
            PuzzleRating rated;
            if (!RemoveAndRate(dig, cell, symmetry, wanted, round, rated)) continue;
            const TechniqueCode rating = rated.hardest;
            if (BandOf(rating) == wanted) return rating;
            if (BandOf(rating) == 0) {
                if (const TechniqueCode traded = TradeBack(dig, cell, givens, symmetry, wanted, rated.placed, round).hardest)
                    return traded;
            }
            if (!lookAround) {
                dig.Restore(cell);
                step = cell;
                stepRating = rating;
                break;
            }
            if (BandOf(rating) != 0 && (step < 0 || rating > stepRating)) {
                step = cell;
                stepRating = rating;
            }
            dig.Restore(cell);
        }
        if (step < 0) break;
        dig.Remove(step);
        hardest = stepRating;
    }
    return hardest;
}

// Digs a puzzle of the wanted band further while its path score is below the range: each
// round rates every given that can go without leaving the given range or the band, and takes
// away the one that leaves the highest score. When none can, a removal that goes past the
// band trades a given back elsewhere (TradeBack), if that keeps the band and raises the
// score. Returns the rating the puzzle ends with.
static Scored DigForScore(Dig& dig, const int order[81], GivenRange givens, Symmetry symmetry, int wanted, Scored now,
                          ScoreRange scores)
{
    const uint8_t* puzzle = dig.Givens();
    while (now.score < scores.min) {
        int best = -1;
        Scored bestRating{0, -1};
        LoadGrid(puzzle);
        const CandidateGrid round = candidateGrid;
        // The first removals that went past the band, and where the ladder stopped after each.
        int overshoots = 0, overshot[scoreTrades];
        uint8_t stopped[scoreTrades][81];
        for (int i = 0; i < 81; ++i) {
            const int cell = order[i];
            if (puzzle[cell] == 0 || dig.Needed(cell) || dig.Count() - PairSize(cell, symmetry) < givens.min) continue;
            PuzzleRating rated;
            if (!RemoveAndRate(dig, cell, symmetry, wanted, round, rated)) continue;
            dig.Restore(cell);
            if (BandOf(rated.hardest) == wanted && rated.score > bestRating.score) {
                best = cell;
                bestRating = {rated.hardest, rated.score};
            }
            if (BandOf(rated.hardest) == 0 && overshoots < scoreTrades) {
                overshot[overshoots] = cell;
                std::memcpy(stopped[overshoots++], rated.placed, 81);
            }
        }
        if (best < 0) {
            bool traded = false;
            for (int k = 0; k < overshoots && !traded; ++k) {
                dig.Remove(overshot[k]);
                const Scored trade = TradeBack(dig, overshot[k], givens, symmetry, wanted, stopped[k], round, now.score);
                if ((traded = trade.hardest != 0)) now = trade;
                else dig.Restore(overshot[k]);
            }
            if (traded) continue;
            break;
        }
        dig.Remove(best);
        now = bestRating;
    }
    return now;
}

// Gives givens of the solution back to a puzzle of the wanted band while its path score is
// above the range: a given added keeps the puzzle unique, and takes work away from its path.
// Only a given that keeps the puzzle's hardest technique counts, so that the level's mix of
// techniques stays the one the digging found. Each round tries every empty cell within the
// given range, in random order: the first return that brings the score into the range ends
// the search, and otherwise the one with the lowest score still above it comes back.
// Returns the rating the puzzle ends with.
static Scored GiveBackForScore(Dig& dig, GivenRange givens, Symmetry symmetry, int wanted, Scored now,
                               ScoreRange scores)
{
    const uint8_t* puzzle = dig.Givens();
    while (now.score > scores.max) {
        int best = -1;
        Scored bestRating{0, 1 << 30};
        LoadGrid(puzzle);
        const CandidateGrid round = candidateGrid;
        int empty[81];
        const int n = ShuffledCells(puzzle, false, symmetry, empty);
        for (int i = 0; i < n; ++i) {
            const int cell = empty[i];
            if (dig.Count() + PairSize(cell, symmetry) > givens.max) continue;
            ReloadGrid(round);
            PlaceDigit(cell, dig.Solution()[cell]);
            if (PairSize(cell, symmetry) == 2) PlaceDigit(80 - cell, dig.Solution()[80 - cell]);
            const PuzzleRating rated = RateLoadedUpTo(wanted);
            if (rated.hardest != now.hardest || rated.score < scores.min) continue;
            if (rated.score <= scores.max) {
                dig.Restore(cell);
                return {rated.hardest, rated.score};
            }
            if (rated.score < bestRating.score) {
                best = cell;
                bestRating = {rated.hardest, rated.score};
            }
        }
        if (best < 0) break;
        dig.Restore(best);
        now = bestRating;
    }
    return now;
}

Attempt MakePuzzle(uint64_t attemptSeed, GivenRange givens, Symmetry symmetry, int wantedLevel, ScoreRange scores)
{
    Attempt attempt;
    PuzzleRecord& record = attempt.record;
    SeedGradingRandom(attemptSeed);
    FillNewRandomGrid(record.solution);

    int order[81];
    for (int i = 0; i < 81; ++i) order[i] = i;
    for (int i = 80; i > 0; --i) std::swap(order[i], order[UniformRandom(i)]);
    // Blind digging aims at a random count of the range; digging for a level goes down to
    // the top of the range, then on towards the wanted band.
    const int drawn = givens.min + static_cast<int>(UniformRandom(givens.max - givens.min));
    const int target = wantedLevel >= 2 ? givens.max : drawn;

    Dig dig(record, symmetry);
    for (int i = 0; i < 81 && dig.Count() > target; ++i) dig.TryRemove(order[i]);
    if (dig.Count() > givens.max || dig.Count() < givens.min) return attempt;
    attempt.unique = true;
    TechniqueCode hardest = 0;
    if (wantedLevel >= 2) {
        hardest = DigTowards(dig, order, givens, symmetry, wantedLevel, wantedLevel >= 3);
    } else {
        const PuzzleRating rating = RatePuzzle(record.givens);
        hardest = rating.hardest;
        attempt.score = rating.score;
    }
    // A Medium puzzle still too easy at the end exchanges givens; for the hard levels that
    // costs more time than it finds puzzles (measured with `bench`).
    if (wantedLevel == 2 && hardest != 0 && BandOf(hardest) < wantedLevel)
        hardest = ExchangeGivens(dig, hardest, exchangeMoves, symmetry, wantedLevel);
    // A puzzle of the band is then dug further, or given givens back, towards its score range.
    if (wantedLevel >= 1 && BandOf(hardest) == wantedLevel) {
        Scored now{hardest, wantedLevel == 1 ? attempt.score : RatePuzzle(record.givens, wantedLevel).score};
        if (now.score < scores.min) now = DigForScore(dig, order, givens, symmetry, wantedLevel, now, scores);
        else if (now.score > scores.max) now = GiveBackForScore(dig, givens, symmetry, wantedLevel, now, scores);
        hardest = now.hardest;
        attempt.score = now.score;
    }
    record.hardestTechnique = static_cast<uint8_t>(hardest);
    record.givenCount = static_cast<uint8_t>(dig.Count());
    return attempt;
}

namespace {

// How many of a level's puzzles have each technique of its band as their hardest, and how
// many each should have: leastTechniquePercent of the count, rounded down.
class TechniqueShares {
public:
    TechniqueShares(int level, int count) : least_(count * leastTechniquePercent / 100)
    {
        for (TechniqueCode code = 1; code <= 11; ++code)
            if (TechniqueLevel(code) == level) have_[code] = 0;
    }
    bool Full(TechniqueCode code) const { return !have_.contains(code) || have_.at(code) >= least_; }
    void Add(TechniqueCode code) { ++have_[code]; }
    // The puzzles still missing from the techniques short of their share.
    int Missing() const
    {
        int missing = 0;
        for (const auto& [code, have] : have_) missing += std::max(0, least_ - have);
        return missing;
    }

private:
    int least_;
    std::map<TechniqueCode, int> have_;
};

}  // namespace

LevelOutcome MakeLevel(uint64_t seed, const LevelRequest& request, Symmetry symmetry, int jobs,
                       const std::atomic<bool>& stop, const ProgressReport& report)
{
    // Attempts run in numbered batches; the kept puzzles are the first `count` distinct
    // ones in attempt order, whichever thread made them, so the batch sizes change how much
    // work is done, never the result. After the first batch each one is sized to what the
    // level's yield so far says is still needed, with a margin: a batch much larger than
    // that would be mostly thrown away.
    constexpr uint64_t firstBatch = 256, largestBatch = 4096, batchStep = 64;
    LevelOutcome outcome;
    std::vector<PuzzleRecord>& kept = outcome.records;
    std::unordered_set<std::string> seen;
    std::vector<Attempt> batch;
    std::vector<std::string> refusals;
    jobs = std::max(1, jobs);
    uint64_t made = 0, useful = 0;  // attempts so far, and those that gave a puzzle of the level
    uint64_t lastKept = 0;          // the attempts made when the newest puzzle was kept
    uint64_t lastFound = 0;         // the same for the newest puzzle kept or held back
    // Puzzles of the level passed over while the last places wait for the techniques short
    // of their share, in attempt order.
    std::vector<PuzzleRecord> spares;
    TechniqueShares shares(request.level, request.count);
    // The time by which the next puzzle must be kept, or the request is given up.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(hopelessSeconds);
    std::atomic<bool> timedOut{false};
    auto ofTheLevel = [&](const Attempt& attempt) {
        const PuzzleRecord& record = attempt.record;
        return attempt.unique && record.hardestTechnique != 0 && TechniqueLevel(record.hardestTechnique) == request.level &&
               attempt.score >= request.scores.min &&
               (attempt.score <= request.scores.max || request.scores.max >= mostPathScore);
    };

    for (uint64_t size = firstBatch; static_cast<int>(kept.size()) < request.count && !stop; made += size) {
        if (made > 0) {
            const uint64_t missing = static_cast<uint64_t>(request.count) - kept.size();
            const uint64_t expected = missing * made / std::max<uint64_t>(useful, 1) * 9 / 8;
            size = std::clamp((expected + batchStep - 1) / batchStep * batchStep, batchStep, largestBatch);
        }
        batch.resize(size);
        refusals.assign(size, {});
        std::atomic<uint64_t> next{0};
        auto work = [&] {
            for (uint64_t i; (i = next.fetch_add(1)) < size && !stop && !timedOut;) {
                if (std::chrono::steady_clock::now() > deadline) timedOut = true;
                batch[i] = MakePuzzle(AttemptSeed(seed, request.level, made + i), request.givens, symmetry,
                                      request.targeted ? request.level : 0, request.scores);
                // Every puzzle that may be kept is checked as `check` checks a file's records,
                // so that no file is ever written with a record that check would refuse.
                if (ofTheLevel(batch[i])) refusals[i] = CheckRecord(batch[i].record, request.level);
            }
        };
        std::vector<std::thread> threads;
        for (int t = 1; t < jobs; ++t) threads.emplace_back(work);
        work();
        for (std::thread& thread : threads) thread.join();
        if (stop) break;
        if (timedOut) {
            // The batch was cut short, so its outcome would depend on the machine's pace:
            // it is not looked at, and the request is given up.
            outcome.attempts = made + next.load();
            outcome.gaveUp = true;
            break;
        }

        const size_t foundBefore = kept.size() + spares.size();
        for (uint64_t i = 0; i < size && static_cast<int>(kept.size()) < request.count; ++i) {
            const PuzzleRecord& record = batch[i].record;
            if (!ofTheLevel(batch[i])) continue;
            if (refusals[i].empty() && (record.givenCount < request.givens.min || record.givenCount > request.givens.max))
                refusals[i] = std::to_string(record.givenCount) + " givens, outside the range";
            if (!refusals[i].empty()) {
                if (outcome.refused++ == 0) outcome.firstRefusal = refusals[i];
                continue;
            }
            ++useful;
            if (!seen.emplace(reinterpret_cast<const char*>(record.givens), 81).second) continue;
            lastFound = made + i + 1;
            // The last places are held for the techniques still short of their share.
            if (shares.Full(record.hardestTechnique) && request.count - static_cast<int>(kept.size()) <= shares.Missing()) {
                spares.push_back(record);
                continue;
            }
            shares.Add(record.hardestTechnique);
            kept.push_back(record);
            lastKept = lastFound;
        }
        outcome.attempts = made + size;
        const size_t found = kept.size() + spares.size();
        if (found > foundBefore) deadline = std::chrono::steady_clock::now() + std::chrono::seconds(hopelessSeconds);
        if (report) report(static_cast<int>(kept.size()), outcome.attempts);
        if (static_cast<int>(kept.size()) == request.count) break;
        // Attempts that have stopped finding the missing puzzles end the search rather than
        // run for ever: a technique still short of its share after many times the attempts
        // that each puzzle has taken so far gives its places to the puzzles held back, in
        // attempt order; no new puzzle at all in hopelessAttempts, or in hopelessFactor times
        // those attempts, gives up.
        const uint64_t perPuzzle = found == 0 ? 0 : lastFound / found;
        const bool hopeless = outcome.attempts - lastFound >= std::max(hopelessAttempts, hopelessFactor * perPuzzle);
        const size_t places = request.count - kept.size();
        if (spares.size() >= places && (hopeless || outcome.attempts - lastKept >= shareFactor * perPuzzle)) {
            kept.insert(kept.end(), spares.begin(), spares.begin() + static_cast<std::ptrdiff_t>(places));
            break;
        }
        if (hopeless) {
            outcome.gaveUp = true;
            break;
        }
    }
    outcome.attemptsUsed = lastKept;
    return outcome;
}
