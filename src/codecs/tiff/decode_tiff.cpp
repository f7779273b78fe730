// SPDX-License-Identifier: GPL-3.0-or-later
// TIFF decoding with libtiff's RGBA reader (any photometric and compression
// it can turn into RGB), the first page, a band of rows at a time or, for
// tall strips, a row at a time, turned upright by the Orientation tag.
// Also libtiff's version.
#include <tiffio.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "codecs/common/decoder.h"
#include "codecs/common/row_band.h"
#include "codecs/common/version_text.h"
#include "codecs/tiff/tiff_format.h"
#include "codecs/tiff/tiff_jpeg.h"
#include "codecs/tiff/tiff_stream.h"
#include "file/report.h"
#include "pixels/decode_limits.h"
#include "pixels/orientation.h"

namespace {

// libtiff's single allocations stay below this (a strip, a tile, a table).
constexpr tmsize_t kMaxSingleAllocation = tmsize_t{256} << 20;
// Rows read into the RGBA band per call, at least: a band is made of whole
// strips or tiles, since some codecs (old-style JPEG) cannot start inside one.
constexpr uint32_t kBandRows = 64;
constexpr uint32_t kStripParts = 4;
// What libtiff reads ahead of a row of a strip read by rows, and the
// codec's state, at most.
constexpr uint64_t kRowReadBytes = uint64_t{1} << 20;

struct RgbaImageEnd {
    void operator()(TIFFRGBAImage *image) const { TIFFRGBAImageEnd(image); }
};

uint32_t rows_per_strip(TIFF *tif, uint32_t height) {
    uint32_t rows = height;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rows);
    return rows == 0 || rows > height ? height : rows;
}

// Whether the rows are read one at a time (TIFFReadScanline): strips
// taller than a band, of interleaved whole pixels, in a codec that decodes
// a strip from its start in order. Such a strip is never held whole nor
// decoded again for every band: a picture stored in one strip of hundreds
// of megabytes costs a few rows. Old-style JPEG, subsampled YCbCr (whose
// rows come in blocks) and separate planes are read in bands.
bool reads_rows(TIFF *tif, uint32_t height) {
    uint16_t compression = COMPRESSION_NONE, photometric = PHOTOMETRIC_RGB;
    uint16_t planar = PLANARCONFIG_CONTIG, horizontal = 1, vertical = 1;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_YCBCRSUBSAMPLING, &horizontal, &vertical);
    // libtiff's JPEG codec hands YCbCr out as RGB rows to the RGBA reader.
    const bool whole_pixels = photometric != PHOTOMETRIC_YCBCR || compression == COMPRESSION_JPEG ||
                              (horizontal == 1 && vertical == 1);
    return !TIFFIsTiled(tif) && planar == PLANARCONFIG_CONTIG && compression != COMPRESSION_OJPEG &&
           whole_pixels && rows_per_strip(tif, height) > kBandRows;
}

// Rows per band of a tall strip read in parts: libtiff decodes a strip from
// its start for every band, so the bands are made few enough (at most
// kStripParts a strip) that a strip costs a few passes over its data.
uint32_t strip_band_rows(uint32_t strip_rows) {
    return std::max(kBandRows, (strip_rows + kStripParts - 1) / kStripParts);
}

// Rows per band of a picture not read by rows. Old-style JPEG and YCbCr
// strips and all tiles are read whole (their codecs or layouts cannot start
// inside one); other strips 64 rows at a time, or in four parts when that
// is more (tall strips of separate planes).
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
        unit = rows_per_strip(tif, height);
    }
    if (unit == 0 || unit >= height) {
        return whole_units ? height : strip_band_rows(height);
    }
    if (unit >= kBandRows) {
        return whole_units ? unit : strip_band_rows(unit);
    }
    return std::min(height, kBandRows / unit * unit);
}

// How the picture is read and what that holds besides the picture or the
// row sink.
struct TiffWork {
    bool byRows = false;
    uint32_t bandHeight = 0;  // rows of the RGBA band (1 when read by rows)
    uint64_t bytes = 0;
    bool fits = false;  // within libtiff's single allocation and our limit
};

