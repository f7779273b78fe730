// SPDX-License-Identifier: GPL-3.0-or-later
// The JPEG header of a JPEG-compressed TIFF's first strip or tile, read
// through the JPEG format's own header cost.
#include "codecs/tiff/tiff_jpeg.h"

#include <sys/types.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "codecs/common/decoder.h"
#include "codecs/jpeg/jpeg_errors.h"
#include "codecs/jpeg/jpeg_format.h"
#include "file/regular_file.h"

namespace {

// The most bytes of a strip read to find its JPEG header: its markers
// before the first scan (tables, the frame header) fit many times over.
constexpr uint64_t kHeaderBytes = uint64_t{256} << 10;

// `length` bytes of `file` from `offset` (fewer at its end), or none.
std::string read_at(FILE *file, uint64_t offset, uint64_t length) {
    std::string bytes(static_cast<size_t>(length), '\0');
    if (offset > static_cast<uint64_t>(INT64_MAX) ||
        ::fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0) {
        return {};
    }
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    return bytes;
}

bool starts_with_marker(const std::string &bytes, unsigned char marker) {
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == marker;
}

// The tables-only stream of a new-style file without its end marker, so
// that the strip's data (without its start marker) follows it as one
// stream, which is what libtiff hands to libjpeg; empty when it has none.
std::string tables_prefix(TIFF *tif) {
    uint32_t count = 0;
    void *tables = nullptr;
    if (!TIFFGetField(tif, TIFFTAG_JPEGTABLES, &count, &tables) || tables == nullptr || count < 4) {
        return {};
    }
    std::string bytes(static_cast<const char *>(tables), count);
    if (!starts_with_marker(bytes, 0xD8) || static_cast<unsigned char>(bytes[count - 2]) != 0xFF ||
        static_cast<unsigned char>(bytes[count - 1]) != 0xD9) {
        return {};
    }
    bytes.resize(count - 2);
    return bytes;
}

// Where the JPEG stream to read starts and how long it is: the first
// strip or tile, or an old-style file's interchange stream.
bool jpeg_stream_place(TIFF *tif, uint16_t compression, uint64_t *offset, uint64_t *length) {
    if (compression == COMPRESSION_OJPEG) {
        uint64_t start = 0, bytes = 0;
        // Without an interchange stream libtiff makes the frame header
        // from the TIFF's own tags: its size is the TIFF's.
        if (!TIFFGetField(tif, TIFFTAG_JPEGIFOFFSET, &start) || start == 0) {
            return false;
        }
        TIFFGetField(tif, TIFFTAG_JPEGIFBYTECOUNT, &bytes);
        *offset = start;
        *length = bytes != 0 ? bytes : kHeaderBytes;
        return true;
    }
    *offset = TIFFGetStrileOffset(tif, 0);
    *length = TIFFGetStrileByteCount(tif, 0);
    return true;
}

// The most libjpeg may hold for one strip or tile of a new-style file,
// whatever its JPEG data declares: libtiff refuses JPEG data larger than
// its strip or tile or with another count of components, so a progressive
// one keeps at most the coefficients (two bytes a sample, in 8 x 8 blocks
// with a block of padding each way) of its strip's samples.
uint64_t most_segment_bytes(TIFF *tif) {
    uint32_t width = 0, height = 0;
    uint16_t samples = 1, planar = PLANARCONFIG_CONTIG;
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    if (TIFFIsTiled(tif)) {
        TIFFGetField(tif, TIFFTAG_TILEWIDTH, &width);
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &height);
    } else {
        uint32_t rows = 0;
        TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
        TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rows);
        height = rows != 0 ? std::min(height, rows) : height;
    }
    const uint64_t components = planar == PLANARCONFIG_CONTIG ? samples : 1;
    return components * (uint64_t{width} / 8 + 2) * (uint64_t{height} / 8 + 2) * DCTSIZE2 *
           sizeof(JCOEF);
}

// Reads the header of the stream `bytes` with the JPEG format's cost.
bool jpeg_header_cost(std::string &bytes, PictureCost *cost) {
    FileStream stream(::fmemopen(bytes.data(), bytes.size(), "rb"));
    if (stream == nullptr) {
        return false;
    }
    const DecodeInput input{stream.get(), bytes.size(), nullptr, nullptr};
    return cost_jpeg(input, cost);
}

}  // namespace

bool tiff_jpeg_cost(TIFF *tif, FILE *file, PictureCost *cost) {
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    uint64_t offset = 0, length = 0;
    if ((compression != COMPRESSION_JPEG && compression != COMPRESSION_OJPEG) ||
        !jpeg_stream_place(tif, compression, &offset, &length)) {
        return false;
    }
    std::string strip = read_at(file, offset, std::min(length, kHeaderBytes));
    std::string stream = compression == COMPRESSION_JPEG ? tables_prefix(tif) : std::string();
    if (!starts_with_marker(strip, 0xD8)) {
        // No JPEG data at all: libtiff's codec fails on it as we would.
        return false;
    }
    stream += stream.empty() ? strip : strip.substr(2);
    PictureCost header;
    if (!jpeg_header_cost(stream, &header)) {
        // A header cut by our read cannot be bounded; one that ends in the
        // strip itself is broken, and libtiff's codec fails on it too.
        if (length <= kHeaderBytes) {
            return false;
        }
        header.refused = true;
    }
    // Only the first strip's header is read: the others may each hold up
    // to the most their strip allows, which counts when there are others.
    const uint32_t units = TIFFIsTiled(tif) ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    if (compression == COMPRESSION_JPEG && units > 1) {
        header.bytes = std::max(header.bytes, most_segment_bytes(tif));
        header.refused = header.refused || header.bytes > decoder_memory_limit();
    }
    *cost = header;
    return true;
}
