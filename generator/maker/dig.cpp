#include "generator/maker/dig.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "generator/maker/unavoidable_sets.h"
#include "grading/grid_geometry.h"
#include "grading/ladder.h"
#include "grading/random_grid.h"
#include "grading/technique_codes.h"
#include "planes/plane_grid.h"
#include "solver/exact_solver.h"

// The words of the digging:
//  - dig: take givens away from a full solution grid, in a random order, as long as the
//    puzzle keeps one solution (a given whose removal lets in a second one is "needed").
//  - band: the level a rating falls in (1 to 4); 0 when the ladder cannot finish.
//  - overshoot: a removal that takes the puzzle past the wanted band (rating 0 when the
//    techniques are capped at that band).
//  - trade: after an overshoot, give back another given of the solution instead, so the
//    count stays and the rating may land in the band (TradeBack).
//  - exchange: a puzzle still too easy at the foot of its range gives a given back and takes
//    another away that the new one made unneeded (Exchange).
//  - score: the path score of a puzzle of the band (RatePuzzle's), the work a solver puts in.
//    A puzzle that scores below its level's range is dug further (DigForScore), one above
//    gets givens back (GiveBackForScore).
// Every change to the givens goes through the Dig, which keeps their count.

namespace {

// How many given exchanges a too easy Medium puzzle may make on its way to its band.
constexpr int exchangeMoves = 20;
// How many givens a removal that goes past the wanted band tries trading back elsewhere,
// and how many removals a puzzle that enters the range already past its band tries that
// with. More tries find a little more, at a higher cost per attempt.
constexpr int overshootTries = 10;
constexpr int entryTrades = 2;
// How many removals that go past the band a puzzle dug for a higher score tries trading,
// when no removal keeps it in the band.
constexpr int scoreTrades = 2;

// True when the givens that the cell sees hold every digit but its own: then no solution
// can put another digit there, and taking the given away keeps the puzzle unique without
// asking the solver. Early in a dig, with sixty givens and more, most removals are such.
bool SeesEveryOtherDigit(const uint8_t* puzzle, int cell, int digit)
{
    unsigned seen = 0;
    for (uint8_t peer : gridGeometry.peers[cell]) seen |= 1u << puzzle[peer];
    return (seen | 1u << digit | 1u) == 0x3FF;
}

// The level band of a rating; 0 when the ladder cannot finish the puzzle.
int BandOf(TechniqueCode hardest) { return hardest == 0 ? 0 : TechniqueLevel(hardest); }

// A puzzle's hardest technique and path score.
struct Scored {
    TechniqueCode hardest = 0;
    int score = 0;
};

// A puzzle being dug out of its solution, with all that steers the digging: the givens
// (record.givens, which it alone changes) and their count, the symmetry they keep, the
// order in which givens are tried, the given range, the wanted band and score range, and
// the givens found to be needed. A given whose removal leaves a second solution is needed
// for good, since taking more givens away only lets in more solutions; digging never asks
// about it again.
//
// The ratings of a dig stop at the wanted band: a rating that finishes is the full
// ladder's, since the ladder tries the easier techniques first, and a 0 means the puzzle
// needs a harder technique or more than the ladder has. Either way it is not one of the
// wanted band, and the harder techniques' searches are saved.
class Dig {
public:
    Dig(PuzzleRecord& record, Symmetry symmetry, const int order[81], GivenRange givens, int wanted, ScoreRange scores)
        : puzzle_(record.givens), solution_(record.solution), symmetry_(symmetry), order_(order), givens_(givens),
          wanted_(wanted), scores_(scores)
    {
        std::memcpy(puzzle_, solution_, 81);
    }

    int Count() const { return count_; }
    int Work() const { return work_; }
    PuzzleRating Rate(int maxLevel)
    {
        ++work_;
        return planes::RatePuzzleOnPlanes(puzzle_, maxLevel);
    }

