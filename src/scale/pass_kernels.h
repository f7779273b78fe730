// SPDX-License-Identifier: GPL-3.0-or-later
// Inner loops of the resampling passes, written once with four-double vector
// types and compiled for each instruction set by the file that includes this
// header (it defines SCALE_KERNEL_TARGET first). Each destination sample is
// still summed in ascending source order with a separate multiply and add,
// so every variant gives the bytes of the one-sample-at-a-time loops.
//
// Horizontal: several rows are copied into a buffer side by side (pixel s
// of row r at lane r x channels + k of buffer entry s), so one window walk
// updates 24 sums at once with six vector multiply-adds per source pixel,
// and two destination pixels share the loads of their common window part.
// The buffer holds doubles, or bytes widened at each use when the kernel
// is short and each source pixel feeds about one destination pixel.
// Vertical: the samples of a destination row lie side by side already; 32
// of them are summed at once straight from the source bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "scale/pass_jobs.h"
#include "scale/passes.h"

#ifndef SCALE_KERNEL_TARGET
#error "define SCALE_KERNEL_TARGET before including this header"
#endif

namespace {

typedef double Doubles4 __attribute__((vector_size(32)));
typedef int32_t Ints4 __attribute__((vector_size(16)));
typedef uint8_t Bytes4 __attribute__((vector_size(4)));

constexpr int kLanes = kHorizontalBufferLanes;
constexpr int kLaneVectors = kLanes / 4;
constexpr int kVerticalVectors = 8;

#define SCALE_INLINE SCALE_KERNEL_TARGET inline __attribute__((always_inline))

SCALE_INLINE void load_doubles(const double *from, Doubles4 *to) {
    std::memcpy(to, from, sizeof(Doubles4));
}

#if defined(SCALE_KERNEL_AVX2)

SCALE_INLINE void widen_bytes(const uint8_t *from, Doubles4 *to) {
    int32_t word;
    std::memcpy(&word, from, sizeof(word));
    *to = _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(word)));
}

// round_sample on four sums at once: max and min pick the same values as
// its two comparisons, and the packs cannot saturate values of 0 to 255.
SCALE_INLINE void store_rounded(const Doubles4 *sums, uint8_t *to) {
    __m256d v = _mm256_add_pd(*sums, _mm256_set1_pd(0.5));
    v = _mm256_max_pd(v, _mm256_setzero_pd());
    v = _mm256_min_pd(v, _mm256_set1_pd(255.0));
    __m128i whole = _mm256_cvttpd_epi32(v);
    whole = _mm_packus_epi32(whole, whole);
    whole = _mm_packus_epi16(whole, whole);
    const int32_t word = _mm_cvtsi128_si32(whole);
    std::memcpy(to, &word, sizeof(word));
}

// The 24 rounded sums of a horizontal block as bytes, in one 32-byte store
// (the per-row reads that follow then all come from that single store).
SCALE_INLINE void round_lanes(const Doubles4 *sums, uint8_t *bytes) {
    __m128i whole[kLaneVectors];
    for (int v = 0; v < kLaneVectors; ++v) {
        __m256d x = _mm256_add_pd(sums[v], _mm256_set1_pd(0.5));
        x = _mm256_max_pd(x, _mm256_setzero_pd());
        x = _mm256_min_pd(x, _mm256_set1_pd(255.0));
        whole[v] = _mm256_cvttpd_epi32(x);
    }
    const __m128i low = _mm_packus_epi16(_mm_packus_epi32(whole[0], whole[1]),
                                         _mm_packus_epi32(whole[2], whole[3]));
    const __m128i high =
        _mm_packus_epi16(_mm_packus_epi32(whole[4], whole[5]), _mm_setzero_si128());
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(bytes), _mm256_set_m128i(high, low));
}

#elif defined(__SSE2__)

// The same with SSE2, two doubles per register: the compilers' own
// conversions of narrow vectors come out one lane at a time.
SCALE_INLINE void widen_bytes(const uint8_t *from, Doubles4 *to) {
    int32_t word;
    std::memcpy(&word, from, sizeof(word));
    const __m128i zero = _mm_setzero_si128();
    const __m128i ints = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(word), zero), zero);
    const __m128d halves[2] = {_mm_cvtepi32_pd(ints),
                               _mm_cvtepi32_pd(_mm_shuffle_epi32(ints, 0xEE))};
    std::memcpy(to, halves, sizeof(halves));
}

