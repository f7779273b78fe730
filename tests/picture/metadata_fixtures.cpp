// SPDX-License-Identifier: GPL-3.0-or-later
// The metadata fixtures: containers written with their own libraries
// (libjpeg, libpng, libwebp, libtiff), blocks and profiles by hand.
#include "metadata_fixtures.h"

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>
#include <unistd.h>
#include <webp/encode.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

// Overwrites bytes already present, so `at` + 3 must lie inside the block; the append helpers grow
// it instead.
void put_be32(Bytes &bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
    }
}

void append_be16(Bytes &bytes, uint16_t value) {
    bytes.push_back(static_cast<uint8_t>(value >> 8));
    bytes.push_back(static_cast<uint8_t>(value));
}

void append_be32(Bytes &bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<uint8_t>(value >> (24 - 8 * i)));
    }
}

void append_le32(Bytes &bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

// Writes one IFD at the block's end; values longer than 4 bytes follow it.
// `next_value` is where the pointer of the IFD entry for the EXIF IFD is
// patched in, when asked.
void append_ifd(Bytes &block, const std::vector<RawEntry> &entries, size_t *pointer_value) {
    // Offsets count from the start of `block`, which must therefore begin with the TIFF header.
    // Three entries at 8 take 2 + 36 + 4 bytes, so long values start at 50.
    const size_t start = block.size();
    const size_t table = 2 + entries.size() * 12 + 4;
    size_t data = start + table;
    append_be16(block, static_cast<uint16_t>(entries.size()));
    Bytes values;
    for (const RawEntry &entry : entries) {
        append_be16(block, entry.tag);
        append_be16(block, entry.type);
        // The count is written as given, unchecked against the value's length, so a test can claim
        // more than is there.
        append_be32(block, entry.count);
        if (entry.value.size() <= 4) {
            // Tag, type and count are written by now, so block.size() is the position of the value
            // field.
            if (pointer_value != nullptr && entry.tag == 0x8769) {
                *pointer_value = block.size();
            }
            // Short values sit at the left of the field: the SHORT 6400 becomes 19 00 00 00.
            Bytes inline_value = entry.value;
            inline_value.resize(4, 0);
            block.insert(block.end(), inline_value.begin(), inline_value.end());
        } else {
            append_be32(block, static_cast<uint32_t>(data + values.size()));
            values.insert(values.end(), entry.value.begin(), entry.value.end());
            // Keeps offsets even, as TIFF wants. With values starting at 50, texts of 6 and 9
            // bytes go to 50 and 56, and the next free offset is 66.
            if (values.size() % 2 != 0) {
                values.push_back(0);
            }
        }
    }
    append_be32(block, 0);  // no next IFD
    block.insert(block.end(), values.begin(), values.end());
}

// The stream keeps the addresses of `data` and `size`, so an object in use must not be copied or
// moved. Both are declared before `file`, so their initial values are set before the stream opens.
struct MemoryFile {
    char *data = nullptr;
    size_t size = 0;
    FILE *file = nullptr;
    MemoryFile() : file(open_memstream(&data, &size)) {}
    ~MemoryFile() {
        if (file != nullptr) {
            std::fclose(file);
        }
        // Closing may still update `data`, so the buffer is freed after it.
        std::free(data);
    }
    Bytes bytes() {
        // `data` and `size` are current only after a flush or close.
        std::fflush(file);
        return Bytes(data, data + size);
    }
};

}  // namespace

// `size` must be at least 144, the header's 128 bytes, the tag count's 4 and the one entry's 12;
// below that the writes pass the end and `size - 144` wraps.
Bytes icc_profile(const char *space, size_t size) {
    Bytes profile(size, 0);
    put_be32(profile, 0, static_cast<uint32_t>(size));
    std::memcpy(profile.data() + 12, "mntr", 4);
    std::memcpy(profile.data() + 16, space, 4);
    std::memcpy(profile.data() + 20, "XYZ ", 4);
    std::memcpy(profile.data() + 36, "acsp", 4);
    // The D50 illuminant of the connection space, which libpng checks.
    put_be32(profile, 68, 0x0000F6D6);
    put_be32(profile, 72, 0x00010000);
    put_be32(profile, 76, 0x0000D32D);
    put_be32(profile, 128, 1);
    std::memcpy(profile.data() + 132, "desc", 4);
    put_be32(profile, 136, 144);
    put_be32(profile, 140, static_cast<uint32_t>(size - 144));
    for (size_t i = 144; i < size; ++i) {
        // i * 7 alone repeats every 256 bytes; the second term sets such positions apart, so byte
        // 144 is 240 and byte 400 is 241.
        profile[i] = static_cast<uint8_t>(i * 7 + i / 251);
    }
    return profile;
}

