// SPDX-License-Identifier: GPL-3.0-or-later
// TIFF decoding with libtiff's RGBA reader (any photometric and compression
// it can turn into RGB), the first page, a band of rows at a time, turned
// upright by the Orientation tag.
#include <tiffio.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "file/report.h"
#include "picture/decode_limits.h"
#include "picture/decoder.h"
#include "picture/orientation.h"
#include "picture/row_band.h"
#include "picture/tiff_stream.h"

namespace {

// libtiff's single allocations stay below this (a strip, a tile, a table).
constexpr tmsize_t kMaxSingleAllocation = tmsize_t{256} << 20;
// Rows read into the RGBA band per call, at least: a band is made of whole
// strips or tiles, since some codecs (old-style JPEG) cannot start inside one.
constexpr uint32_t kBandRows = 64;
constexpr uint32_t kStripParts = 4;

struct RgbaImageEnd {
    void operator()(TIFFRGBAImage *image) const { TIFFRGBAImageEnd(image); }
};

// Rows per band of a tall strip read in parts: libtiff decodes a strip from
// its start for every band, so the bands are made few enough (at most
// kStripParts a strip) that a strip costs a few passes over its data.
uint32_t strip_band_rows(uint32_t strip_rows) {
    return std::max(kBandRows, (strip_rows + kStripParts - 1) / kStripParts);
}

// Rows per band. Old-style JPEG and YCbCr strips and all tiles are read
// whole (their codecs or layouts cannot start inside one); other strips are
// read 64 rows at a time, or in four parts when that is more, so that a
// picture stored in one huge strip needs neither an RGBA copy of itself nor
// a decode of the strip from its start for every 64 rows.
uint32_t band_rows(TIFF *tif, uint32_t height) {
    uint32_t unit = height;
    uint16_t compression = COMPRESSION_NONE, photometric = PHOTOMETRIC_RGB;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    const bool whole_units =
        TIFFIsTiled(tif) || compression == COMPRESSION_OJPEG || photometric == PHOTOMETRIC_YCBCR;
    if (TIFFIsTiled(tif)) {
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &unit);
    } else {
        TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &unit);
    }
    if (unit == 0 || unit >= height) {
        return whole_units ? height : strip_band_rows(height);
    }
    if (unit >= kBandRows) {
        return whole_units ? unit : strip_band_rows(unit);
    }
    return std::min(height, kBandRows / unit * unit);
}

// Bytes libtiff holds to decode one strip or tile (it refuses more than
// the single-allocation limit).
uint64_t unit_bytes(TIFF *tif) {
    const uint64_t bytes = TIFFIsTiled(tif) ? TIFFTileSize64(tif) : TIFFStripSize64(tif);
    return std::min<uint64_t>(bytes, kMaxSingleAllocation);
}

// Whether one band and one strip or tile fit in the decoder's memory.
bool band_fits(TIFF *tif, uint32_t width, uint32_t band_height) {
    const uint64_t band = uint64_t{width} * band_height * sizeof(uint32_t);
    if (band + unit_bytes(tif) > decoder_memory_limit()) {
        report_library_text("TIFF", "its strips or tiles need too much memory");
        return false;
    }
    return true;
}

// Turns one row of libtiff's ABGR pixels into RGB.
void abgr_to_rgb(const uint32_t *abgr, uint32_t width, uint8_t *rgb) {
    for (uint32_t x = 0; x < width; ++x) {
        rgb[x * 3] = static_cast<uint8_t>(TIFFGetR(abgr[x]));
        rgb[x * 3 + 1] = static_cast<uint8_t>(TIFFGetG(abgr[x]));
        rgb[x * 3 + 2] = static_cast<uint8_t>(TIFFGetB(abgr[x]));
    }
}