// A band read holds the RGBA band and the strip or tile libtiff decodes
// into, which is whole: a band lower in a strip is decoded from the
// strip's start. A row read holds the stored row, its RGBA and RGB rows
// and libtiff's read-ahead. JPEG data adds what libjpeg keeps.
TiffWork plan_work(TIFF *tif, uint32_t width, uint32_t height, uint64_t jpegBytes) {
    TiffWork work;
    bool readable = true;
    work.byRows = reads_rows(tif, height);
    if (work.byRows) {
        work.bandHeight = 1;
        work.bytes =
            static_cast<uint64_t>(TIFFScanlineSize64(tif)) + uint64_t{width} * 7 + kRowReadBytes;
    } else {
        work.bandHeight = band_rows(tif, height);
        const uint64_t unit = TIFFIsTiled(tif) ? TIFFTileSize64(tif) : TIFFStripSize64(tif);
        readable = unit <= static_cast<uint64_t>(kMaxSingleAllocation);
        work.bytes = uint64_t{width} * work.bandHeight * sizeof(uint32_t) + unit;
    }
    work.bytes += jpegBytes;
    work.fits = readable && work.bytes <= decoder_memory_limit();
    return work;
}

// The JPEG header inside a JPEG-compressed file, checked as a .jpg file's
// is: its declared size under the cap, libjpeg's storage within the limit.
// `jpeg` gets its cost (nothing for other compressions); false when it is
// refused.
bool jpeg_data_allowed(TIFF *tif, FILE *file, PictureCost *jpeg) {
    if (!tiff_jpeg_cost(tif, file, jpeg)) {
        *jpeg = PictureCost{};
        return true;
    }
    return !jpeg->refused;
}

// Turns one row of libtiff's ABGR pixels into RGB.
void abgr_to_rgb(const uint32_t *abgr, uint32_t width, uint8_t *rgb) {
    for (uint32_t x = 0; x < width; ++x) {
        rgb[x * 3] = static_cast<uint8_t>(TIFFGetR(abgr[x]));
        rgb[x * 3 + 1] = static_cast<uint8_t>(TIFFGetG(abgr[x]));
        rgb[x * 3 + 2] = static_cast<uint8_t>(TIFFGetB(abgr[x]));
    }
}

// Where the rows go: placed upright in the picture, or handed to a row
// band (a picture stored upright).
class RowTarget {
  public:
    RowTarget(Picture *picture, uint32_t width, uint32_t height, int orientation, RowBand *rowBand)
        : width_(width),
          rowBand_(rowBand),
          row_(rowBand != nullptr ? 0 : size_t{width} * 3),
          writer_(picture->data.get(), static_cast<int>(width), static_cast<int>(height),
                  orientation) {}

    // Takes stored row `y` as ABGR pixels. False when the sink gave up.
    bool put(uint32_t y, const uint32_t *abgr) {
        if (rowBand_ == nullptr) {
            abgr_to_rgb(abgr, width_, row_.data());
            writer_.put_row(static_cast<int>(y), row_.data());
            return true;
        }
        abgr_to_rgb(abgr, width_, rowBand_->next_row());
        return rowBand_->filled(1);
    }

    bool finish() { return rowBand_ == nullptr || rowBand_->flush(); }

  private:
    uint32_t width_;
    RowBand *rowBand_;
    std::vector<uint8_t> row_;
    UprightWriter writer_;
};

// Reads the picture band by band into `target`.
DecodeStatus read_bands(TIFFRGBAImage *image, uint32_t bandHeight, RowTarget &target) {
    const uint32_t width = image->width;
    const uint32_t height = image->height;
    // The band is left uncleared: libtiff writes each of its pixels, and
    // memory is only taken as the rows arrive, not before a byte is read.
    const std::unique_ptr<uint32_t[]> band =
        std::make_unique_for_overwrite<uint32_t[]>(size_t{width} * bandHeight);
    for (uint32_t top = 0; top < height; top += bandHeight) {
        const uint32_t rows = height - top < bandHeight ? height - top : bandHeight;
        image->row_offset = static_cast<int>(top);
        image->col_offset = 0;
        if (decode_cancelled() || !TIFFRGBAImageGet(image, band.get(), width, rows)) {
            return DecodeStatus::bad_data;
        }
        for (uint32_t y = 0; y < rows; ++y) {
            if (!target.put(top + y, band.get() + size_t{y} * width)) {
                return DecodeStatus::sink_refused;
            }
        }
    }
    return target.finish() ? DecodeStatus::ok : DecodeStatus::sink_refused;
}

