#include "generator/maker/level_maker.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <unordered_set>

#include "generator/record_check.h"
#include "generator/worker_threads.h"
#include "grading/technique_codes.h"

uint64_t AttemptSeed(uint64_t seed, int level, uint64_t attempt)
{
    // splitmix64 finaliser over the three numbers: nearby attempts get unrelated seeds.
    uint64_t z = seed ^ (static_cast<uint64_t>(level) << 56) ^ (attempt * 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

namespace {

// How many of a level's puzzles have each technique of its band as their hardest, and how
// many each should have: leastTechniquePercent of the count, rounded down. Level 0 has no
// band: nothing to share.
class TechniqueShares {
public:
    TechniqueShares(int level, int count) : least_(count * leastTechniquePercent / 100)
    {
        for (const TechniqueInfo& technique : Techniques())
            if (technique.level == level) have_[technique.code] = 0;
    }
    bool Full(TechniqueCode code) const { return !have_.contains(code) || have_.at(code) >= least_; }
    // Counts only the band's techniques: a search without a band (level 0) holds no
    // places back, whatever techniques its puzzles need.
    void Add(TechniqueCode code)
    {
        if (const auto found = have_.find(code); found != have_.end()) ++found->second;
    }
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

LevelOutcome SearchPuzzles(uint64_t seed, const PuzzleSearch& search, Symmetry symmetry, int jobs,
                           const ProgressReport& report)
{
    // Attempts run in numbered batches; the kept puzzles are the first `count` distinct
    // ones in attempt order, whichever thread made them, so the batch sizes change how much
    // work is done, never the result. After the first batch each one is sized to what the
    // search's yield so far says is still needed, with a margin: a batch much larger than
    // that would be mostly thrown away.
    constexpr uint64_t firstBatch = 256, largestBatch = 4096, batchStep = 64;
    LevelOutcome outcome;
    std::vector<PuzzleRecord>& kept = outcome.records;
    std::unordered_set<std::string> seen;
    std::vector<Attempt> batch;
    std::vector<Judgement> judged;
    jobs = std::max(1, jobs);
    uint64_t made = 0, useful = 0;  // attempts so far, and those that gave a wanted puzzle
    uint64_t lastKept = 0;          // the attempts made when the newest puzzle was kept
    uint64_t lastFound = 0;         // the same for the newest puzzle kept or held back
    uint64_t work = 0, workAtLastFound = 0;  // the attempts' work so far (Attempt::work), and at lastFound
    // Wanted puzzles passed over while the last places wait for the techniques short of
    // their share, in attempt order.
    std::vector<PuzzleRecord> spares;
    TechniqueShares shares(search.sharesLevel, search.count);

    for (uint64_t size = firstBatch; static_cast<int>(kept.size()) < search.count; made += size) {
        if (made > 0) {
            const uint64_t missing = static_cast<uint64_t>(search.count) - kept.size();
            const uint64_t expected = missing * made / std::max<uint64_t>(useful, 1) * 9 / 8;
            size = std::clamp((expected + batchStep - 1) / batchStep * batchStep, batchStep, largestBatch);
        }
        batch.resize(size);
        judged.assign(size, {});
        std::atomic<uint64_t> next{0};
        auto makeBatch = [&] {
            for (uint64_t i; (i = next.fetch_add(1)) < size;) {
                const DigAim aim = search.aim(made + i);
                batch[i] = MakePuzzle(AttemptSeed(seed, search.seedTag, made + i), aim.givens, symmetry, aim.level, aim.scores);
                judged[i] = search.judge(batch[i]);
            }
        };
        RunOnThreads(jobs, makeBatch);

        for (uint64_t i = 0; i < size && static_cast<int>(kept.size()) < search.count; ++i) {
            const PuzzleRecord& record = batch[i].record;
            work += static_cast<uint64_t>(batch[i].work);
            if (!judged[i].wanted) continue;
            if (!judged[i].refusal.empty()) {
                if (outcome.refused++ == 0) outcome.firstRefusal = judged[i].refusal;
                continue;
            }
            ++useful;
            if (!seen.emplace(reinterpret_cast<const char*>(record.givens), 81).second) continue;
            lastFound = made + i + 1;
            workAtLastFound = work;
            // The last places are held for the techniques still short of their share.
            if (shares.Full(record.hardestTechnique) && search.count - static_cast<int>(kept.size()) <= shares.Missing()) {
                spares.push_back(record);
                continue;
            }
            shares.Add(record.hardestTechnique);
            kept.push_back(record);
            lastKept = lastFound;
        }
        outcome.attempts = made + size;
        const size_t found = kept.size() + spares.size();
        if (report) report(static_cast<int>(kept.size()), outcome.attempts);
        if (static_cast<int>(kept.size()) == search.count) break;
        // Attempts that have stopped finding the missing puzzles end the search rather than
        // run for ever: a technique still short of its share after many times the attempts
        // that each puzzle has taken so far gives its places to the puzzles held back, in
        // attempt order; no new puzzle at all in hopelessAttempts, or in hopelessFactor times
        // those attempts, or in the search's limit of work, gives up. Attempts and work are counted
        // alike on every machine, so the same search ends the same way everywhere.
        const uint64_t perPuzzle = found == 0 ? 0 : lastFound / found;
        const bool hopeless = outcome.attempts - lastFound >= std::max(hopelessAttempts, hopelessFactor * perPuzzle) ||
                              work - workAtLastFound >= search.workLimit;
        const size_t places = search.count - kept.size();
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

LevelOutcome MakeLevel(uint64_t seed, const LevelRequest& request, Symmetry symmetry, int jobs,
                       const ProgressReport& report)
{
    PuzzleSearch search;
    search.count = request.count;
    search.seedTag = request.level;
    search.aim = [&](uint64_t) { return DigAim{request.targeted ? request.level : 0, request.givens, request.scores}; };
    search.judge = [&](const Attempt& attempt) {
        const PuzzleRecord& record = attempt.record;
        Judgement judgement;
        judgement.wanted = attempt.inRange && record.hardestTechnique != 0 &&
                           TechniqueLevel(record.hardestTechnique) == request.level && attempt.score >= request.scores.min &&
                           (attempt.score <= request.scores.max || request.scores.max >= mostPathScore);
        if (!judgement.wanted) return judgement;
        // Every puzzle that may be kept is checked as `check` checks a file's records, so
        // that no file is ever written with a record that check would refuse.
        judgement.refusal = CheckRecord(record, request.level);
        if (judgement.refusal.empty() && (record.givenCount < request.givens.min || record.givenCount > request.givens.max))
            judgement.refusal = std::to_string(record.givenCount) + " givens, outside the range";
        return judgement;
    };
    search.sharesLevel = request.level;
    search.workLimit = request.workLimit;
    return SearchPuzzles(seed, search, symmetry, jobs, report);
}
