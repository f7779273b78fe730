// SPDX-License-Identifier: GPL-3.0-or-later
// The checks every EXIF block and colour profile a format's metadata reader
// finds passes before it is kept.
#include "codecs/common/metadata_readers.h"

#include <cstring>

#include "codecs/common/icc_profile.h"
#include "pixels/decode_limits.h"

void keep_exif_block(const uint8_t *bytes, size_t length, PictureMetadata *metadata) {
    if (length >= 6 && std::memcmp(bytes, "Exif\0\0", 6) == 0) {
        bytes += 6;
        length -= 6;
    }
    const bool tiff =
        length >= 8 && (std::memcmp(bytes, "II*\0", 4) == 0 || std::memcmp(bytes, "MM\0*", 4) == 0);
    if (tiff && length <= kMaxExifBytes) {
        metadata->exif.assign(bytes, bytes + length);
    }
}

void keep_icc_profile(const uint8_t *profile, size_t length, PictureMetadata *metadata) {
    if (length <= kMaxIccProfileBytes && is_rgb_icc_profile(profile, length)) {
        metadata->iccProfile.assign(profile, profile + length);
    } else {
        metadata->iccProfile.clear();
    }
}
