// The table of picture formats (each found by its first bytes, never by its
// name), the size limits and the buffers the decoders share.
#include <libheif/heif.h>

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "picture/decode_limits.h"
#include "picture/decoder.h"

namespace {

bool starts_with(const uint8_t *head, size_t length, const char *magic, size_t magic_length) {
    return length >= magic_length && std::memcmp(head, magic, magic_length) == 0;
}

bool sniff_jpeg(const uint8_t *head, size_t length) {
    return starts_with(head, length, "\xFF\xD8\xFF", 3);
}

bool sniff_png(const uint8_t *head, size_t length) {
    return starts_with(head, length, "\x89PNG\r\n\x1A\n", 8);
}

bool sniff_gif(const uint8_t *head, size_t length) {
    return starts_with(head, length, "GIF87a", 6) || starts_with(head, length, "GIF89a", 6);
}

bool sniff_webp(const uint8_t *head, size_t length) {
    return length >= 12 && std::memcmp(head, "RIFF", 4) == 0 &&
           std::memcmp(head + 8, "WEBP", 4) == 0;
}

bool sniff_tiff(const uint8_t *head, size_t length) {
    // Classic TIFF (42) and BigTIFF (43), either byte order.
    return starts_with(head, length, "II*\0", 4) || starts_with(head, length, "MM\0*", 4) ||
           starts_with(head, length, "II+\0", 4) || starts_with(head, length, "MM\0+", 4);
}

bool sniff_heif(const uint8_t *head, size_t length) {
    if (length < 12 || std::memcmp(head + 4, "ftyp", 4) != 0) {
        return false;
    }
    // Brands libheif knows but calls unsupported (such as image sequences)
    // still go to it: their primary picture may decode.
    return heif_check_filetype(head, static_cast<int>(length)) != heif_filetype_no;
}

// A buffer the caller fills itself, or null when the memory is not there.
std::unique_ptr<uint8_t[]> uncleared_bytes(size_t count) {
    try {
        return std::make_unique_for_overwrite<uint8_t[]>(count);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

std::atomic<uint64_t> pixel_limit{kDefaultMaxPixels};
constexpr uintptr_t kHugePage = uintptr_t{2} << 20;

const PictureFormat kFormats[] = {
    {"JPEG", sniff_jpeg, decode_jpeg, cost_jpeg}, {"PNG", sniff_png, decode_png, cost_png},
    {"GIF", sniff_gif, decode_gif, cost_gif},     {"WebP", sniff_webp, decode_webp, cost_webp},
    {"TIFF", sniff_tiff, decode_tiff, cost_tiff}, {"HEIF", sniff_heif, decode_heif, cost_heif},
};

}  // namespace

const PictureFormat *find_picture_format(const uint8_t *head, size_t length) {
    for (const PictureFormat &format : kFormats) {
        if (format.sniff(head, length)) {
            return &format;
        }
    }
    return nullptr;
}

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

bool picture_size_allowed(uint64_t width, uint64_t height) {
    if (width < 1 || height < 1 || width > 65535 || height > 65535) {
        return false;
    }
    const uint64_t limit = pixel_limit;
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
