// SPDX-License-Identifier: GPL-3.0-or-later
// HEIC and AVIF decoding with libheif: the primary picture as 8-bit RGB.
// libheif applies the file's rotation and mirror boxes (irot/imir), which
// is how HEIF stores "upright"; its EXIF orientation is not applied again.
// Also which files of the family browsers show (AVIF), and libheif's
// version.
#include <libheif/heif.h>

#include <cstring>
#include <string>
#include <utility>

#include "codecs/common/decoder.h"
#include "codecs/common/version_text.h"
#include "codecs/heif/heif_format.h"
#include "codecs/heif/heif_stream.h"
#include "file/report.h"
#include "pixels/decode_limits.h"

namespace {

struct ImageRelease {
    void operator()(heif_image *image) const { heif_image_release(image); }
};

bool failed(const heif_error &error) {
    if (error.code == heif_error_Ok) {
        return false;
    }
    report_library_text("HEIF", error.message != nullptr ? error.message : "error");
    return true;
}

DecodeStatus copy_rows(const heif_image *image, Picture *picture) {
    int stride = 0;
    const uint8_t *plane = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
    if (plane == nullptr ||
        heif_image_get_width(image, heif_channel_interleaved) != picture->width ||
        heif_image_get_height(image, heif_channel_interleaved) != picture->height ||
        stride < picture->width * 3) {
        return DecodeStatus::bad_data;
    }
    const size_t row_bytes = size_t(picture->width) * 3;
    for (int y = 0; y < picture->height; ++y) {
        std::memcpy(picture->data.get() + size_t(y) * row_bytes, plane + size_t(y) * stride,
                    row_bytes);
    }
    return DecodeStatus::ok;
}

}  // namespace

DecodeStatus decode_heif(const DecodeInput &input, Picture *picture) {
    // The pixels are the last thing read of a file: it is not kept.
    HeifFile file;
    const HeifOpen opened = open_heif(input.file, input.size, &file);
    if (opened != HeifOpen::ok) {
        if (opened == HeifOpen::too_many_items) {
            report_library_text("HEIF", "more items than its size allows");
        }
        return DecodeStatus::bad_header;
    }
    // The handle's size is the displayed one (after rotation and cropping).
    const uint64_t width = file.width;
    const uint64_t height = file.height;
    if (width < 1 || height < 1 || !picture_size_allowed(width, height)) {
        return DecodeStatus::bad_header;
    }
    // libheif has no stop inside a decode: a cancelled one ends here, and
    // one in progress runs to its end (bounded by the size and the count
    // of tiles checked above).
    if (decode_cancelled()) {
        return DecodeStatus::bad_data;
    }
    heif_image *image_pointer = nullptr;
    if (failed(heif_decode_image(file.primary.get(), &image_pointer, heif_colorspace_RGB,
                                 heif_chroma_interleaved_RGB, nullptr))) {
        return DecodeStatus::bad_data;
    }
    std::unique_ptr<heif_image, ImageRelease> image(image_pointer);
    const DecodeStatus allocated = allocate_rgb_for_overwrite(picture, width, height);
    if (allocated != DecodeStatus::ok) {
        return allocated;
    }
    return copy_rows(image.get(), picture);
}

namespace {

// "16385 items, at most 1137 for its size" (or references).
std::string too_many_text(const HeifFile &file) {
    const bool items = file.count.items > file.most;
    return std::to_string(items ? file.count.items : file.count.references) +
           (items ? " items" : " item references") + ", at most " + std::to_string(file.most) +
           (file.width != 0 ? " for its size" : "");
}

}  // namespace

bool cost_heif(const DecodeInput &input, PictureCost *cost) {
    HeifFile file;
    const HeifOpen opened = open_heif(input.file, input.size, &file);
    if (opened == HeifOpen::unreadable) {
        return false;
    }
    cost->width = file.width;
    cost->height = file.height;
    if (opened == HeifOpen::too_many_items) {
        cost->refused = true;
        cost->detail = too_many_text(file);
        return true;
    }
    // libheif's own RGB picture, its YUV planes and the codec's frames.
    cost->bytes = cost->width * cost->height * 8 + (uint64_t{4} << 20);
    // Its metadata or its pixels are read next.
    keep_heif(std::move(file));
    return true;
}

bool sniff_heif(const uint8_t *head, size_t length) {
    if (length < 12 || std::memcmp(head + 4, "ftyp", 4) != 0) {
        return false;
    }
    // Brands libheif knows but calls unsupported (such as image sequences)
    // still go to it: their primary picture may decode.
    return heif_check_filetype(head, static_cast<int>(length)) != heif_filetype_no;
}

bool heif_shown_by_browsers(const uint8_t *head, size_t length) {
    // An ISO media file that names AVIF among its brands (the major brand
    // or a compatible one in the head): browsers show it, unlike the other
    // files of the HEIF family. A file of AVIF pictures that does not say
    // so is taken as one they may not show.
    if (length < 12) {
        return false;
    }
    const size_t box = (size_t(head[0]) << 24) | (size_t(head[1]) << 16) | (size_t(head[2]) << 8) |
                       size_t(head[3]);
    const size_t end = box < length ? box : length;
    for (size_t at = 8; at + 4 <= end; at += at == 8 ? 8 : 4) {
        if (std::memcmp(head + at, "avif", 4) == 0 || std::memcmp(head + at, "avis", 4) == 0) {
            return true;
        }
    }
    return false;
}

std::string heif_library_version() {
    return "heif " + first_line_of(heif_get_version());
}
