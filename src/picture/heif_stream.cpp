// SPDX-License-Identifier: GPL-3.0-or-later
// libheif's reader callbacks over a HeifStream.
#include "picture/heif_stream.h"

#include <sys/types.h>

#include <limits>

#include "picture/decode_limits.h"

namespace {

int64_t heif_position(void *userdata) {
    return static_cast<int64_t>(::ftello(static_cast<HeifStream *>(userdata)->file));
}

// With an element size of 1, fread returns the bytes read, so a short read at the end of the
// stream counts as a failure; zero bytes asked for succeed.
int heif_read(void *data, size_t size, void *userdata) {
    return std::fread(data, 1, size, static_cast<HeifStream *>(userdata)->file) == size ? 0 : -1;
}

int heif_seek(int64_t position, void *userdata) {
    return ::fseeko(static_cast<HeifStream *>(userdata)->file, static_cast<off_t>(position),
                    SEEK_SET);
}

// The stream's size is fixed, so the answer comes at once without waiting. With a size of 1000,
// target 1000 is reached and 1001 is beyond the end.
heif_reader_grow_status heif_wait_for_size(int64_t target, void *userdata) {
    const uint64_t size = static_cast<HeifStream *>(userdata)->size;
    return target >= 0 && static_cast<uint64_t>(target) <= size
               ? heif_reader_grow_status_size_reached
               : heif_reader_grow_status_size_beyond_eof;
}

}  // namespace

const heif_reader kHeifStreamReader{1, heif_position, heif_read, heif_seek, heif_wait_for_size};

namespace {

// The pixel cap, or the formats' own limit (32-bit RGB buffers) without one.
uint64_t pixels_allowed() {
    // Without a cap this gives 4294967295 / 3 = 1431655765 pixels.
    const uint64_t cap = decode_pixel_limit();
    return cap != 0 ? cap : std::numeric_limits<uint32_t>::max() / 3;
}

// Items and references are each held to the limit on their own, not as a sum.
bool within(const HeifItemCount &count, uint64_t most) {
    return count.items <= most && count.references <= most;
}

}  // namespace

HeifOpen open_heif(HeifStream *stream, HeifFile *file) {
    // The picture's size is still unknown here, so the first limit assumes the largest picture
    // allowed.
    file->most = most_heif_items(pixels_allowed());
    if (!count_heif_items(stream->file, stream->size, file->most, &file->count) ||
        std::fseek(stream->file, 0, SEEK_SET) != 0) {
        return HeifOpen::unreadable;
    }
    if (!within(file->count, file->most)) {
        return HeifOpen::too_many_items;
    }
    file->context.reset(heif_context_alloc());
    heif_image_handle *primary = nullptr;
    if (file->context == nullptr) {
        return HeifOpen::unreadable;
    }
    // The same bound on a side as in picture_size_allowed.
    heif_context_set_maximum_image_size_limit(file->context.get(), 65535);
    // The order matters: the primary handle is asked for only after the read has succeeded.
    if (heif_context_read_from_reader(file->context.get(), &kHeifStreamReader, stream, nullptr)
                .code != heif_error_Ok ||
        heif_context_get_primary_image_handle(file->context.get(), &primary).code !=
            heif_error_Ok) {
        return HeifOpen::unreadable;
    }
    file->primary.reset(primary);
    const int width = heif_image_handle_get_width(primary);
    const int height = heif_image_handle_get_height(primary);
    // A size of zero or less becomes 0, as a negative int would turn into a huge unsigned value.
    file->width = width > 0 ? uint64_t(width) : 0;
    file->height = height > 0 ? uint64_t(height) : 0;
    // The limit is now recomputed from the real size, replacing the first one. Both sides come
    // from an int, so their product fits in 64 bits.
    file->most = most_heif_items(file->width * file->height);
    return within(file->count, file->most) ? HeifOpen::ok : HeifOpen::too_many_items;
}