SCALE_INLINE void store_rounded(const Doubles4 *sums, uint8_t *to) {
    __m128d halves[2];
    std::memcpy(halves, sums, sizeof(halves));
    __m128i whole[2];
    for (int h = 0; h < 2; ++h) {
        __m128d v = _mm_add_pd(halves[h], _mm_set1_pd(0.5));
        v = _mm_max_pd(v, _mm_setzero_pd());
        v = _mm_min_pd(v, _mm_set1_pd(255.0));
        whole[h] = _mm_cvttpd_epi32(v);
    }
    // Values 0 to 255: the signed 32-to-16 pack cannot saturate them.
    const __m128i ints = _mm_unpacklo_epi64(whole[0], whole[1]);
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(ints, ints), _mm_setzero_si128());
    const int32_t word = _mm_cvtsi128_si32(bytes);
    std::memcpy(to, &word, sizeof(word));
}

SCALE_INLINE void round_lanes(const Doubles4 *sums, uint8_t *bytes) {
    for (int v = 0; v < kLaneVectors; ++v) {
        store_rounded(&sums[v], bytes + 4 * v);
    }
}

#else

SCALE_INLINE void widen_bytes(const uint8_t *from, Doubles4 *to) {
    Bytes4 bytes;
    std::memcpy(&bytes, from, sizeof(bytes));
    *to = __builtin_convertvector(__builtin_convertvector(bytes, Ints4), Doubles4);
}

// round_sample on four sums at once.
SCALE_INLINE void store_rounded(const Doubles4 *sums, uint8_t *to) {
    const Doubles4 zero = {0.0, 0.0, 0.0, 0.0};
    const Doubles4 half = {0.5, 0.5, 0.5, 0.5};
    const Doubles4 top = {255.0, 255.0, 255.0, 255.0};
    Doubles4 v = *sums + half;
    v = v < zero ? zero : v;
    v = v > top ? top : v;
    const Ints4 whole = __builtin_convertvector(v, Ints4);
    const Bytes4 bytes = __builtin_convertvector(whole, Bytes4);
    std::memcpy(to, &bytes, sizeof(bytes));
}

SCALE_INLINE void round_lanes(const Doubles4 *sums, uint8_t *bytes) {
    for (int v = 0; v < kLaneVectors; ++v) {
        store_rounded(&sums[v], bytes + 4 * v);
    }
}

#endif

// The one-row loop, for rows that do not fill a block.
template <int C>
SCALE_KERNEL_TARGET void horizontal_row(const HorizontalJob &job, const uint8_t *source,
                                        uint8_t *destination) {
    for (int x = 0; x < job.destinationWidth; ++x) {
        const WeightsRow &row = job.table->rows[x];
        double sums[C] = {};
        for (int s = row.left; s <= row.right; ++s) {
            const double w = row.weights[s - row.left];
            const uint8_t *pixel = source + static_cast<size_t>(s) * C;
            for (int k = 0; k < C; ++k) {
                sums[k] += w * pixel[k];
            }
        }
        for (int k = 0; k < C; ++k) {
            destination[static_cast<size_t>(x) * C + k] = round_sample(sums[k]);
        }
    }
}

// The four lanes of a buffered pixel from index `lane` on, as doubles:
// straight from a buffer of doubles, or widened from a buffer of bytes.
SCALE_INLINE void load_lanes(const double *pixel, Doubles4 *to) {
    load_doubles(pixel, to);
}

SCALE_INLINE void load_lanes(const uint8_t *pixel, Doubles4 *to) {
    widen_bytes(pixel, to);
}

