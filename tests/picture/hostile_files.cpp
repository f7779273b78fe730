// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile picture files made by code: tiny encodes whose headers are then
// made to lie, or hand-laid chunks around a small honest picture.
#include "hostile_files.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <libheif/heif.h>
#include <tiffio.h>
#include <unistd.h>
#include <webp/encode.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace {

// Encodes width x height with libjpeg into memory, every row `row`
// (width x components samples); YCbCr with full chroma (as libtiff wants
// it for RGB) when `full_chroma`.
std::string encode_jpeg(int width, int height, int components, J_COLOR_SPACE space,
                        bool progressive, bool full_chroma, std::vector<JSAMPLE> row) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr error;
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_compress(&cinfo);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    jpeg_set_defaults(&cinfo);
    if (full_chroma) {
        cinfo.comp_info[0].h_samp_factor = 1;
        cinfo.comp_info[0].v_samp_factor = 1;
    }
    if (progressive) {
        jpeg_simple_progression(&cinfo);
    }
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::string bytes(reinterpret_cast<const char *>(buffer), size);
    std::free(buffer);
    return bytes;
}

// A small progressive picture of flat grey, 8 x 8.
std::string small_progressive_jpeg(int components, J_COLOR_SPACE space, bool full_chroma = false) {
    return encode_jpeg(8, 8, components, space, true, full_chroma,
                       std::vector<JSAMPLE>(8 * static_cast<size_t>(components), 128));
}

// Offset of the first marker `code` (after 0xFF), or npos.
size_t find_marker(const std::string &bytes, unsigned char code) {
    // Starts past the two bytes of the SOI marker; the `i + 1` bound keeps the second byte of the
    // pair inside the string.
    for (size_t i = 2; i + 1 < bytes.size(); ++i) {
        if (static_cast<unsigned char>(bytes[i]) == 0xFF &&
            static_cast<unsigned char>(bytes[i + 1]) == code) {
            return i;
        }
    }
    return std::string::npos;
}

void put_big_endian16(std::string &bytes, size_t at, int value) {
    bytes[at] = static_cast<char>(value >> 8 & 0xFF);
    bytes[at + 1] = static_cast<char>(value & 0xFF);
}

// Sets the size in the SOF2 marker.
std::string with_declared_size(std::string bytes, int width, int height) {
    const size_t sof = find_marker(bytes, 0xC2);
    // After FF C2 come a two-byte length and one byte of precision, so height sits at +5 and width
    // at +7. 37837 is stored as 93 CD; only the low 16 bits of a size are kept.
    put_big_endian16(bytes, sof + 5, height);
    put_big_endian16(bytes, sof + 7, width);
    return bytes;
}

void put_little_endian(std::string &bytes, size_t at, uint64_t value, int count) {
    for (int i = 0; i < count; ++i) {
        // Lowest byte first, dropping what does not fit in `count` bytes: 16382 in 3 bytes becomes
        // FE 3F 00.
        bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
    }
}

uint32_t little_endian_value(const std::string &bytes, size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        // Goes from the highest byte down. The unsigned cast keeps a byte of 0x80 or more from
        // sign-extending over the bits already gathered.
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

std::string little_endian(uint64_t value, int count) {
    std::string bytes(static_cast<size_t>(count), '\0');
    put_little_endian(bytes, 0, value, count);
    return bytes;
}

// A RIFF chunk: fourcc, size, payload, padding to an even size.
std::string chunk(const char *fourcc, const std::string &payload) {
    // The size field leaves out the padding byte: a 5-byte payload stores 5 but the chunk takes 14
    // bytes.
    std::string bytes = std::string(fourcc, 4) + little_endian(payload.size(), 4) + payload;
    if (payload.size() % 2 != 0) {
        bytes += '\0';
    }
    return bytes;
}

std::string riff(const std::string &chunks) {
    // The RIFF size counts the "WEBP" tag and the chunks, but not the 8 bytes of "RIFF" and the
    // size itself, hence the 4.
    return "RIFF" + little_endian(chunks.size() + 4, 4) + "WEBP" + chunks;
}

// The VP8L chunk's payload of a lossless encode of a colour ramp.
std::string lossless_payload(int width, int height, bool with_alpha) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t *pixel = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            pixel[0] = static_cast<uint8_t>(x * 7);
            pixel[1] = static_cast<uint8_t>(y * 13);
            pixel[2] = static_cast<uint8_t>((x + y) * 3);
            // Transparent pixels form a checkerboard that starts at (0, 0), so a 1 x 1 frame with
            // alpha is wholly transparent.
            pixel[3] = with_alpha && (x + y) % 2 == 0 ? 0 : 255;
        }
    }
    uint8_t *output = nullptr;
    const size_t size = WebPEncodeLosslessRGBA(rgba.data(), width, height, width * 4, &output);
    // A simple lossless file: RIFF header, then the VP8L chunk.
    const std::string file(reinterpret_cast<const char *>(output), size);
    WebPFree(output);
    // The chunk's size is at 16 and its payload at 20, after 12 bytes of RIFF header and the
    // fourcc. Cutting by the stored size leaves out any padding, which chunk() adds again.
    return file.substr(20, little_endian_value(file, 16));
}

}  // namespace