// Reads the picture a stored row at a time, each turned into ABGR by the
// RGBA reader's own routine for its layout (the one its bands use, asked
// for a band of one row), so the pixels are those of a band read.
DecodeStatus read_rows(TIFFRGBAImage *image, RowTarget &target) {
    const uint32_t width = image->width;
    std::vector<uint8_t> stored(static_cast<size_t>(TIFFScanlineSize64(image->tif)));
    std::vector<uint32_t> abgr(width);
    for (uint32_t y = 0; y < image->height; ++y) {
        if (decode_cancelled() || TIFFReadScanline(image->tif, stored.data(), y, 0) < 0) {
            return DecodeStatus::bad_data;
        }
        image->put.contig(image, abgr.data(), 0, y, width, 1, 0, 0, stored.data());
        if (!target.put(y, abgr.data())) {
            return DecodeStatus::sink_refused;
        }
    }
    return target.finish() ? DecodeStatus::ok : DecodeStatus::sink_refused;
}

uint16_t stored_orientation(TIFF *tif) {
    uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
    return orientation < 1 || orientation > 8 ? ORIENTATION_TOPLEFT : orientation;
}

}  // namespace

DecodeStatus decode_tiff(const DecodeInput &input, Picture *picture) {
    std::unique_ptr<TIFF, TiffCloser> tif(open_tiff(input.file, kMaxSingleAllocation));
    if (tif == nullptr) {
        return DecodeStatus::bad_header;
    }
    PictureCost jpeg;
    if (!jpeg_data_allowed(tif.get(), input.file, &jpeg)) {
        report_library_text("TIFF", "its JPEG data is too large to decode");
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
    const uint16_t orientation = stored_orientation(tif.get());
    // Asking for the stored orientation keeps libtiff from flipping rows:
    // the turn is ours, including the transposed ones libtiff leaves out.
    image.req_orientation = orientation;
    const bool swap = orientation_swaps_axes(orientation);
    if (!picture_size_allowed(image.width, image.height)) {
        return DecodeStatus::bad_header;
    }
    const TiffWork work = plan_work(tif.get(), image.width, image.height, jpeg.bytes);
    if (!work.fits) {
        report_library_text("TIFF", "its strips or tiles need too much memory");
        return DecodeStatus::bad_header;
    }
    // A picture stored upright streams its rows to a row sink; a turned one
    // is placed whole, and the loader hands its rows on.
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
        RowTarget target(picture, image.width, image.height, orientation,
                         streamed ? &rowBand : nullptr);
        return work.byRows ? read_rows(&image, target)
                           : read_bands(&image, work.bandHeight, target);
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
    PictureCost jpeg;
    if (!jpeg_data_allowed(tif.get(), input.file, &jpeg)) {
        // Named by the size its JPEG data declares, where that is larger:
        // that is the size refused.
        cost->width = std::max<uint64_t>(width, jpeg.width);
        cost->height = std::max<uint64_t>(height, jpeg.height);
        cost->refused = true;
        return true;
    }
    // A picture stored upright (or with an orientation out of range, read
    // as upright) streams its rows.
    cost->streams = stored_orientation(tif.get()) == ORIENTATION_TOPLEFT;
    const TiffWork work = plan_work(tif.get(), width, height, jpeg.bytes);
    cost->refused = !work.fits;
    cost->bytes = work.bytes;
    return true;
}

bool sniff_tiff(const uint8_t *head, size_t length) {
    // Classic TIFF (42) and BigTIFF (43), either byte order.
    return head_starts_with(head, length, "II*\0", 4) ||
           head_starts_with(head, length, "MM\0*", 4) ||
           head_starts_with(head, length, "II+\0", 4) || head_starts_with(head, length, "MM\0+", 4);
}

std::string tiff_library_version() {
    // libtiff's version text runs over several lines.
    return "tiff " + first_line_of(TIFFGetVersion());
}
