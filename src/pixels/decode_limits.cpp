// SPDX-License-Identifier: GPL-3.0-or-later
// The process's pixel cap, the decoders' memory limit and the per-thread
// decode stop.
#include "pixels/decode_limits.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

std::atomic<uint64_t> pixel_limit{kDefaultMaxPixels};
thread_local const std::atomic<bool> *cancel_flag = nullptr;

}  // namespace

void set_decode_pixel_limit(uint64_t max_pixels) {
    pixel_limit = max_pixels;
}

uint64_t decode_pixel_limit() {
    return pixel_limit;
}

uint64_t decoder_memory_limit() {
    const uint64_t cap = pixel_limit;
    // Without a cap the formats' own limit holds: 32-bit RGB buffers.
    const uint64_t pixels = cap != 0 ? cap : std::numeric_limits<uint32_t>::max() / 3;
    return std::max<uint64_t>(uint64_t{64} << 20, pixels * 4);
}

void limit_library_memory() {
    // JPEGMEM counts thousands of bytes.
    const std::string thousands = std::to_string(decoder_memory_limit() / 1000);
    ::setenv("JPEGMEM", thousands.c_str(), 0);
}

DecodeCancelScope::DecodeCancelScope(const std::atomic<bool> *flag) : previous_(cancel_flag) {
    cancel_flag = flag;
}

DecodeCancelScope::~DecodeCancelScope() {
    cancel_flag = previous_;
}

bool decode_cancelled() {
    return cancel_flag != nullptr && cancel_flag->load(std::memory_order_relaxed);
}