std::string progressive_cmyk_jpeg(int width, int height) {
    // Only the declared size changes; the entropy data is still that of the 8 x 8 picture.
    return with_declared_size(small_progressive_jpeg(4, JCS_CMYK), width, height);
}

std::string empty_scans_jpeg(int width, int height, int scans) {
    const std::string small = small_progressive_jpeg(1, JCS_GRAYSCALE);
    const size_t first_scan = find_marker(small, 0xDA);
    // Everything before the first scan is kept, so the tables and the frame header stay while the
    // real scans are dropped.
    std::string bytes = with_declared_size(small.substr(0, first_scan), width, height);
    const size_t sof = find_marker(bytes, 0xC2);
    // The component's id follows the count at +9. Each scan header has to name the same id as the
    // frame header.
    const char component = bytes[sof + 10];
    // A DC scan of the one component with table 0 and no data after it.
    const std::string scan =
        std::string("\xFF\xDA\x00\x08\x01", 5) + component + std::string("\x00\x00\x00\x00", 4);
    // Each scan is 10 bytes, so 999 of them add only 9990 bytes to the file.
    for (int i = 0; i < scans; ++i) {
        bytes += scan;
    }
    return bytes + "\xFF\xD9";
}

namespace {

int append_to_string(GifFileType *gif, const GifByteType *bytes, int length) {
    static_cast<std::string *>(gif->UserData)
        ->append(reinterpret_cast<const char *>(bytes), static_cast<size_t>(length));
    // Returning the full length tells giflib that the write succeeded.
    return length;
}

}  // namespace

std::string gif_with_screen(int screen_width, int screen_height, int frame_width,
                            int frame_height) {
    std::string bytes;
    int error = 0;
    // giflib keeps the pointer to `bytes` as UserData and appends through it until the file is
    // closed, so the string must outlive `gif`.
    GifFileType *gif = EGifOpen(&bytes, append_to_string, &error);
    GifColorType colors[4] = {{10, 20, 30}, {200, 0, 0}, {0, 200, 0}, {0, 0, 200}};
    ColorMapObject *map = GifMakeMapObject(4, colors);
    // Has to precede the screen descriptor, since the version stamp is written with it.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, screen_width, screen_height, 2, 0, map);
    EGifPutImageDesc(gif, 1, 1, frame_width, frame_height, false, nullptr);
    std::vector<GifPixelType> row(static_cast<size_t>(frame_width));
    for (int y = 0; y < frame_height; ++y) {
        for (int x = 0; x < frame_width; ++x) {
            // Pens 1 and 2 alternate and pen 0 is never drawn, so frame pixels can be told from
            // the background.
            row[static_cast<size_t>(x)] = static_cast<GifPixelType>(1 + (x + y) % 2);
        }
        EGifPutLine(gif, row.data(), frame_width);
    }
    // Closing writes the GIF trailer; `bytes` is complete only after this.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return bytes;
}