// Copies kLanes / C rows from `first` into the buffer, side by side, as
// doubles or as bytes (Sample).
template <int C, typename Sample>
SCALE_KERNEL_TARGET void fill_buffer(const HorizontalJob &job, const uint8_t *first,
                                     Sample *buffer) {
    constexpr int kRows = kLanes / C;
    const int width = job.sourceWidth;
    // Four samples are copied at once; with RGB the fourth is the next
    // pixel's red, which lands in lanes written right after (the buffer has
    // four lanes to spare). The last pixel is read byte by byte so that no
    // read passes the end of the last row.
    const int wholePixels = C == 1 ? 0 : (C == 4 ? width : width - 1);
    // Locals, so that the stores into the buffer cannot be taken to change
    // them.
    const size_t stride = job.sourceStride;
    const uint8_t *rows[kRows];
    for (int r = 0; r < kRows; ++r) {
        rows[r] = first + r * stride;
    }
    for (int s = 0; s < wholePixels; ++s) {
        Sample *pixel = buffer + static_cast<size_t>(s) * kLanes;
        const size_t offset = static_cast<size_t>(s) * C;
        if (s % 16 == 0) {
            // The rows are read as kRows separate streams; ask for them early.
            for (int r = 0; r < kRows; ++r) {
                __builtin_prefetch(rows[r] + offset + 512);
            }
        }
#pragma GCC unroll 24
        for (int r = 0; r < kRows; ++r) {
            if constexpr (sizeof(Sample) == 1) {
                std::memcpy(pixel + r * C, rows[r] + offset, 4);
            } else {
                Doubles4 widened;
                widen_bytes(rows[r] + offset, &widened);
                std::memcpy(pixel + r * C, &widened, sizeof(widened));
            }
        }
    }
    for (int s = wholePixels; s < width; ++s) {
        Sample *pixel = buffer + static_cast<size_t>(s) * kLanes;
        const size_t offset = static_cast<size_t>(s) * C;
        for (int r = 0; r < kRows; ++r) {
            for (int k = 0; k < C; ++k) {
                pixel[r * C + k] = rows[r][offset + k];
            }
        }
    }
}

// Sets the 24 sums to 0, with plain vector stores (an initialiser becomes a
// slow string store here).
SCALE_INLINE void clear_sums(Doubles4 *sums) {
    const Doubles4 zero = {0.0, 0.0, 0.0, 0.0};
    sums[0] = zero;
    sums[1] = zero;
    sums[2] = zero;
    sums[3] = zero;
    sums[4] = zero;
    sums[5] = zero;
}

// Adds weight x pixel over `count` buffered pixels into the 24 sums. The
// sums are held in named locals so that they stay in registers for the
// whole walk.
template <typename Sample>
SCALE_INLINE void accumulate(const double *weights, const Sample *pixel, int count,
                             Doubles4 *sums) {
    static_assert(kLaneVectors == 6);
    Doubles4 s0 = sums[0], s1 = sums[1], s2 = sums[2], s3 = sums[3], s4 = sums[4], s5 = sums[5];
    for (int i = 0; i < count; ++i, pixel += kLanes) {
        const Doubles4 w = {weights[i], weights[i], weights[i], weights[i]};
        Doubles4 t;
        load_lanes(pixel, &t);
        s0 += w * t;
        load_lanes(pixel + 4, &t);
        s1 += w * t;
        load_lanes(pixel + 8, &t);
        s2 += w * t;
        load_lanes(pixel + 12, &t);
        s3 += w * t;
        load_lanes(pixel + 16, &t);
        s4 += w * t;
        load_lanes(pixel + 20, &t);
        s5 += w * t;
    }
    sums[0] = s0;
    sums[1] = s1;
    sums[2] = s2;
    sums[3] = s3;
    sums[4] = s4;
    sums[5] = s5;
}

