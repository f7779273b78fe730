// SPDX-License-Identifier: GPL-3.0-or-later
// Allocation, release and deep copy of Picture buffers.
#include "pixels/picture.h"

#include <cstring>
#include <limits>
#include <new>

uint32_t picture_byte_count(int width, int height, int channels) {
    if (width < 1 || height < 1 || channels < 1) {
        return 0;
    }
    const uint64_t bytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) *
                           static_cast<uint64_t>(channels);
    if (bytes > std::numeric_limits<uint32_t>::max()) {
        return 0;
    }
    return static_cast<uint32_t>(bytes);
}

namespace {

// A zero-filled buffer, or nullptr when the memory is not there.
std::unique_ptr<uint8_t[]> allocate_zeroed(uint32_t bytes) {
    try {
        return std::make_unique<uint8_t[]>(bytes);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

}  // namespace

uint8_t *new_picture(Picture *picture, int width, int height, int channels) {
    picture->data.reset();
    const uint32_t bytes = picture_byte_count(width, height, channels);
    if (bytes == 0) {
        return nullptr;
    }
    std::unique_ptr<uint8_t[]> buffer = allocate_zeroed(bytes);
    if (buffer == nullptr) {
        return nullptr;
    }
    picture->data = std::move(buffer);
    picture->width = width;
    picture->height = height;
    picture->channels = channels;
    return picture->data.get();
}

void free_picture(Picture *picture) {
    if (picture->data == nullptr) {
        return;
    }
    picture->data.reset();
    picture->width = -1;
    picture->height = -1;
    picture->channels = -1;
}

void copy_picture(Picture *destination, const Picture *source) {
    // A source without pixels has nothing to copy: the destination ends up
    // as after a failed allocation rather than with an invented black picture.
    if (source->data == nullptr) {
        destination->data.reset();
        destination->width = source->width;
        destination->height = source->height;
        destination->channels = source->channels;
        return;
    }
    uint8_t *buffer = new_picture(destination, source->width, source->height, source->channels);
    destination->width = source->width;
    destination->height = source->height;
    destination->channels = source->channels;
    if (buffer != nullptr) {
        std::memcpy(buffer, source->data.get(),
                    picture_byte_count(source->width, source->height, source->channels));
    }
}