std::string tall_tile_tiff(int width, int height, int tile_width, int tile_height) {
    // A writable array, because mkstemp replaces the X's in place with the name it created.
    char name[] = "/tmp/hostile_tiff_XXXXXX";
    const int descriptor = ::mkstemp(name);
    if (descriptor < 0) {
        return {};
    }
    ::close(descriptor);
    TIFF *tif = TIFFOpen(name, "w");
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(height));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    // TIFF wants tile sides in multiples of 16, which is why a 15000-row picture is given
    // 15008-row tiles. Both sides must be set before TIFFTileSize is asked.
    TIFFSetField(tif, TIFFTAG_TILEWIDTH, static_cast<uint32_t>(tile_width));
    TIFFSetField(tif, TIFFTAG_TILELENGTH, static_cast<uint32_t>(tile_height));
    // Only the first tile has data (zeros, deflated to a few KB): the file
    // is small, its header complete, and the other tiles are missing.
    std::vector<uint8_t> tile(static_cast<size_t>(TIFFTileSize(tif)), 0);
    // For 16 x 15008 tiles this is 720384 bytes of zeros before deflate. A width of 16000 needs
    // 1000 such tiles, so 999 have no data.
    TIFFWriteEncodedTile(tif, 0, tile.data(), static_cast<tmsize_t>(tile.size()));
    TIFFWriteDirectory(tif);
    TIFFClose(tif);
    // Read back only after TIFFClose, when all the data and the directory have reached the file.
    std::ifstream in(name, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ::unlink(name);
    return bytes;
}

std::string animated_webp(int canvas_width, int canvas_height, int frame_width, int frame_height,
                          int x, int y) {
    // VP8X: animation and alpha flags, the canvas less one in 24 bits each.
    const std::string vp8x = std::string("\x12\0\0\0", 4) +
                             little_endian(uint64_t(canvas_width - 1), 3) +
                             little_endian(uint64_t(canvas_height - 1), 3);
    // The background colour, stored as blue, green, red, alpha, then a loop count of 0, which
    // means endless.
    const std::string anim = little_endian(0xFF336699u, 4) + little_endian(0, 2);
    std::string frames;
    for (int frame = 0; frame < 2; ++frame) {
        // ANMF: offset / 2, size less one, duration, then no blending.
        const std::string header =
            little_endian(uint64_t(x / 2), 3) + little_endian(uint64_t(y / 2), 3) +
            little_endian(uint64_t(frame_width - 1), 3) +
            little_endian(uint64_t(frame_height - 1), 3) + little_endian(100, 3) + '\x02';
        // The 16-byte frame header is followed by a whole VP8L chunk with its own size and
        // padding. Only frame 0 has transparent pixels. Offsets are stored halved, so an odd x or
        // y is rounded down.
        frames +=
            chunk("ANMF",
                  header + chunk("VP8L", lossless_payload(frame_width, frame_height, frame == 0)));
    }
    // VP8X must come first and ANIM before the frames.
    return riff(chunk("VP8X", vp8x) + chunk("ANIM", anim) + frames);
}

std::string png_header_only(int width, int height) {
    // Signature and IHDR (its CRC over type and data), then the file ends.
    std::string ihdr = "IHDR";
    for (const int value : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            // Width then height, highest byte first: 15000 becomes 00 00 3A 98.
            ihdr += static_cast<char>(value >> shift & 0xFF);
        }
    }
    ihdr += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB
    uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : ihdr) {
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit) {
            // `0u - (crc & 1)` is all ones when the low bit is set and 0 otherwise, so the
            // polynomial is applied only when a 1 is shifted out, without a branch.
            crc = crc >> 1 ^ (0xEDB88320u & (0u - (crc & 1)));
        }
    }
    crc ^= 0xFFFFFFFFu;
    // The length 0x0d counts the 13 data bytes, not the "IHDR" type. The explicit 12 keeps the
    // zero bytes in the literal; the file comes to 33 bytes.
    std::string bytes = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0d", 12) + ihdr;
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes += static_cast<char>(crc >> shift & 0xFF);
    }
    return bytes;
}

std::string still_webp(int width, int height) {
    return riff(chunk("VP8L", lossless_payload(width, height, false)));
}

std::string webp_declaring(int width, int height, uint32_t declared) {
    std::string bytes = still_webp(width, height);
    // The extra 12 is the "WEBP" tag plus the 8-byte chunk header, so both sizes agree with each
    // other. The sum is 32-bit and wraps for `declared` above 0xFFFFFFF3. No bytes are added to
    // the file.
    put_little_endian(bytes, 4, declared + 12, 4);
    put_little_endian(bytes, 16, declared, 4);
    return bytes;
}

