// SPDX-License-Identifier: GPL-3.0-or-later
// The size check of every decode and the RGB buffers the decoders fill.
#include "codecs/common/picture_buffers.h"

#include <sys/mman.h>

#include <limits>
#include <memory>
#include <new>

#include "codecs/common/decode_status.h"
#include "pixels/decode_limits.h"

namespace {

constexpr uintptr_t kHugePage = uintptr_t{2} << 20;

// A buffer the caller fills itself, or null when the memory is not there.
std::unique_ptr<uint8_t[]> uncleared_bytes(size_t count) {
    try {
        return std::make_unique_for_overwrite<uint8_t[]>(count);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

}  // namespace

bool picture_size_allowed(uint64_t width, uint64_t height) {
    if (width < 1 || height < 1 || width > 65535 || height > 65535) {
        return false;
    }
    const uint64_t limit = decode_pixel_limit();
    return width * height * 3 <= std::numeric_limits<uint32_t>::max() &&
           (limit == 0 || width * height <= limit);
}

DecodeStatus allocate_rgb(Picture *picture, uint64_t width, uint64_t height) {
    if (!picture_size_allowed(width, height)) {
        return DecodeStatus::bad_header;
    }
    if (new_picture(picture, static_cast<int>(width), static_cast<int>(height), 3) == nullptr) {
        return DecodeStatus::no_buffer;
    }
    return DecodeStatus::ok;
}

DecodeStatus allocate_rgb_for_overwrite(Picture *picture, uint64_t width, uint64_t height) {
    if (!picture_size_allowed(width, height)) {
        return DecodeStatus::bad_header;
    }
    const size_t bytes = static_cast<size_t>(width * height * 3);
    std::unique_ptr<uint8_t[]> buffer = uncleared_bytes(bytes);
    if (buffer == nullptr) {
        return DecodeStatus::no_buffer;
    }
    // A large buffer is fresh anonymous memory nobody has touched yet: asking
    // for huge pages now saves hundreds of page faults per megapixel.
    const uintptr_t start = reinterpret_cast<uintptr_t>(buffer.get());
    const uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t last = (start + bytes) & ~(kHugePage - 1);
    if (last > first) {
        ::madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
    }
    picture->data = std::move(buffer);
    picture->width = static_cast<int>(width);
    picture->height = static_cast<int>(height);
    picture->channels = 3;
    return DecodeStatus::ok;
}
