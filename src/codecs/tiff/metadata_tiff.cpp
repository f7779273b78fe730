// SPDX-License-Identifier: GPL-3.0-or-later
// TIFF metadata with libtiff: the ICC profile tag and the Orientation tag
// of the first page, and the facts among its own tags (Make, Model,
// DateTime) and in its EXIF directory, made into an EXIF block with
// libexif. A TIFF is one whole TIFF structure, not a block that can be
// copied out, so its fields are read one by one; only the directories are
// read, never the pixel data.
#include <cstring>
#include <string>

#include <libexif/exif-tag.h>

#include "codecs/common/exif_block.h"
#include "codecs/common/metadata_readers.h"
#include "codecs/tiff/tiff_format.h"
#include "codecs/tiff/tiff_stream.h"
#include "pixels/decode_limits.h"

namespace {

// The directories' single allocations (a strip table, a profile) stay
// below this here; a page that needs more gives no metadata.
constexpr tmsize_t kMaxMetadataAllocation = tmsize_t{64} << 20;

// The text of an ASCII tag of the current directory, or empty.
std::string text_tag(TIFF *tif, uint32_t tag) {
    const TIFFField *field = TIFFFindField(tif, tag, TIFF_ANY);
    char *text = nullptr;
    if (field == nullptr || TIFFFieldDataType(field) != TIFF_ASCII || TIFFFieldPassCount(field) ||
        TIFFGetField(tif, tag, &text) == 0 || text == nullptr) {
        return std::string();
    }
    return std::string(text, strnlen(text, 4096));
}

// The value of a single RATIONAL tag of the current directory, which
// libtiff gives as a float or a double by the field's own definition; 0
// when absent.
double rational_tag(TIFF *tif, uint32_t tag) {
    const TIFFField *field = TIFFFindField(tif, tag, TIFF_ANY);
    if (field == nullptr || TIFFFieldPassCount(field)) {
        return 0;
    }
    if (TIFFFieldSetGetSize(field) == sizeof(double)) {
        double value = 0;
        return TIFFGetField(tif, tag, &value) != 0 ? value : 0;
    }
    if (TIFFFieldSetGetSize(field) == sizeof(float)) {
        float value = 0;
        return TIFFGetField(tif, tag, &value) != 0 ? value : 0;
    }
    return 0;
}

// The first value of a SHORT array tag counted in 16 bits; 0 when absent.
uint16_t first_short(TIFF *tif, uint32_t tag) {
    const TIFFField *field = TIFFFindField(tif, tag, TIFF_ANY);
    uint16_t count = 0;
    uint16_t *values = nullptr;
    if (field == nullptr || !TIFFFieldPassCount(field) || TIFFFieldSetGetCountSize(field) != 2 ||
        TIFFFieldSetGetSize(field) != 2 || TIFFGetField(tif, tag, &count, &values) == 0 ||
        count == 0 || values == nullptr) {
        return 0;
    }
    return values[0];
}

void add_text(ExifBlockBuilder &block, ExifIfd ifd, ExifTag tag, const std::string &text) {
    if (!text.empty()) {
        block.add_text(ifd, tag, text);
    }
}

// The fields of the EXIF directory at `offset`, which becomes the current
// directory.
void add_exif_directory(TIFF *tif, toff_t offset, ExifBlockBuilder &block) {
    if (TIFFReadEXIFDirectory(tif, offset) == 0) {
        return;
    }
    add_text(block, EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL,
             text_tag(tif, EXIFTAG_DATETIMEORIGINAL));
    add_text(block, EXIF_IFD_EXIF, EXIF_TAG_LENS_MODEL, text_tag(tif, EXIFTAG_LENSMODEL));
    block.add_rational(EXIF_IFD_EXIF, EXIF_TAG_EXPOSURE_TIME,
                       rational_tag(tif, EXIFTAG_EXPOSURETIME));
    block.add_rational(EXIF_IFD_EXIF, EXIF_TAG_FNUMBER, rational_tag(tif, EXIFTAG_FNUMBER));
    block.add_rational(EXIF_IFD_EXIF, EXIF_TAG_FOCAL_LENGTH,
                       rational_tag(tif, EXIFTAG_FOCALLENGTH));
    const uint16_t iso = first_short(tif, EXIFTAG_ISOSPEEDRATINGS);
    if (iso != 0) {
        block.add_short(EXIF_IFD_EXIF, EXIF_TAG_ISO_SPEED_RATINGS, iso);
    }
}

}  // namespace

void read_tiff_metadata(FILE *file, uint64_t, PictureMetadata *metadata) {
    const std::unique_ptr<TIFF, TiffCloser> tif(open_tiff(file, kMaxMetadataAllocation));
    if (tif == nullptr) {
        return;
    }
    uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_ORIENTATION, &orientation);
    // Out of range reads as upright, as the decoder takes it.
    metadata->orientation = orientation >= 1 && orientation <= 8 ? orientation : 1;
    uint32_t profile_length = 0;
    void *profile = nullptr;
    if (TIFFGetField(tif.get(), TIFFTAG_ICCPROFILE, &profile_length, &profile) != 0) {
        keep_icc_profile(static_cast<const uint8_t *>(profile), profile_length, metadata);
    }
    ExifBlockBuilder block;
    add_text(block, EXIF_IFD_0, EXIF_TAG_MAKE, text_tag(tif.get(), TIFFTAG_MAKE));
    add_text(block, EXIF_IFD_0, EXIF_TAG_MODEL, text_tag(tif.get(), TIFFTAG_MODEL));
    add_text(block, EXIF_IFD_0, EXIF_TAG_DATE_TIME, text_tag(tif.get(), TIFFTAG_DATETIME));
    toff_t exif_offset = 0;
    if (TIFFGetField(tif.get(), TIFFTAG_EXIFIFD, &exif_offset) != 0 && exif_offset != 0) {
        add_exif_directory(tif.get(), exif_offset, block);
    }
    const std::vector<uint8_t> bytes = block.bytes();
    keep_exif_block(bytes.data(), bytes.size(), metadata);
}
