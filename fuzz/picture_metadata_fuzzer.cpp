// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the metadata reader and the picture facts: any bytes, read as a
// picture file and taken as an EXIF block of their own, must give only
// well-formed results (an orientation 1 to 8, a whole RGB profile, a
// block within its bound, facts of a line of text each), the same when
// read twice.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "codecs/common/icc_profile.h"
#include "codecs/picture_facts.h"
#include "codecs/picture_metadata.h"
#include "pixels/decode_limits.h"

namespace {

void check_text(const std::string &text) {
    if (text.size() > 96) {
        std::abort();
    }
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            std::abort();
        }
    }
}

void check_facts(const PictureMetadata &metadata) {
    const PictureFacts facts = picture_facts(metadata);
    check_text(facts.dateTaken);
    check_text(facts.camera);
    check_text(facts.lens);
    check_text(facts.exposure);
    if (!facts.dateTaken.empty() && facts.dateTaken.size() != 19) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const PictureMetadata metadata = read_picture_metadata_from_memory(data, size);
    if (metadata.orientation < 1 || metadata.orientation > 8) {
        std::abort();
    }
    if (!metadata.iccProfile.empty() &&
        !is_rgb_icc_profile(metadata.iccProfile.data(), metadata.iccProfile.size())) {
        std::abort();
    }
    const std::vector<uint8_t> &exif = metadata.exif;
    if (exif.size() > kMaxExifBytes ||
        (!exif.empty() && (exif.size() < 8 || (std::memcmp(exif.data(), "II*\0", 4) != 0 &&
                                               std::memcmp(exif.data(), "MM\0*", 4) != 0)))) {
        std::abort();
    }
    check_facts(metadata);
    // Read again, the same (a HEIF file's context is then the one kept
    // from the first read).
    const PictureMetadata again = read_picture_metadata_from_memory(data, size);
    if (again.exif != metadata.exif || again.iccProfile != metadata.iccProfile ||
        again.orientation != metadata.orientation) {
        std::abort();
    }
    // The bytes as an EXIF block themselves reach libexif's parser at once.
    PictureMetadata block;
    block.exif.assign(data, data + (size < kMaxExifBytes ? size : kMaxExifBytes));
    check_facts(block);
    return 0;
}
