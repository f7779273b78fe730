// SPDX-License-Identifier: GPL-3.0-or-later
// HEIC and AVIF decoding with libheif: the primary picture as 8-bit RGB.
// libheif applies the file's rotation and mirror boxes (irot/imir), which
// is how HEIF stores "upright"; its EXIF orientation is not applied again.
#include <libheif/heif.h>

#include <cstring>

#include "file/report.h"
#include "picture/decode_limits.h"
#include "picture/decoder.h"
#include "picture/heif_stream.h"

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

DecodeStatus decode_heif(const DecodeInput &input, Picture *picture) {
    HeifStream stream{input.file, input.size};
    HeifContext context(heif_context_alloc());
    if (context == nullptr) {
        return DecodeStatus::no_buffer;
    }
    heif_context_set_maximum_image_size_limit(context.get(), 65535);
    heif_image_handle *handle_pointer = nullptr;
    if (failed(
            heif_context_read_from_reader(context.get(), &kHeifStreamReader, &stream, nullptr)) ||
        failed(heif_context_get_primary_image_handle(context.get(), &handle_pointer))) {
        return DecodeStatus::bad_header;
    }
    HeifHandle handle(handle_pointer);
    // The handle's size is the displayed one (after rotation and cropping).
    const int width = heif_image_handle_get_width(handle.get());
    const int height = heif_image_handle_get_height(handle.get());
    if (width < 1 || height < 1 || !picture_size_allowed(uint64_t(width), uint64_t(height))) {
        return DecodeStatus::bad_header;
    }
    // libheif has no stop inside a decode: a cancelled one ends here, and
    // one in progress runs to its end (bounded by the size checked above).
    if (decode_cancelled()) {
        return DecodeStatus::bad_data;
    }
    heif_image *image_pointer = nullptr;
    if (failed(heif_decode_image(handle.get(), &image_pointer, heif_colorspace_RGB,
                                 heif_chroma_interleaved_RGB, nullptr))) {
        return DecodeStatus::bad_data;
    }
    std::unique_ptr<heif_image, ImageRelease> image(image_pointer);
    const DecodeStatus allocated =
        allocate_rgb_for_overwrite(picture, uint64_t(width), uint64_t(height));
    if (allocated != DecodeStatus::ok) {
        return allocated;
    }
    return copy_rows(image.get(), picture);
}

bool cost_heif(const DecodeInput &input, PictureCost *cost) {
    HeifStream stream{input.file, input.size};
    HeifContext context(heif_context_alloc());
    heif_image_handle *handle_pointer = nullptr;
    if (context == nullptr ||
        heif_context_read_from_reader(context.get(), &kHeifStreamReader, &stream, nullptr).code !=
            heif_error_Ok ||
        heif_context_get_primary_image_handle(context.get(), &handle_pointer).code !=
            heif_error_Ok) {
        return false;
    }
    HeifHandle handle(handle_pointer);
    const int width = heif_image_handle_get_width(handle.get());
    const int height = heif_image_handle_get_height(handle.get());
    cost->width = width > 0 ? uint64_t(width) : 0;
    cost->height = height > 0 ? uint64_t(height) : 0;
    // libheif's own RGB picture, its YUV planes and the codec's frames.
    cost->bytes = cost->width * cost->height * 8 + (uint64_t{4} << 20);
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

}  // namespace

const PictureFormat kHeifFormat = {"HEIF", sniff_heif, decode_heif, cost_heif};