    // Takes givens away in dig order, while the count is above `target`.
    void DigDownTo(int target)
    {
        for (int i = 0; i < 81 && count_ > target; ++i) TryRemove(order_[i]);
    }

    TechniqueCode Towards(bool lookAround);
    TechniqueCode Exchange(TechniqueCode hardest);
    Scored ForScore(Scored now);
    Scored GiveBackForScore(Scored now);

private:
    // The cell that keeps the cell's company: 80 - cell under the half turn, else itself.
    int Twin(int cell) const { return symmetry_ == Symmetry::None ? cell : 80 - cell; }
    int PairSize(int cell) const { return Twin(cell) == cell ? 1 : 2; }
    CellSet PairCells(int cell) const { return CellSet{1} << cell | CellSet{1} << Twin(cell); }
    // Whether taking the cell's pair away keeps the count within the range, or giving it
    // back does.
    bool CanTake(int cell) const { return count_ - PairSize(cell) >= givens_.min; }
    bool CanGive(int cell) const { return count_ + PairSize(cell) <= givens_.max; }

    bool MayTake(int cell);
    bool TryRemove(int cell);
    void Taken(int cell);
    void Restore(int cell);
    void Remove(int cell);
    int ShuffledCells(bool given, int cells[81]) const;
    // The puzzle as loaded in `loaded`, less the cell's given and its twin's.
    planes::PlaneGrid Without(const planes::PlaneGrid& loaded, int cell) const;
    // Places the solution's digits of the cell and its twin in a loaded grid.
    void PlacePair(planes::PlaneGrid& grid, int cell) const;
    // The puzzle as it stands, loaded.
    planes::PlaneGrid Loaded() const;
    // The ratings and the solver's answers a dig asks for, each counted as a unit of its
    // work: what an attempt costs, the same on every machine.
    PuzzleRating RateLoaded(planes::PlaneGrid& grid)
    {
        ++work_;
        return grid.Rate(wanted_);
    }
    bool OnlySolutionWithout(int cell, int digit)
    {
        ++work_;
        return !HasSolutionWithout(puzzle_, cell, digit);
    }
    bool OneSolution()
    {
        ++work_;
        return CountSolutions(puzzle_, 2) == 1;
    }
    bool RemoveAndRate(int cell, const planes::PlaneGrid& loaded, PuzzleRating& rated);
    Scored TradeBack(int cell, const uint8_t stopped[81], const planes::PlaneGrid& before, int above = -1);

