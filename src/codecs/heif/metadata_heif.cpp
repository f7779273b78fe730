// SPDX-License-Identifier: GPL-3.0-or-later
// HEIF metadata with libheif: the primary picture's Exif item and its raw
// colour profile ('prof' or 'rICC'), each read only when its size is within
// bounds. The picture's orientation is its own rotation boxes, which
// libheif applies when decoding, so none is reported here.
#include <cstring>
#include <utility>
#include <vector>

#include "codecs/common/metadata_readers.h"
#include "codecs/heif/heif_format.h"
#include "codecs/heif/heif_stream.h"
#include "pixels/decode_limits.h"

namespace {

// An Exif item starts with the big-endian offset of the TIFF header from
// the end of that field (past an "Exif\0\0" most writers put there).
constexpr size_t kExifOffsetField = 4;

void read_exif(heif_image_handle *handle, PictureMetadata *metadata) {
    heif_item_id id = 0;
    if (heif_image_handle_get_list_of_metadata_block_IDs(handle, "Exif", &id, 1) != 1) {
        return;
    }
    const size_t size = heif_image_handle_get_metadata_size(handle, id);
    if (size < kExifOffsetField || size > kMaxExifBytes + kExifOffsetField + 64) {
        return;
    }
    std::vector<uint8_t> item(size);
    if (heif_image_handle_get_metadata(handle, id, item.data()).code != heif_error_Ok) {
        return;
    }
    const uint64_t offset = uint64_t{item[0]} << 24 | uint64_t{item[1]} << 16 |
                            uint64_t{item[2]} << 8 | uint64_t{item[3]};
    if (offset > size - kExifOffsetField) {
        return;
    }
    const size_t start = kExifOffsetField + static_cast<size_t>(offset);
    keep_exif_block(item.data() + start, size - start, metadata);
}

void read_profile(heif_image_handle *handle, PictureMetadata *metadata) {
    const heif_color_profile_type type = heif_image_handle_get_color_profile_type(handle);
    if (type != heif_color_profile_type_prof && type != heif_color_profile_type_rICC) {
        return;
    }
    const size_t size = heif_image_handle_get_raw_color_profile_size(handle);
    if (size == 0 || size > kMaxIccProfileBytes) {
        return;
    }
    std::vector<uint8_t> profile(size);
    if (heif_image_handle_get_raw_color_profile(handle, profile.data()).code == heif_error_Ok) {
        keep_icc_profile(profile.data(), profile.size(), metadata);
    }
}

}  // namespace

void read_heif_metadata(FILE *file, uint64_t size, PictureMetadata *metadata) {
    HeifFile heif;
    if (open_heif(file, size, &heif) != HeifOpen::ok) {
        return;
    }
    read_exif(heif.primary.get(), metadata);
    read_profile(heif.primary.get(), metadata);
    // Its pixels are read next.
    keep_heif(std::move(heif));
}
