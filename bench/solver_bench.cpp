// The exact solver on a fixed set: 2000 puzzles made from a fixed seed (500 per level band),
// counted up to 2 solutions (the uniqueness test), then solved for their first solution.
// The plain depth-first counter it replaced runs beside it for comparison. Last, one grid
// with no solution that only the branching order finds quickly.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <vector>

#include "generator/maker/level_maker.h"
#include "solver/exact_solver.h"
#include "grading/grid_geometry.h"
#include "grading/technique_codes.h"
#include "tests/support/reference_solver.h"

namespace {

using Givens = std::array<uint8_t, 81>;

const std::vector<Givens>& FixedSet()
{
    static const std::vector<Givens> set = [] {
        BuildGridGeometry();
        std::vector<Givens> puzzles;
        int perBand[5] = {};
        for (uint64_t attempt = 0; puzzles.size() < 2000 && attempt < 2000000; ++attempt) {
            const int band = static_cast<int>(attempt % 4) + 1;
            const Attempt made = MakePuzzle(AttemptSeed(2026, band, attempt), DefaultGivenRange(band), Symmetry::None);
            const int level = made.record.hardestTechnique ? TechniqueLevel(made.record.hardestTechnique) : 0;
            if (!made.inRange || level == 0 || perBand[level] >= 500) continue;
            ++perBand[level];
            Givens givens;
            std::memcpy(givens.data(), made.record.givens, 81);
            puzzles.push_back(givens);
        }
        return puzzles;
    }();
    return set;
}

template <int (*Count)(const uint8_t*, int, uint8_t*)>
void BM_CountUpToTwo(benchmark::State& state)
{
    const auto& puzzles = FixedSet();
    for (auto _ : state)
        for (const Givens& givens : puzzles) benchmark::DoNotOptimize(Count(givens.data(), 2, nullptr));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(puzzles.size()));
    state.counters["us_per_puzzle"] =
        benchmark::Counter(static_cast<double>(state.iterations() * puzzles.size()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

int Solver(const uint8_t* grid, int limit, uint8_t* solution) { return CountSolutions(grid, limit, solution); }
int Reference(const uint8_t* grid, int limit, uint8_t* solution) { return ReferenceCountSolutions(grid, limit, solution); }

// The solver on the fastest path this processor allows, and on the portable path.
void BM_ExactSolver(benchmark::State& state)
{
    UsePortableSolverPath(state.range(0) == 1);
    state.SetLabel(SolverPathName());
    BM_CountUpToTwo<Solver>(state);
    UsePortableSolverPath(false);
}

BENCHMARK(BM_ExactSolver)->Name("ExactSolver/CountUpToTwo")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A grid with no solution that singles and box-line reductions do not show: 1, 5 and 6 have
// only r8c5 and r9c5 left in column 5. Branching on cells elsewhere meets the clash again in
// every branch; branching on the column's pair settles it at once.
void BM_ColumnPigeonhole(benchmark::State& state)
{
    BuildGridGeometry();
    Givens givens;
    const char* text = "000005080000601043000000000010500000000106000300000005530000061000000004000000000";
    for (int i = 0; i < 81; ++i) givens[i] = static_cast<uint8_t>(text[i] - '0');
    for (auto _ : state) benchmark::DoNotOptimize(CountSolutions(givens.data(), 2, nullptr));
}
BENCHMARK(BM_ColumnPigeonhole)->Name("ExactSolver/NoSolutionInAColumnPigeonhole")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_CountUpToTwo, Reference)->Name("PlainCounter/CountUpToTwo")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