// The same for two destination pixels whose windows share these pixels:
// each buffered vector is loaded once for both.
template <typename Sample>
SCALE_INLINE void accumulate_pair(const double *weightsA, const double *weightsB,
                                  const Sample *pixel, int count, Doubles4 *sumsA,
                                  Doubles4 *sumsB) {
    Doubles4 a0 = sumsA[0], a1 = sumsA[1], a2 = sumsA[2], a3 = sumsA[3], a4 = sumsA[4],
             a5 = sumsA[5];
    Doubles4 b0 = sumsB[0], b1 = sumsB[1], b2 = sumsB[2], b3 = sumsB[3], b4 = sumsB[4],
             b5 = sumsB[5];
    for (int i = 0; i < count; ++i, pixel += kLanes) {
        const Doubles4 wa = {weightsA[i], weightsA[i], weightsA[i], weightsA[i]};
        const Doubles4 wb = {weightsB[i], weightsB[i], weightsB[i], weightsB[i]};
        Doubles4 t;
        load_lanes(pixel, &t);
        a0 += wa * t;
        b0 += wb * t;
        load_lanes(pixel + 4, &t);
        a1 += wa * t;
        b1 += wb * t;
        load_lanes(pixel + 8, &t);
        a2 += wa * t;
        b2 += wb * t;
        load_lanes(pixel + 12, &t);
        a3 += wa * t;
        b3 += wb * t;
        load_lanes(pixel + 16, &t);
        a4 += wa * t;
        b4 += wb * t;
        load_lanes(pixel + 20, &t);
        a5 += wa * t;
        b5 += wb * t;
    }
    sumsA[0] = a0;
    sumsA[1] = a1;
    sumsA[2] = a2;
    sumsA[3] = a3;
    sumsA[4] = a4;
    sumsA[5] = a5;
    sumsB[0] = b0;
    sumsB[1] = b1;
    sumsB[2] = b2;
    sumsB[3] = b3;
    sumsB[4] = b4;
    sumsB[5] = b5;
}

// Sums of destination pixels x and x + 1. Each sum still runs over its own
// window in ascending order: the part before the shared pixels, the shared
// pixels, the part after.
template <typename Sample>
SCALE_INLINE void sum_pair(const WeightsRow &a, const WeightsRow &b, const Sample *buffer,
                           Doubles4 *sumsA, Doubles4 *sumsB) {
    auto at = [buffer](int s) { return buffer + static_cast<size_t>(s) * kLanes; };
    if (b.left < a.left || b.left > a.right + 1) {
        accumulate(a.weights, at(a.left), a.right - a.left + 1, sumsA);
        accumulate(b.weights, at(b.left), b.right - b.left + 1, sumsB);
        return;
    }
    accumulate(a.weights, at(a.left), b.left - a.left, sumsA);
    const int sharedEnd = a.right < b.right ? a.right : b.right;
    accumulate_pair(a.weights + (b.left - a.left), b.weights, at(b.left), sharedEnd - b.left + 1,
                    sumsA, sumsB);
    accumulate(a.weights + (sharedEnd + 1 - a.left), at(sharedEnd + 1), a.right - sharedEnd, sumsA);
    accumulate(b.weights + (sharedEnd + 1 - b.left), at(sharedEnd + 1), b.right - sharedEnd, sumsB);
}

// Writes destination pixel x of every row of the block.
template <int C, int kRows>
SCALE_INLINE void write_pixel(const Doubles4 *sums, uint8_t *const *rows, int x, int width) {
    alignas(32) uint8_t bytes[32];
    round_lanes(sums, bytes);
    const size_t offset = static_cast<size_t>(x) * C;
    if (C == 3 && x + 1 < width) {
        // Four bytes per row: the fourth lands on the next pixel, which is
        // written right after.
#pragma GCC unroll 8
        for (int r = 0; r < kRows; ++r) {
            std::memcpy(rows[r] + offset, bytes + r * C, 4);
        }
    } else {
#pragma GCC unroll 24
        for (int r = 0; r < kRows; ++r) {
            std::memcpy(rows[r] + offset, bytes + r * C, C);
        }
    }
}

// Filters the buffered block into kLanes / C destination rows from `first`,
// two destination pixels at a time.
template <int C, typename Sample>
SCALE_KERNEL_TARGET void filter_block(const HorizontalJob &job, const Sample *buffer,
                                      uint8_t *first) {
    constexpr int kRows = kLanes / C;
    const int width = job.destinationWidth;
    const WeightsRow *const table = job.table->rows.get();
    uint8_t *rows[kRows];
    for (int r = 0; r < kRows; ++r) {
        rows[r] = first + r * job.destinationStride;
    }
    int x = 0;
    for (; x + 1 < width; x += 2) {
        Doubles4 sumsA[kLaneVectors];
        Doubles4 sumsB[kLaneVectors];
        clear_sums(sumsA);
        clear_sums(sumsB);
        sum_pair(table[x], table[x + 1], buffer, sumsA, sumsB);
        write_pixel<C, kRows>(sumsA, rows, x, width);
        write_pixel<C, kRows>(sumsB, rows, x + 1, width);
    }
    if (x < width) {
        const WeightsRow &row = table[x];
        Doubles4 sums[kLaneVectors];
        clear_sums(sums);
        accumulate(row.weights, buffer + static_cast<size_t>(row.left) * kLanes,
                   row.right - row.left + 1, sums);
        write_pixel<C, kRows>(sums, rows, x, width);
    }
}

