// SPDX-License-Identifier: GPL-3.0-or-later
// The table of picture formats, each found by its first bytes (never by its
// name); each format's functions live in its folder.
#include "codecs/formats.h"

#include "codecs/gif/gif_format.h"
#include "codecs/heif/heif_format.h"
#include "codecs/jpeg/jpeg_format.h"
#include "codecs/png/png_format.h"
#include "codecs/tiff/tiff_format.h"
#include "codecs/webp/webp_format.h"

namespace {

// One line a format: name, sniff, decode, header cost, metadata, whether
// browsers show it and animate it, the library's version. The order is the
// one in which the sniffers are asked, and that of the versions' line.
// clang-format off
const PictureFormat kFormats[] = {
    {"JPEG", sniff_jpeg, decode_jpeg, cost_jpeg, read_jpeg_metadata, always_shown, nullptr, jpeg_library_version},
    {"PNG", sniff_png, decode_png, cost_png, read_png_metadata, always_shown, nullptr, png_library_version},
    {"GIF", sniff_gif, decode_gif, cost_gif, nullptr, always_shown, gif_animated, gif_library_version},
    {"WebP", sniff_webp, decode_webp, cost_webp, read_webp_metadata, always_shown, webp_animated, webp_library_version},
    {"TIFF", sniff_tiff, decode_tiff, cost_tiff, read_tiff_metadata, never_shown, nullptr, tiff_library_version},
    {"HEIF", sniff_heif, decode_heif, cost_heif, read_heif_metadata, heif_shown_by_browsers, nullptr, heif_library_version},
};
// clang-format on

}  // namespace

const PictureFormat *find_picture_format(const uint8_t *head, size_t length) {
    for (const PictureFormat &format : kFormats) {
        if (format.sniff(head, length)) {
            return &format;
        }
    }
    return nullptr;
}

std::span<const PictureFormat> picture_formats() {
    return kFormats;
}
