// The exact solver's entry points: each call goes to the fastest path the processor allows,
// chosen once at start; tests and benchmarks may ask for the portable one.
#include "solver/exact_solver.h"

#include <atomic>

#include "solver/band_search.h"
#include "solver/solver_paths.h"

namespace {

const SolverPath portableSolverPath = {"portable", CountSolutionsWith<PortableLanes>, HasSolutionWithoutWith<PortableLanes>};

const SolverPath& FastestPath()
{
#if defined(VAKIDO_SOLVER_AVX2)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
        __builtin_cpu_supports("popcnt"))
        return avx2SolverPath;
#endif
    return portableSolverPath;
}

// Null until the first call: a call from another file's static initialisation still finds
// its path.
std::atomic<const SolverPath*> active{nullptr};

const SolverPath& Active()
{
    const SolverPath* path = active.load(std::memory_order_relaxed);
    if (!path) {
        path = &FastestPath();
        active.store(path, std::memory_order_relaxed);
    }
    return *path;
}

}  // namespace

int CountSolutions(const uint8_t grid[81], int limit, uint8_t* solution)
{
    return Active().countSolutions(grid, limit, solution);
}

bool HasSolutionWithout(const uint8_t grid[81], int cell, int digit)
{
    return Active().hasSolutionWithout(grid, cell, digit);
}

const char* SolverPathName() { return Active().name; }

void UsePortableSolverPath(bool portable) { active.store(portable ? &portableSolverPath : &FastestPath()); }