    uint8_t* puzzle_;
    const uint8_t* solution_;
    Symmetry symmetry_;
    const int* order_;
    GivenRange givens_;
    int wanted_;
    ScoreRange scores_;
    std::optional<UnavoidableSets> sets_;
    CellSet givenCells_ = (CellSet{1} << 81) - 1;
    bool needed_[81] = {};
    int count_ = 81;
    int work_ = 0;
};

// Whether the given at `cell` may be tried: there, not known to be needed, and not the last
// given of a small unavoidable set (which makes it needed).
bool Dig::MayTake(int cell)
{
    if (puzzle_[cell] == 0 || needed_[cell]) return false;
    if (sets_ && sets_->LeavesUncovered(givenCells_, PairCells(cell))) {
        needed_[cell] = true;
        return false;
    }
    return true;
}

// Takes the given at `cell` (with its twin) away when the puzzle stays unique; otherwise
// marks it needed and changes nothing. After the solver's first refusal, the small
// unavoidable sets answer many of the refusals before it is asked.
bool Dig::TryRemove(int cell)
{
    if (!MayTake(cell)) return false;
    const int twin = Twin(cell);
    const int digit = puzzle_[cell];
    puzzle_[cell] = puzzle_[twin] = 0;
    const bool unique = twin == cell ? SeesEveryOtherDigit(puzzle_, cell, digit) || OnlySolutionWithout(cell, digit)
                                     : OneSolution();
    if (!unique) {
        puzzle_[cell] = solution_[cell];
        puzzle_[twin] = solution_[twin];
        needed_[cell] = true;
        // Finding the sets costs a few solver calls; a shallow dig never needs them.
        if (!sets_) sets_.emplace(solution_);
        return false;
    }
    Taken(cell);
    return true;
}

// The given at `cell` (and its twin) has gone: the count and the given cells follow.
void Dig::Taken(int cell)
{
    puzzle_[cell] = puzzle_[Twin(cell)] = 0;
    givenCells_ &= ~PairCells(cell);
    count_ -= PairSize(cell);
}

// Gives back the solution's digit at `cell` (and its twin): what TryRemove took, or a
// trade's or an exchange's new given.
void Dig::Restore(int cell)
{
    puzzle_[cell] = solution_[cell];
    puzzle_[Twin(cell)] = solution_[Twin(cell)];
    count_ += PairSize(cell);
    givenCells_ |= PairCells(cell);
}

// Takes away the given at `cell` (and its twin) without asking whether the puzzle stays
// unique: the caller knows, or asks after.
void Dig::Remove(int cell)
{
    puzzle_[cell] = puzzle_[Twin(cell)] = 0;
    count_ -= PairSize(cell);
    givenCells_ &= ~PairCells(cell);
}

// Cells of the puzzle that are empty (given == false) or given (true), in random order;
// under the half turn only the first cell of each pair.
int Dig::ShuffledCells(bool given, int cells[81]) const
{
    int n = 0;
    for (int cell = 0; cell < 81; ++cell)
        if ((puzzle_[cell] != 0) == given && cell <= Twin(cell)) cells[n++] = cell;
    for (int i = n - 1; i > 0; --i) std::swap(cells[i], cells[UniformRandom(i)]);
    return n;
}

planes::PlaneGrid Dig::Without(const planes::PlaneGrid& loaded, int cell) const
{
    planes::PlaneGrid grid = loaded;
    grid.Without(cell);
    if (Twin(cell) != cell) grid.Without(Twin(cell));
    return grid;
}

void Dig::PlacePair(planes::PlaneGrid& grid, int cell) const
{
    grid.Place(cell, solution_[cell]);
    if (Twin(cell) != cell) grid.Place(Twin(cell), solution_[Twin(cell)]);
}

planes::PlaneGrid Dig::Loaded() const
{
    planes::PlaneGrid grid;
    grid.Load(puzzle_);
    return grid;
}

// A puzzle easier than wanted, with no given left to take away, changes one given for
// another: a given comes back somewhere, and another one that it has made unneeded goes.
// The count stays, the puzzle stays unique, and the rating moves. Up to exchangeMoves
// changes, stopping at the first that reaches the wanted band or passes it.
TechniqueCode Dig::Exchange(TechniqueCode hardest)
{
    for (int move = 0; move < exchangeMoves; ++move) {
        int empty[81], given[81];
        const int emptyCount = ShuffledCells(false, empty);
        if (emptyCount == 0) break;
        const int added = empty[0];
        Restore(added);
        const int givenCount = ShuffledCells(true, given);
        bool exchanged = false;
        for (int i = 0; i < givenCount && !exchanged; ++i) {
            const int cell = given[i];
            if (cell == added || cell == Twin(added)) continue;
            // Only a given of the same size as the one added keeps the count: under the half
            // turn the centre is a single cell and every other given one of a pair.
            if (PairSize(cell) != PairSize(added)) continue;
            const int digit = puzzle_[cell];
            Remove(cell);
            const bool unique = PairSize(cell) == 1 ? OnlySolutionWithout(cell, digit) : OneSolution();
            if (unique) exchanged = true;
            else Restore(cell);
        }
        if (!exchanged) {
            Remove(added);
            continue;
        }
        hardest = Rate(4).hardest;
        if (hardest == 0 || BandOf(hardest) >= wanted_) break;
    }
    return hardest;
}

// The given at `cell` has just gone and left the puzzle past the wanted band. A few other
// givens of the solution, in random order, are tried back one at a time instead, so the
// count stays as it was. Only cells that the ladder had not solved where it stopped on the
// puzzle (`stopped`: its placed digits there, as the rating gave them) are worth a try:
// giving back a digit that the techniques found anyway leads them to the same place again.
// A given added to a unique puzzle keeps it unique: no solver is needed. `before` is the
// loaded grid of the puzzle before the removal: each try is rated from it, one given taken
// and one placed, rather than loaded afresh. Returns the rating of the first that lands in
// the band with a path score above `above`, or none (hardest 0) with only the removal made.
Scored Dig::TradeBack(int cell, const uint8_t stopped[81], const planes::PlaneGrid& before, int above)
{
    const planes::PlaneGrid removed = Without(before, cell);
    int empty[81];
    const int n = ShuffledCells(false, empty);
    for (int i = 0, tried = 0; i < n && tried < overshootTries; ++i) {
        const int back = empty[i];
        if (back == cell || !CanGive(back)) continue;
        if (stopped[back] && stopped[Twin(back)]) continue;
        ++tried;
        Restore(back);
        planes::PlaneGrid grid = removed;
        PlacePair(grid, back);
        if (const PuzzleRating rated = RateLoaded(grid); BandOf(rated.hardest) == wanted_ && rated.score > above)
            return {rated.hardest, rated.score};
        Remove(back);
    }
    return {};
}

// Takes the given at `cell` (and its twin) away when the puzzle stays unique, and rates the
// puzzle left from `loaded`, the grid of the puzzle before. False, with nothing changed, when
// the given is needed.
bool Dig::RemoveAndRate(int cell, const planes::PlaneGrid& loaded, PuzzleRating& rated)
{
    if (!TryRemove(cell)) return false;
    planes::PlaneGrid grid = Without(loaded, cell);
    rated = RateLoaded(grid);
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
//    at a cost that pays for itself there. A puzzle that enters the range already past the
//    band tries a few trades only.
// Returns the rating of the puzzle that the search ends with, in the dig's givens.
TechniqueCode Dig::Towards(bool lookAround)
{
    const PuzzleRating entered = Rate(wanted_);
    TechniqueCode hardest = entered.hardest;
    // The next given in dig order that is not known to be needed and whose removal stays in
    // the range; -1 when none.
    auto nextRemovable = [&](int& i) {
        for (; i < 81; ++i) {
            const int cell = order_[i];
            if (puzzle_[cell] != 0 && !needed_[cell] && CanTake(cell)) return order_[i++];
        }
        return -1;
    };
    if (lookAround && hardest == 0) {
        // Past the band already on entering the range: a few removals trade a given back.
        // Where the ladder stopped on this puzzle stands in for where it would stop after
        // each removal, which saves rating those.
        const planes::PlaneGrid entry = Loaded();
        int tried = 0;
        for (int i = 0, cell; tried < entryTrades && (cell = nextRemovable(i)) >= 0;) {
            if (!TryRemove(cell)) continue;
            if (const TechniqueCode traded = TradeBack(cell, entered.placed, entry).hardest) return traded;
            Restore(cell);
            ++tried;
        }
        return 0;
    }
    while (BandOf(hardest) >= 1 && BandOf(hardest) < wanted_) {
        int step = -1;
        TechniqueCode stepRating = 0;
        // Every puzzle of the round is this one less a given: loaded once, each is derived.
        const planes::PlaneGrid round = Loaded();
        for (int i = 0, cell; (cell = nextRemovable(i)) >= 0;) {
            PuzzleRating rated;
            if (!RemoveAndRate(cell, round, rated)) continue;
            const TechniqueCode rating = rated.hardest;
            if (BandOf(rating) == wanted_) return rating;
            if (BandOf(rating) == 0) {
                if (const TechniqueCode traded = TradeBack(cell, rated.placed, round).hardest) return traded;
            }
            if (!lookAround) {
                Restore(cell);
                step = cell;
                stepRating = rating;
                break;
            }
            if (BandOf(rating) != 0 && (step < 0 || rating > stepRating)) {
                step = cell;
                stepRating = rating;
            }
            Restore(cell);
        }
        if (step < 0) break;
        Remove(step);
        hardest = stepRating;
    }
    return hardest;
}

// Digs a puzzle of the wanted band further while its path score is below the range: each
// round rates every given that can go without leaving the given range or the band, and takes
// away the one that leaves the highest score. When none can, a removal that goes past the
// band trades a given back elsewhere (TradeBack), if that keeps the band and raises the
// score. Returns the rating the puzzle ends with.
Scored Dig::ForScore(Scored now)
{
    while (now.score < scores_.min) {
        int best = -1;
        Scored bestRating{0, -1};
        const planes::PlaneGrid round = Loaded();
        // The first removals that went past the band, and where the ladder stopped after each.
        int overshoots = 0, overshot[scoreTrades];
        uint8_t stopped[scoreTrades][81];
        for (int i = 0; i < 81; ++i) {
            const int cell = order_[i];
            if (puzzle_[cell] == 0 || needed_[cell] || !CanTake(cell)) continue;
            PuzzleRating rated;
            if (!RemoveAndRate(cell, round, rated)) continue;
            Restore(cell);
            if (BandOf(rated.hardest) == wanted_ && rated.score > bestRating.score) {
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
                Remove(overshot[k]);
                const Scored trade = TradeBack(overshot[k], stopped[k], round, now.score);
                if ((traded = trade.hardest != 0)) now = trade;
                else Restore(overshot[k]);
            }
            if (traded) continue;
            break;
        }
        Remove(best);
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
Scored Dig::GiveBackForScore(Scored now)
{
    while (now.score > scores_.max) {
        int best = -1;
        Scored bestRating{0, 1 << 30};
        const planes::PlaneGrid round = Loaded();
        int empty[81];
        const int n = ShuffledCells(false, empty);
        for (int i = 0; i < n; ++i) {
            const int cell = empty[i];
            if (!CanGive(cell)) continue;
            planes::PlaneGrid grid = round;
            PlacePair(grid, cell);
            const PuzzleRating rated = RateLoaded(grid);
            if (rated.hardest != now.hardest || rated.score < scores_.min) continue;
            if (rated.score <= scores_.max) {
                Restore(cell);
                return {rated.hardest, rated.score};
            }
            if (rated.score < bestRating.score) {
                best = cell;
                bestRating = {rated.hardest, rated.score};
            }
        }
        if (best < 0) break;
        Restore(best);
        now = bestRating;
    }
    return now;
}

}  // namespace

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

    Dig dig(record, symmetry, order, givens, wantedLevel, scores);
    dig.DigDownTo(target);
    attempt.work = dig.Work();
    if (dig.Count() > givens.max || dig.Count() < givens.min) return attempt;
    attempt.inRange = true;
    TechniqueCode hardest = 0;
    if (wantedLevel >= 2) {
        hardest = dig.Towards(wantedLevel >= 3);
    } else {
        const PuzzleRating rating = dig.Rate(4);
        hardest = rating.hardest;
        attempt.score = rating.score;
    }
    // A Medium puzzle still too easy at the end exchanges givens; for the hard levels that
    // costs more time than it finds puzzles.
    if (wantedLevel == 2 && hardest != 0 && BandOf(hardest) < wantedLevel) hardest = dig.Exchange(hardest);
    // A puzzle of the band is then dug further, or given givens back, towards its score range.
    if (wantedLevel >= 1 && BandOf(hardest) == wantedLevel) {
        Scored now{hardest, wantedLevel == 1 ? attempt.score : dig.Rate(wantedLevel).score};
        if (now.score < scores.min) now = dig.ForScore(now);
        else if (now.score > scores.max) now = dig.GiveBackForScore(now);
        hardest = now.hardest;
        attempt.score = now.score;
    }
    record.hardestTechnique = static_cast<uint8_t>(hardest);
    record.givenCount = static_cast<uint8_t>(dig.Count());
    attempt.work = dig.Work();
    return attempt;
}