Bytes be_ascii(const std::string &text) {
    Bytes bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

Bytes be_short(uint16_t value) {
    Bytes bytes;
    append_be16(bytes, value);
    return bytes;
}

// At eight bytes the value is too long for the entry, so append_ifd stores it behind the table.
// The fraction is not reduced.
Bytes be_rational(uint32_t numerator, uint32_t denominator) {
    Bytes bytes;
    append_be32(bytes, numerator);
    append_be32(bytes, denominator);
    return bytes;
}

Bytes big_endian_exif(const std::vector<RawEntry> &ifd0, const std::vector<RawEntry> &exif) {
    Bytes block = {'M', 'M', 0, 42, 0, 0, 0, 8};
    std::vector<RawEntry> first = ifd0;
    if (!exif.empty()) {
        // Four zero bytes hold the place of an offset not yet known. They fit inside the entry, so
        // append_ifd can report where they are.
        first.push_back({0x8769, 4, 1, Bytes(4, 0)});
    }
    size_t pointer = 0;
    append_ifd(block, first, &pointer);
    if (!exif.empty()) {
        // The second IFD will start at the present end, so the pointer is patched before that IFD
        // is appended.
        put_be32(block, pointer, static_cast<uint32_t>(block.size()));
        append_ifd(block, exif, nullptr);
    }
    return block;
}

JpegMarker exif_marker(const Bytes &exif) {
    static const char kHeader[6] = {'E', 'x', 'i', 'f', 0, 0};
    JpegMarker marker{1, Bytes(sizeof kHeader + exif.size())};
    std::copy(kHeader, kHeader + sizeof kHeader, marker.payload.begin());
    std::copy(exif.begin(), exif.end(), marker.payload.begin() + sizeof kHeader);
    return marker;
}

std::vector<JpegMarker> icc_markers(const Bytes &profile, int chunks) {
    std::vector<JpegMarker> markers;
    // Rounds up: ten bytes in three chunks give 4, 4 and 2. `chunks` must be at least 1.
    const size_t part = (profile.size() + chunks - 1) / chunks;
    for (int i = 0; i < chunks; ++i) {
        const char tag[] = "ICC_PROFILE";
        // sizeof counts the NUL, which is part of the ICC tag, so 14 bytes precede each part.
        JpegMarker marker{2, Bytes(tag, tag + sizeof tag)};
        marker.payload.push_back(static_cast<uint8_t>(i + 1));
        marker.payload.push_back(static_cast<uint8_t>(chunks));
        // Rounding up can use up the profile early: five bytes in four chunks give 2, 2, 1 and 0,
        // and the clamps make the last part empty.
        const size_t from = std::min(profile.size(), i * part);
        const size_t to = std::min(profile.size(), from + part);
        marker.payload.insert(marker.payload.end(), profile.begin() + from, profile.begin() + to);
        markers.push_back(marker);
    }
    return markers;
}

Bytes jpeg_with_markers(const std::vector<JpegMarker> &markers) {
    MemoryFile memory;
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // Must precede jpeg_create_compress, which reports errors through it. This manager ends the
    // process on a fatal error.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, memory.file);
    info.image_width = 16;
    info.image_height = 8;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    for (const JpegMarker &marker : markers) {
        // Markers are accepted between jpeg_start_compress and the first scanline.
        jpeg_write_marker(&info, JPEG_APP0 + marker.marker, marker.payload.data(),
                          static_cast<unsigned>(marker.payload.size()));
    }
    uint8_t row[16 * 3];
    for (int x = 0; x < 16 * 3; ++x) {
        row[x] = static_cast<uint8_t>(x * 5);
    }
    while (info.next_scanline < info.image_height) {
        JSAMPROW pointer = row;
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return memory.bytes();
}

Bytes png_with_metadata(const Bytes &profile, const Bytes &exif) {
    MemoryFile memory;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng's default error handling jumps back here. `memory` was built before this point, so
    // the throw still releases it.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng could not write the fixture");
    }
    png_init_io(png, memory.file);
    png_set_IHDR(png, info, 4, 4, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!exif.empty()) {
        png_set_eXIf_1(png, info, static_cast<png_uint_32>(exif.size()),
                       const_cast<png_bytep>(exif.data()));
    }
    png_write_info(png, info);
    uint8_t row[4 * 3] = {};
    for (int y = 0; y < 4; ++y) {
        png_write_row(png, row);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    Bytes file = memory.bytes();
    if (profile.empty()) {
        return file;
    }
    // The iCCP chunk is spliced in by hand after IHDR: libpng's writer
    // refuses the profiles a reader must refuse too.
    uLongf packed_size = compressBound(profile.size());
    // Length, "iCCP", the name "fix", its NUL, the method, the data, CRC.
    const char kHead[] = "iCCPfix";
    // Eight bytes with the NUL, plus the method byte, which stays at the zero `framed` is filled
    // with and means deflate.
    const size_t head = sizeof kHead + 1;
    Bytes framed(4 + head + packed_size + 4, 0);
    std::memcpy(framed.data() + 4, kHead, sizeof kHead);
    // `packed_size` goes in as the room available and comes out as the length used, hence the
    // resize after it.
    compress(framed.data() + 4 + head, &packed_size, profile.data(), profile.size());
    framed.resize(4 + head + packed_size + 4);
    // A PNG length leaves out the chunk type, the CRC includes it: 100 packed bytes give a length
    // of 105 and a CRC over 109.
    put_be32(framed, 0, static_cast<uint32_t>(head - 4 + packed_size));
    put_be32(framed, 4 + head + packed_size,
             static_cast<uint32_t>(crc32(0, framed.data() + 4, head + packed_size)));
    // Signature 8, IHDR's length and type 8, data 13, CRC 4: the chunk goes in at byte 33.
    const size_t after_ihdr = 8 + 8 + 13 + 4;
    file.insert(file.begin() + after_ihdr, framed.begin(), framed.end());
    return file;
}

Bytes webp_with_metadata(const Bytes &profile, const Bytes &exif, bool flags_match) {
    uint8_t rgb[4 * 4 * 3] = {};
    uint8_t *encoded = nullptr;
    const size_t encoded_size = WebPEncodeLosslessRGB(rgb, 4, 4, 12, &encoded);
    // The simple file is RIFF, size, WEBP, then its one picture chunk.
    const Bytes picture(encoded + 12, encoded + encoded_size);
    WebPFree(encoded);
    // The size field leaves out the padding byte: a payload of five says 5 but takes 14 bytes with
    // its header.
    const auto chunk = [](Bytes &out, const char *fourcc, const Bytes &payload) {
        out.insert(out.end(), fourcc, fourcc + 4);
        append_le32(out, static_cast<uint32_t>(payload.size()));
        out.insert(out.end(), payload.begin(), payload.end());
        if (payload.size() % 2 != 0) {
            out.push_back(0);
        }
    };
    Bytes vp8x(10, 0);
    // Both flags together give 0x28. When they are left clear the chunks are still written.
    if (flags_match) {
        vp8x[0] = static_cast<uint8_t>((profile.empty() ? 0 : 0x20) | (exif.empty() ? 0 : 0x08));
    }
    vp8x[4] = 3;  // canvas 4 x 4, each less one
    vp8x[7] = 3;
    Bytes body = {'W', 'E', 'B', 'P'};
    chunk(body, "VP8X", vp8x);
    if (!profile.empty()) {
        chunk(body, "ICCP", profile);
    }
    body.insert(body.end(), picture.begin(), picture.end());
    if (!exif.empty()) {
        chunk(body, "EXIF", exif);
    }
    Bytes file = {'R', 'I', 'F', 'F'};
    // The RIFF size excludes its own eight-byte header but includes "WEBP" and the padding.
    append_le32(file, static_cast<uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

namespace {

// A temporary file's path, the file removed again when the owner goes.
struct TemporaryPath {
    // mkstemp fills in the six X's in place, so this must be a writable array.
    char path[32] = "/tmp/tessarine-metadata-XXXXXX";
    TemporaryPath() {
        const int descriptor = mkstemp(path);
        if (descriptor < 0) {
            throw std::runtime_error("no temporary file for a TIFF fixture");
        }
        // The file stays behind, empty, for libtiff to open again by name.
        close(descriptor);
    }
    ~TemporaryPath() { std::remove(path); }
    Bytes bytes() const {
        FILE *file = std::fopen(path, "rb");
        Bytes bytes;
        // The int keeps a 0xFF byte apart from EOF.
        for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
            bytes.push_back(static_cast<uint8_t>(c));
        }
        std::fclose(file);
        return bytes;
    }
};

// Opens a 4 x 4 RGB TIFF for writing with its picture tags set.
TIFF *open_small_tiff(const char *path) {
    TIFF *tif = TIFFOpen(path, "w");
    if (tif == nullptr) {
        throw std::runtime_error("libtiff cannot write a fixture");
    }
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 4);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 4);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 4);
    return tif;
}

void write_small_rows(TIFF *tif) {
    uint8_t row[4 * 3] = {};
    for (uint32_t y = 0; y < 4; ++y) {
        TIFFWriteScanline(tif, row, y, 0);
    }
}

}  // namespace

