// SPDX-License-Identifier: GPL-3.0-or-later
// The running sums' loops: a strip of sums stays in registers while the
// rows of a block are added to it, so each sum is loaded and stored once per
// block. Every lane is one sum on its own, so vector width changes nothing.
#include "scale/vertical_sums.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include <cstring>

#include "scale/passes.h"

namespace {

// The entries from `first` on, one at a time.
void add_weighted_tail(double *sums, const uint8_t *rows, size_t stride, const double *weights,
                       int count, size_t first, size_t samples) {
    // A first at or beyond samples leaves nothing to do, so callers pass on whatever index their
    // vector loop stopped at.
    for (size_t i = first; i < samples; ++i) {
        // The sum is held in a local across the rows, so sums[i] is loaded and stored once here
        // too.
        double sum = sums[i];
        for (int r = 0; r < count; ++r) {
            sum += weights[r] * static_cast<double>(rows[r * stride + i]);
        }
        sums[i] = sum;
    }
}

}  // namespace

void add_weighted_rows_generic(double *sums, const uint8_t *rows, size_t stride,
                               const double *weights, int count, size_t samples) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // Only whole groups of eight run here, so no load passes the end of a row. With 21 samples the
    // groups start at 0 and 8, and entries 16 to 20 go to the tail.
    for (; i + 8 <= samples; i += 8) {
        __m128d s[4];
#pragma GCC unroll 4
        for (int v = 0; v < 4; ++v) {
            s[v] = _mm_loadu_pd(sums + i + 2 * v);
        }
        // Rows stay in ascending order because floating-point addition is not associative: another
        // order could change the last bits of a sum. A count of 0 stores the sums back unchanged.
        for (int r = 0; r < count; ++r) {
            const __m128d w = _mm_set1_pd(weights[r]);
            const __m128i bytes =
                _mm_loadl_epi64(reinterpret_cast<const __m128i *>(rows + r * stride + i));
            // Interleaving with zero widens the bytes as unsigned, so 200 stays 200 and does not
            // become -56.
            const __m128i words = _mm_unpacklo_epi8(bytes, zero);
            const __m128i low = _mm_unpacklo_epi16(words, zero);
            const __m128i high = _mm_unpackhi_epi16(words, zero);
            // The conversion takes only the two low integers of its argument, so the shuffle 0xEE
            // first brings the upper two down. d[v] then holds samples 2v and 2v + 1 of the group,
            // matching s[v].
            const __m128d d[4] = {
                _mm_cvtepi32_pd(low), _mm_cvtepi32_pd(_mm_shuffle_epi32(low, 0xEE)),
                _mm_cvtepi32_pd(high), _mm_cvtepi32_pd(_mm_shuffle_epi32(high, 0xEE))};
#pragma GCC unroll 4
            for (int v = 0; v < 4; ++v) {
                s[v] = _mm_add_pd(s[v], _mm_mul_pd(w, d[v]));
            }
        }
#pragma GCC unroll 4
        for (int v = 0; v < 4; ++v) {
            _mm_storeu_pd(sums + i + 2 * v, s[v]);
        }
    }
#endif
    // Without SSE2, i is still 0 and the tail does the whole row.
    add_weighted_tail(sums, rows, stride, weights, count, i, samples);
}

#if defined(__x86_64__) || defined(__i386__)

// Thirty-two sums at a time, four doubles per instruction; FMA stays off,
// as in the passes' kernels.
__attribute__((target("avx2"))) void add_weighted_rows_avx2(double *sums, const uint8_t *rows,
                                                            size_t stride, const double *weights,
                                                            int count, size_t samples) {
    constexpr int kVectors = 8;
    size_t i = 0;
    for (; i + 4 * kVectors <= samples; i += 4 * kVectors) {
        __m256d s[kVectors];
#pragma GCC unroll 8
        for (int v = 0; v < kVectors; ++v) {
            s[v] = _mm256_loadu_pd(sums + i + 4 * v);
        }
        for (int r = 0; r < count; ++r) {
            const __m256d w = _mm256_set1_pd(weights[r]);
            const uint8_t *row = rows + r * stride + i;
#pragma GCC unroll 8
            for (int v = 0; v < kVectors; ++v) {
                // Copying four bytes through memcpy asks no alignment of the row and reads exactly
                // the samples that vector v covers.
                int32_t word;
                std::memcpy(&word, row + 4 * v, sizeof(word));
                const __m256d d = _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(word)));
                s[v] = _mm256_add_pd(s[v], _mm256_mul_pd(w, d));
            }
        }
#pragma GCC unroll 8
        for (int v = 0; v < kVectors; ++v) {
            _mm256_storeu_pd(sums + i + 4 * v, s[v]);
        }
    }
    // Up to 31 entries remain, for example entries 96 to 99 when samples is 100.
    add_weighted_tail(sums, rows, stride, weights, count, i, samples);
}

#endif

AddWeightedRows add_weighted_rows_of(KernelVariant variant) {
#if defined(__x86_64__) || defined(__i386__)
    // Any variant other than kAvx2 gets the generic loop, and so does every variant on other
    // processors.
    if (variant == KernelVariant::kAvx2) {
        return add_weighted_rows_avx2;
    }
#else
    (void)variant;
#endif
    return add_weighted_rows_generic;
}

void add_weighted_rows(double *sums, const uint8_t *rows, size_t stride, const double *weights,
                       int count, size_t samples) {
    // Picked on the first call and kept for the life of the process; C++ makes this initialisation
    // safe when several threads arrive together.
    static const AddWeightedRows chosen = add_weighted_rows_of(kernel_variant());
    chosen(sums, rows, stride, weights, count, samples);
}

void round_sums(const double *sums, uint8_t *row, size_t samples) {
    // The sums are only read, so rounding happens once per output sample and never feeds back into
    // the additions.
    for (size_t i = 0; i < samples; ++i) {
        row[i] = round_sample(sums[i]);
    }
}
