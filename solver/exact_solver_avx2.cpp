// The solver's path for processors with AVX2: this file alone is compiled for AVX2 and BMI2,
// and it runs only where the processor has them (exact_solver.cpp checks at start).
#include <immintrin.h>

#include "solver/band_search.h"
#include "solver/solver_paths.h"

namespace {

// The work over the nine digit words of a band: digits 0..7 in one 256-bit register, digit 8
// on its own.
struct Avx2Lanes {
    static uint32_t TakeCells(uint32_t words[9], uint32_t cells)
    {
        const __m256i eight = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(words));
        const __m256i taken = _mm256_set1_epi32(static_cast<int>(cells));
        const __m256i missed = _mm256_cmpeq_epi32(_mm256_and_si256(eight, taken), _mm256_setzero_si256());
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(words), _mm256_andnot_si256(taken, eight));
        uint32_t had = ~static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(missed))) & 0xFF;
        had |= static_cast<uint32_t>((words[8] & cells) != 0) << 8;
        words[8] &= ~cells;
        return had;
    }

    // Counting is folded in halves: two groups of digits, each known to cover a cell once,
    // twice or three times, together cover it at least as often as the two counts add up.
    static void Fold(__m128i& once, __m128i& twice, __m128i& thrice, __m128i once2, __m128i twice2, __m128i thrice2)
    {
        thrice = _mm_or_si128(_mm_or_si128(thrice, thrice2),
                              _mm_or_si128(_mm_and_si128(twice, once2), _mm_and_si128(once, twice2)));
        twice = _mm_or_si128(_mm_or_si128(twice, twice2), _mm_and_si128(once, once2));
        once = _mm_or_si128(once, once2);
    }

    static void CountDigits(const uint32_t words[9], uint32_t& once, uint32_t& twice, uint32_t& thrice)
    {
        const __m256i eight = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(words));
        const __m128i low = _mm256_castsi256_si128(eight), high = _mm256_extracti128_si256(eight, 1);
        // Digits d and d + 4, then d and d + 2, then d and d + 1.
        __m128i o = _mm_or_si128(low, high), t = _mm_and_si128(low, high), th = _mm_setzero_si128();
        Fold(o, t, th, _mm_shuffle_epi32(o, 0x4E), _mm_shuffle_epi32(t, 0x4E), _mm_shuffle_epi32(th, 0x4E));
        Fold(o, t, th, _mm_shuffle_epi32(o, 0xB1), _mm_shuffle_epi32(t, 0xB1), _mm_shuffle_epi32(th, 0xB1));
        const uint32_t last = words[8];
        once = static_cast<uint32_t>(_mm_cvtsi128_si32(o));
        twice = static_cast<uint32_t>(_mm_cvtsi128_si32(t));
        thrice = static_cast<uint32_t>(_mm_cvtsi128_si32(th)) | (twice & last);
        twice |= once & last;
        once |= last;
    }
};

}  // namespace

const SolverPath avx2SolverPath = {"avx2", CountSolutionsWith<Avx2Lanes>, HasSolutionWithoutWith<Avx2Lanes>};