// Reads the picture band by band and places each row upright, or with a
// row band (a picture stored upright) hands each band's rows on as RGB.
DecodeStatus read_bands(TIFFRGBAImage *image, Picture *picture, int orientation, RowBand *rowBand) {
    const uint32_t width = image->width;
    const uint32_t height = image->height;
    const uint32_t band_height = band_rows(image->tif, height);
    // The band is left uncleared: libtiff writes each of its pixels, and
    // memory is only taken as the rows arrive, not before a byte is read.
    const std::unique_ptr<uint32_t[]> band =
        std::make_unique_for_overwrite<uint32_t[]>(size_t{width} * band_height);
    std::vector<uint8_t> row(rowBand != nullptr ? 0 : size_t{width} * 3);
    const UprightWriter writer(picture->data.get(), static_cast<int>(width),
                               static_cast<int>(height), orientation);
    for (uint32_t top = 0; top < height; top += band_height) {
        const uint32_t rows = height - top < band_height ? height - top : band_height;
        image->row_offset = static_cast<int>(top);
        image->col_offset = 0;
        if (decode_cancelled() || !TIFFRGBAImageGet(image, band.get(), width, rows)) {
            return DecodeStatus::bad_data;
        }
        for (uint32_t y = 0; y < rows; ++y) {
            const uint32_t *abgr = band.get() + size_t{y} * width;
            if (rowBand == nullptr) {
                abgr_to_rgb(abgr, width, row.data());
                writer.put_row(static_cast<int>(top + y), row.data());
                continue;
            }
            abgr_to_rgb(abgr, width, rowBand->next_row());
            if (!rowBand->filled(1)) {
                return DecodeStatus::sink_refused;
            }
        }
    }
    if (rowBand != nullptr && !rowBand->flush()) {
        return DecodeStatus::sink_refused;
    }
    return DecodeStatus::ok;
}

DecodeStatus decode_tiff(const DecodeInput &input, Picture *picture) {
    std::unique_ptr<TIFF, TiffCloser> tif(open_tiff(input.file, kMaxSingleAllocation));
    if (tif == nullptr) {
        return DecodeStatus::bad_header;
    }
    char message[1024];
    TIFFRGBAImage image;
    if (!TIFFRGBAImageOK(tif.get(), message) ||
        !TIFFRGBAImageBegin(&image, tif.get(), 1, message)) {
        report_library_text("TIFF", message);
        return DecodeStatus::bad_header;
    }
    std::unique_ptr<TIFFRGBAImage, RgbaImageEnd> ending(&image);
    uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_ORIENTATION, &orientation);
    if (orientation < 1 || orientation > 8) {
        orientation = ORIENTATION_TOPLEFT;
    }
    // Asking for the stored orientation keeps libtiff from flipping rows:
    // the turn is ours, including the transposed ones libtiff leaves out.
    image.req_orientation = orientation;
    const bool swap = orientation_swaps_axes(orientation);
    if (!picture_size_allowed(image.width, image.height) ||
        !band_fits(tif.get(), image.width, band_rows(tif.get(), image.height))) {
        return DecodeStatus::bad_header;
    }
    // A picture stored upright streams its bands' rows to a row sink; a
    // turned one is placed whole, and the loader hands its rows on.
    RowBand rowBand;
    const bool streamed = input.sink != nullptr && orientation == ORIENTATION_TOPLEFT;
    // Every row is written before success is reported.
    const DecodeStatus allocated =
        streamed ? rowBand.begin(input.sink, image.width, image.height)
                 : allocate_rgb_for_overwrite(picture, swap ? image.height : image.width,
                                              swap ? image.width : image.height);
    if (allocated != DecodeStatus::ok) {
        return allocated;
    }
    try {
        return read_bands(&image, picture, orientation, streamed ? &rowBand : nullptr);
    } catch (const std::bad_alloc &) {
        return DecodeStatus::no_buffer;
    }
}

bool cost_tiff(const DecodeInput &input, PictureCost *cost) {
    std::unique_ptr<TIFF, TiffCloser> tif(open_tiff(input.file, kMaxSingleAllocation));
    uint32_t width = 0, height = 0;
    if (tif == nullptr || !TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width) ||
        !TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height)) {
        return false;
    }
    cost->width = width;
    cost->height = height;
    if (!picture_size_allowed(width, height)) {
        cost->refused = true;
        return true;
    }
    uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_ORIENTATION, &orientation);
    // A picture stored upright (or with an orientation out of range, read
    // as upright) streams its bands' rows.
    cost->streams = orientation <= ORIENTATION_TOPLEFT || orientation > 8;
    const uint32_t band_height = band_rows(tif.get(), height);
    cost->refused = !band_fits(tif.get(), width, band_height);
    // The RGBA band, one strip or tile, and a row.
    cost->bytes =
        uint64_t{width} * band_height * sizeof(uint32_t) + unit_bytes(tif.get()) + width * 3;
    return true;
}

bool sniff_tiff(const uint8_t *head, size_t length) {
    // Classic TIFF (42) and BigTIFF (43), either byte order.
    return head_starts_with(head, length, "II*\0", 4) ||
           head_starts_with(head, length, "MM\0*", 4) ||
           head_starts_with(head, length, "II+\0", 4) || head_starts_with(head, length, "MM\0+", 4);
}

}  // namespace

const PictureFormat kTiffFormat = {"TIFF", sniff_tiff, decode_tiff, cost_tiff};
