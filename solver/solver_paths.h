// The solver's code paths, one per instruction set, as the dispatcher in exact_solver.cpp
// chooses among them.
#pragma once

#include <cstdint>

struct SolverPath {
    const char* name;
    int (*countSolutions)(const uint8_t grid[81], int limit, uint8_t* solution);
    bool (*hasSolutionWithout)(const uint8_t grid[81], int cell, int digit);
};

#if defined(VAKIDO_SOLVER_AVX2)
// The path for processors with AVX2 and BMI2; only for a processor that has them.
extern const SolverPath avx2SolverPath;
#endif