std::vector<HostileFile> hostile_folder_files(int copies) {
    // At the sizes of the attacks, and just under the default cap where a
    // decoder's own bound must hold.
    const std::vector<HostileFile> kinds = {
        {"progressive_cmyk_37837.jpg", progressive_cmyk_jpeg(37837, 37837)},
        {"progressive_cmyk_15000.jpg", progressive_cmyk_jpeg(15000, 15000)},
        {"empty_scans_37837.jpg", empty_scans_jpeg(37837, 37837, 999)},
        {"empty_scans_15000.jpg", empty_scans_jpeg(15000, 15000, 999)},
        {"gif_screen_37837.gif", gif_with_screen(37837, 37837, 1, 1)},
        {"gif_screen_15000.gif", gif_with_screen(15000, 15000, 1, 1)},
        {"png_header_15000.png", png_header_only(15000, 15000)},
        {"tall_tiles_15000.tif", tall_tile_tiff(16000, 15000, 16, 15008)},
        {"tall_tiles_60000.tif", tall_tile_tiff(60000, 60000, 16, 60000)},
        {"animated_canvas_16383.webp", animated_webp(16383, 15000, 1, 1, 0, 0)},
        {"padded_4g.webp", still_webp(64, 48), uint64_t{4} << 30},
        {"declaring_4g.webp", webp_declaring(64, 48, 0xFFFFFF00u), uint64_t{4} << 30},
        {"jpeg_in_tiff_rgb_15800.tif",
         jpeg_in_tiff(progressive_rgb_jpeg(15800, 15800), 15800, 15800, 3)},
        {"jpeg_in_tiff_cmyk_15800.tif",
         jpeg_in_tiff(progressive_cmyk_jpeg(15800, 15800), 15800, 15800, 4)},
        {"one_strip_10000.tif", one_strip_tiff(10000, 10000)},
        {"one_strip_12000.tif", one_strip_tiff(12000, 12000)},
        {"heic_grid_16384.heic", heif_grid(128, 128, false)},
        {"avif_grid_16384.avif", heif_grid(128, 128, true)},
    };
    return numbered_copies(kinds, copies);
}

std::vector<HostileFile> heif_grid_files(int copies) {
    return numbered_copies(
        {
            {"heic_grid_16384_of_64.heic", heif_grid(128, 128, false)},
            {"avif_grid_16384_of_64.avif", heif_grid(128, 128, true)},
            {"heic_grid_1089_of_248.heic", heif_grid(33, 33, false, 248)},
            {"heic_grid_3721_of_256.heic", heif_grid(61, 61, false, 256)},
            {"heic_grid_64_of_1024.heic", heif_grid(8, 8, false, 1024)},
        },
        copies);
}

std::vector<HostileFile> numbered_copies(const std::vector<HostileFile> &kinds, int copies) {
    std::vector<HostileFile> files;
    for (int copy = 1; copy <= copies; ++copy) {
        for (const HostileFile &kind : kinds) {
            if (kind.bytes.empty()) {
                continue;  // its encoder is missing
            }
            HostileFile file = kind;
            file.name = std::to_string(copy) + "_" + kind.name;
            files.push_back(file);
        }
    }
    return files;
}

bool write_hostile_file(const std::string &folder, const HostileFile &file) {
    const std::string path = (std::filesystem::path(folder) / file.name).string();
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        return false;
    }
    // A short write counts as failure. The truncate comes after the data and sets the total size,
    // so a sparse size smaller than the bytes would cut them.
    const bool written = ::write(descriptor, file.bytes.data(), file.bytes.size()) ==
                             static_cast<ssize_t>(file.bytes.size()) &&
                         (file.sparse_size == 0 ||
                          ::ftruncate(descriptor, static_cast<off_t>(file.sparse_size)) == 0);
    // Close stands first so that the descriptor is released even when the write failed, and an
    // error from it also gives false.
    return ::close(descriptor) == 0 && written;
}