Bytes tiff_with_metadata(const Bytes &profile, const std::string &make, const std::string &model,
                         const std::string &date_time, int orientation) {
    const TemporaryPath file;
    TIFF *tif = open_small_tiff(file.path);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, orientation);
    TIFFSetField(tif, TIFFTAG_MAKE, make.c_str());
    TIFFSetField(tif, TIFFTAG_MODEL, model.c_str());
    TIFFSetField(tif, TIFFTAG_DATETIME, date_time.c_str());
    if (!profile.empty()) {
        TIFFSetField(tif, TIFFTAG_ICCPROFILE, static_cast<uint32_t>(profile.size()),
                     profile.data());
    }
    write_small_rows(tif);
    TIFFClose(tif);
    // TIFFClose writes the directory, so the file is read after it; `file` removes it once the
    // result is built.
    return file.bytes();
}

Bytes tiff_with_exif_directory(const std::string &make, const std::string &model,
                               const std::string &taken, double seconds, double aperture,
                               uint16_t iso, double focal, const std::string &lens) {
    const TemporaryPath file;
    TIFF *tif = open_small_tiff(file.path);
    TIFFSetField(tif, TIFFTAG_MAKE, make.c_str());
    TIFFSetField(tif, TIFFTAG_MODEL, model.c_str());
    // The pointer to the EXIF directory is set once that is written.
    TIFFSetField(tif, TIFFTAG_EXIFIFD, uint64_t{0});
    write_small_rows(tif);
    // Stores the main directory and makes way for the EXIF one, whose tags libtiff accepts after
    // TIFFCreateEXIFDirectory.
    TIFFWriteDirectory(tif);
    TIFFCreateEXIFDirectory(tif);
    TIFFSetField(tif, EXIFTAG_DATETIMEORIGINAL, taken.c_str());
    TIFFSetField(tif, EXIFTAG_EXPOSURETIME, seconds);
    TIFFSetField(tif, EXIFTAG_FNUMBER, aperture);
    uint16_t iso_values[1] = {iso};
    TIFFSetField(tif, EXIFTAG_ISOSPEEDRATINGS, 1, iso_values);
    TIFFSetField(tif, EXIFTAG_FOCALLENGTH, focal);
    TIFFSetField(tif, EXIFTAG_LENSMODEL, lens.c_str());
    uint64_t exif_offset = 0;
    TIFFWriteCustomDirectory(tif, &exif_offset);
    // The custom directory is not linked to the main one, so directory 0 is loaded again, given
    // the offset and rewritten.
    TIFFSetDirectory(tif, 0);
    TIFFSetField(tif, TIFFTAG_EXIFIFD, exif_offset);
    TIFFRewriteDirectory(tif);
    TIFFClose(tif);
    return file.bytes();
}
