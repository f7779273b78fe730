// SPDX-License-Identifier: GPL-3.0-or-later
// The table of picture formats, each found by its first bytes (never by its
// name); every entry lives beside its decoder.
#include "codecs/common/decoder.h"

namespace {

// The order in which the sniffers are asked.
const PictureFormat *const kFormats[] = {&kJpegFormat, &kPngFormat,  &kGifFormat,
                                         &kWebpFormat, &kTiffFormat, &kHeifFormat};

}  // namespace

const PictureFormat *find_picture_format(const uint8_t *head, size_t length) {
    for (const PictureFormat *format : kFormats) {
        if (format->sniff(head, length)) {
            return format;
        }
    }
    return nullptr;
}