namespace {

// The bytes of the file libtiff writes at a temporary path with `write`.
template <typename Write>
std::string tiff_bytes(Write write) {
    char name[] = "/tmp/hostile_tiff_XXXXXX";
    const int descriptor = ::mkstemp(name);
    if (descriptor < 0) {
        return {};
    }
    ::close(descriptor);
    TIFF *tif = TIFFOpen(name, "w");
    write(tif);
    TIFFClose(tif);
    std::ifstream in(name, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ::unlink(name);
    return bytes;
}

void set_tiff_layout(TIFF *tif, int width, int height, int samples, uint16_t compression) {
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(height));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, samples == 4 ? PHOTOMETRIC_SEPARATED : PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(height));
}

}  // namespace

std::string jpeg_in_tiff(const std::string &jpeg, int width, int height, int samples) {
    return tiff_bytes([&](TIFF *tif) {
        set_tiff_layout(tif, width, height, samples, COMPRESSION_JPEG);
        TIFFWriteRawStrip(tif, 0, const_cast<char *>(jpeg.data()),
                          static_cast<tmsize_t>(jpeg.size()));
        TIFFWriteDirectory(tif);
    });
}

std::string ramp_jpeg(int width, int height, bool progressive) {
    std::vector<JSAMPLE> row(static_cast<size_t>(width) * 3);
    for (size_t i = 0; i < row.size(); ++i) {
        row[i] = static_cast<JSAMPLE>(i * 7 / 3);
    }
    return encode_jpeg(width, height, 3, JCS_RGB, progressive, false, std::move(row));
}

std::string progressive_rgb_jpeg(int width, int height) {
    return with_declared_size(small_progressive_jpeg(3, JCS_RGB, true), width, height);
}

std::string one_strip_tiff(int width, int height) {
    return tiff_bytes([&](TIFF *tif) {
        set_tiff_layout(tif, width, height, 3, COMPRESSION_ADOBE_DEFLATE);
        TIFFSetField(tif, TIFFTAG_ZIPQUALITY, 9);
        std::vector<uint8_t> zeros(static_cast<size_t>(width) * 3, 0);
        std::vector<uint8_t> ramp(zeros.size());
        for (size_t i = 0; i < ramp.size(); ++i) {
            ramp[i] = static_cast<uint8_t>(i / 3);
        }
        for (int y = 0; y < height; ++y) {
            uint8_t *row = y == 0 || y == height - 1 ? ramp.data() : zeros.data();
            TIFFWriteScanline(tif, row, static_cast<uint32_t>(y), 0);
        }
        TIFFWriteDirectory(tif);
    });
}