template <int C, typename Sample>
SCALE_KERNEL_TARGET void filter_blocks(const HorizontalJob &job, Sample *buffer, int *y) {
    constexpr int kRows = kLanes / C;
    for (; *y + kRows <= job.rows; *y += kRows) {
        fill_buffer<C>(job, job.source + static_cast<size_t>(*y) * job.sourceStride, buffer);
        filter_block<C>(job, buffer,
                        job.destination + static_cast<size_t>(*y) * job.destinationStride);
    }
}

template <int C>
SCALE_KERNEL_TARGET void horizontal_rows(const HorizontalJob &job) {
    int y = 0;
    if (job.buffer != nullptr && job.bytesBuffer) {
        filter_blocks<C>(job, reinterpret_cast<uint8_t *>(job.buffer), &y);
    } else if (job.buffer != nullptr) {
        filter_blocks<C>(job, job.buffer, &y);
    }
    for (; y < job.rows; ++y) {
        horizontal_row<C>(job, job.source + static_cast<size_t>(y) * job.sourceStride,
                          job.destination + static_cast<size_t>(y) * job.destinationStride);
    }
}

SCALE_KERNEL_TARGET void horizontal_rows_any(const HorizontalJob &job) {
    switch (job.channels) {
        case 1:
            horizontal_rows<1>(job);
            break;
        case 3:
            horizontal_rows<3>(job);
            break;
        case 4:
            horizontal_rows<4>(job);
            break;
        default:
            break;
    }
}

// Sums 4 x V adjacent samples of one destination row.
template <int V>
SCALE_KERNEL_TARGET void vertical_strip(const WeightsRow &row, const uint8_t *column,
                                        size_t sourceStride, uint8_t *out) {
    Doubles4 sums[V] = {};
    const int count = row.right - row.left + 1;
    for (int i = 0; i < count; ++i, column += sourceStride) {
        const double w = row.weights[i];
        const Doubles4 weight = {w, w, w, w};
#pragma GCC unroll 8
        for (int v = 0; v < V; ++v) {
            Doubles4 samples;
            widen_bytes(column + 4 * v, &samples);
            sums[v] += weight * samples;
        }
    }
#pragma GCC unroll 8
    for (int v = 0; v < V; ++v) {
        store_rounded(&sums[v], out + 4 * v);
    }
}

SCALE_KERNEL_TARGET void vertical_sample(const WeightsRow &row, const uint8_t *column,
                                         size_t sourceStride, uint8_t *out) {
    double sum = 0.0;
    const int count = row.right - row.left + 1;
    for (int i = 0; i < count; ++i, column += sourceStride) {
        sum += row.weights[i] * *column;
    }
    *out = round_sample(sum);
}

SCALE_KERNEL_TARGET void vertical_rows_any(const VerticalJob &job) {
    constexpr size_t kWide = 4 * kVerticalVectors;
    for (int y = 0; y < job.rows; ++y) {
        const WeightsRow &row = job.table->rows[y];
        const uint8_t *first = job.source + static_cast<size_t>(row.left) * job.sourceStride;
        uint8_t *out = job.destination + static_cast<size_t>(y) * job.destinationStride;
        size_t i = 0;
        for (; i + kWide <= job.samples; i += kWide) {
            vertical_strip<kVerticalVectors>(row, first + i, job.sourceStride, out + i);
        }
        for (; i + 4 <= job.samples; i += 4) {
            vertical_strip<1>(row, first + i, job.sourceStride, out + i);
        }
        for (; i < job.samples; ++i) {
            vertical_sample(row, first + i, job.sourceStride, out + i);
        }
    }
}

#undef SCALE_INLINE

}  // namespace