namespace {

std::string big_endian(uint64_t value, int count) {
    std::string bytes(static_cast<size_t>(count), '\0');
    for (int i = 0; i < count; ++i) {
        bytes[static_cast<size_t>(i)] = static_cast<char>(value >> (8 * (count - 1 - i)) & 0xFF);
    }
    return bytes;
}

std::string box(const char *type, const std::string &payload) {
    return big_endian(payload.size() + 8, 4) + std::string(type, 4) + payload;
}

std::string full_box(const char *type, int version, const std::string &payload) {
    return box(type, big_endian(static_cast<uint64_t>(version), 1) + big_endian(0, 3) + payload);
}

heif_error write_to_string(heif_context *, const void *data, size_t size, void *userdata) {
    static_cast<std::string *>(userdata)->append(static_cast<const char *>(data), size);
    return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

// A tile x tile picture encoded alone by libheif; empty without an encoder.
std::string encoded_tile(heif_compression_format format, int tile) {
    heif_encoder *encoder = nullptr;
    heif_context *context = heif_context_alloc();
    std::string bytes;
    heif_image *image = nullptr;
    if (heif_context_get_encoder_for_format(context, format, &encoder).code == heif_error_Ok &&
        heif_image_create(tile, tile, heif_colorspace_YCbCr, heif_chroma_420, &image).code ==
            heif_error_Ok) {
        for (const auto &[channel, size] :
             {std::pair{heif_channel_Y, tile}, std::pair{heif_channel_Cb, tile / 2},
              std::pair{heif_channel_Cr, tile / 2}}) {
            heif_image_add_plane(image, channel, size, size, 8);
            int stride = 0;
            uint8_t *plane = heif_image_get_plane(image, channel, &stride);
            for (int y = 0; y < size; ++y) {
                std::memset(plane + y * stride, channel == heif_channel_Y ? 90 + y : 128, size);
            }
        }
        heif_encoder_set_lossy_quality(encoder, 30);
        heif_writer writer{1, write_to_string};
        if (heif_context_encode_image(context, image, encoder, nullptr, nullptr).code ==
            heif_error_Ok) {
            heif_context_write(context, &writer, &bytes);
        }
    }
    if (image != nullptr) {
        heif_image_release(image);
    }
    if (encoder != nullptr) {
        heif_encoder_release(encoder);
    }
    heif_context_free(context);
    return bytes;
}

// The whole box of `type` (the first one), or its payload only.
std::string find_box(const std::string &bytes, const char *type, bool payload_only) {
    const size_t at = bytes.find(std::string(type, 4));
    if (at == std::string::npos || at < 4) {
        return {};
    }
    uint64_t size = 0;
    for (size_t i = at - 4; i < at; ++i) {
        size = size << 8 | static_cast<unsigned char>(bytes[i]);
    }
    return payload_only ? bytes.substr(at + 4, size - 8) : bytes.substr(at - 4, size);
}

}  // namespace

std::string heif_grid(int columns, int rows, bool avif, int tile_size) {
    const std::string tile =
        encoded_tile(avif ? heif_compression_AV1 : heif_compression_HEVC, tile_size);
    const std::string config = find_box(tile, avif ? "av1C" : "hvcC", false);
    const std::string data = find_box(tile, "mdat", true);
    if (config.empty() || data.empty()) {
        return {};
    }
    const int tiles = columns * rows;
    const char *tile_type = avif ? "av01" : "hvc1";
    std::string infos, references = big_endian(1, 2) + big_endian(uint64_t(tiles), 2);
    std::string associations = big_endian(1, 2) + '\x01' + '\x83';
    for (int id = 1; id <= tiles + 1; ++id) {
        infos += full_box("infe", 2,
                          big_endian(uint64_t(id), 2) + big_endian(0, 2) +
                              std::string(id == 1 ? "grid" : tile_type, 4) + '\0');
        if (id > 1) {
            references += big_endian(uint64_t(id), 2);
            associations += big_endian(uint64_t(id), 2) + '\x02' + '\x81' + '\x02';
        }
    }
    const std::string properties =
        box("ipco",
            config +
                full_box("ispe", 0,
                         big_endian(uint64_t(tile_size), 4) + big_endian(uint64_t(tile_size), 4)) +
                full_box("ispe", 0,
                         big_endian(uint64_t(columns) * tile_size, 4) +
                             big_endian(uint64_t(rows) * tile_size, 4))) +
        full_box("ipma", 0, big_endian(uint64_t(tiles) + 1, 4) + associations);
    const std::string grid =
        std::string("\0\0", 2) + static_cast<char>(rows - 1) + static_cast<char>(columns - 1) +
        big_endian(uint64_t(columns) * tile_size, 2) + big_endian(uint64_t(rows) * tile_size, 2);
    const std::string ftyp = box("ftyp", avif ? std::string("avif\0\0\0\0mif1avifmiaf", 20)
                                              : std::string("heic\0\0\0\0mif1heic", 16));
    // The item locations come last in the meta box: their offsets, into
    // the media data after it, are known once everything before is laid.
    const auto meta_of = [&](uint64_t data_start) {
        std::string locations = '\x44' + std::string("\0", 1) + big_endian(uint64_t(tiles) + 1, 2);
        for (int id = 1; id <= tiles + 1; ++id) {
            const bool is_grid = id == 1;
            locations += big_endian(uint64_t(id), 2) + big_endian(0, 2) + big_endian(1, 2) +
                         big_endian(is_grid ? data_start : data_start + grid.size(), 4) +
                         big_endian(is_grid ? grid.size() : data.size(), 4);
        }
        return full_box("meta", 0,
                        full_box("hdlr", 0, big_endian(0, 4) + "pict" + std::string(13, '\0')) +
                            full_box("pitm", 0, big_endian(1, 2)) +
                            full_box("iinf", 0, big_endian(uint64_t(tiles) + 1, 2) + infos) +
                            full_box("iref", 0, box("dimg", references)) + box("iprp", properties) +
                            full_box("iloc", 0, locations));
    };
    const uint64_t data_start = ftyp.size() + meta_of(0).size() + 8;
    return ftyp + meta_of(data_start) + box("mdat", grid + data);
}
