// SPDX-License-Identifier: GPL-3.0-or-later
// golden_pictures: writes the pictures a table on standard input names,
// one a line, each with its own library and nothing of the program's own
// code, so that the recorded galleries move only when the program does.
//
//     KIND <tab> WIDTH <tab> HEIGHT <tab> SEED <tab> DATE <tab> ORIENTATION <tab> PATH
//
// KIND: jpeg, jpeg-progressive, jpeg-gray, png, png-alpha, png-gray,
// png-interlaced, gif, gif-animated, webp, webp-lossless, webp-alpha,
// tiff, heic. DATE ("YYYY:MM:DD HH:MM:SS" or "-") and ORIENTATION (1-8,
// or 0 for none) go into an EXIF block where the format carries one.
// Prints "heic: no encoder" and leaves HEIC lines out when libheif has
// no HEVC encoder; any other failure ends with status 1.
#include <cstdio>  // before jpeglib.h, which uses FILE

#include <gif_lib.h>
#include <jpeglib.h>
#include <libheif/heif.h>
#include <png.h>
#include <tiffio.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// One row of the table. parse_line fills it by position, so the members have to stay in the order
// of the columns.
struct Line {
    std::string kind;
    int width = 0;
    int height = 0;
    int seed = 0;
    std::string date;
    int orientation = 0;
    std::string path;
};

// Four channels a pixel: a gradient turned by the seed, a disc and a
// band, and an alpha that fades towards one corner.
struct Canvas {
    int width;
    int height;
    Bytes rgba;
};

// Integer arithmetic alone, so the same width, height and seed give the same pixels on every run.
// Both sizes must be positive; parse_line turns other lines away.
Canvas draw(int width, int height, int seed) {
    Canvas canvas{width, height, Bytes(size_t(width) * height * 4)};
    // For a seed of 0 or more the disc's centre lies at 30 to 69 per cent of each side. Seed 50 in
    // a 100 by 100 picture gives cx = 30 + 10 = 40 and cy = 30 + 350 % 40 = 60.
    const int cx = width * (30 + seed % 40) / 100;
    const int cy = height * (30 + seed * 7 % 40) / 100;
    // The squared radius, a third of the shorter side: 90 pixels give 8100 / 9 = 900, a radius of
    // 30. Comparing squares below spares a root.
    const long r2 = long(std::min(width, height)) * std::min(width, height) / 9;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t *p = &canvas.rgba[(size_t(y) * width + x) * 4];
            // u and v run from 0 to 255 across the picture. The max keeps a side of one pixel from
            // dividing by zero.
            const int u = x * 255 / std::max(1, width - 1);
            const int v = y * 255 / std::max(1, height - 1);
            // The seed shifts each channel by its own step and wraps at 256: u = 250 with seed 1
            // gives 287 % 256 = 31.
            p[0] = uint8_t((u + seed * 37) % 256);
            p[1] = uint8_t((v + seed * 91) % 256);
            p[2] = uint8_t((u * v / 255 + seed * 53) % 256);
            const long dx = x - cx;
            const long dy = y - cy;
            if (dx * dx + dy * dy < r2) {
                // Red is inverted from the gradient value just stored, so this has to follow the
                // assignments above.
                p[0] = uint8_t(255 - p[0]), p[2] = uint8_t(200 + seed % 56);
            }
            // Diagonal stripes three pixels wide, repeating every 29. They darken green only,
            // which the disc leaves alone, so they run across it unbroken.
            if ((x + y + seed) % 29 < 3) {
                p[1] = uint8_t(p[1] / 3);
            }
            // u + v reaches 510 at most, so alpha falls from 255 at the top left to 255 - 127 =
            // 128 at the bottom right and is never fully transparent.
            p[3] = uint8_t(255 - (u + v) / 4);
        }
    }
    return canvas;
}

// Packs the canvas into 1, 3 or 4 bytes a pixel with no padding between rows. The writers rely on
// that when they find row y at y * width * count.
Bytes channels(const Canvas &canvas, int count) {
    Bytes out;
    out.reserve(size_t(canvas.width) * canvas.height * count);
    for (size_t i = 0; i < canvas.rgba.size(); i += 4) {
        if (count == 1) {
            // The weights 3, 6 and 1 add up to 10, so the result stays in a byte: 200, 100, 50
            // gives 1250 / 10 = 125.
            out.push_back(
                uint8_t((canvas.rgba[i] * 3 + canvas.rgba[i + 1] * 6 + canvas.rgba[i + 2]) / 10));
        } else {
            out.insert(out.end(), &canvas.rgba[i], &canvas.rgba[i] + count);
        }
    }
    return out;
}

// Appends the low 16 bits, high byte first: 0x010F becomes 01 0F.
void be16(Bytes &b, uint32_t v) {
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}

void be32(Bytes &b, uint32_t v) {
    be16(b, v >> 16);
    be16(b, v & 0xFFFF);
}

// A big-endian EXIF block (from its TIFF header): IFD0 with the make,
// the orientation and the EXIF IFD's pointer; that IFD with the date.
Bytes exif_block(const std::string &date, int orientation) {
    // An empty result tells the writers to leave EXIF out altogether.
    if (date == "-" && orientation == 0) {
        return {};
    }
    const std::string make = "Golden Camera";
    const bool dated = date != "-";
    // The make is in every block; the two conditions each add 1 when they hold.
    const uint32_t ifd0Entries = 1 + (orientation != 0) + dated;
    // Offsets count from the first byte of the block and are worked out before anything is
    // written, so they must agree with the pushes below. With both date and orientation there are
    // 3 entries: IFD0 ends at 8 + 2 + 36 + 4 = 50, the 14 bytes of the make start there, the EXIF
    // IFD is at 64 and the date at 64 + 18 = 82.
    const uint32_t ifd0End = 8 + 2 + 12 * ifd0Entries + 4;
    const uint32_t makeAt = ifd0End;
    const uint32_t makeSize = uint32_t(make.size() + 1);
    // An IFD has to start on an even offset, so an odd make would be followed by one padding byte,
    // pushed further down.
    const uint32_t exifAt = makeAt + makeSize + (makeSize % 2);
    const uint32_t dateAt = exifAt + 2 + 12 + 4;
    Bytes b = {'M', 'M', 0, 42, 0, 0, 0, 8};
    be16(b, ifd0Entries);
    // Each entry is 12 bytes: tag, type, count, then the value or its offset. Tags must ascend
    // within an IFD, so 0x010F, 0x0112 and 0x8769 keep this order.
    be16(b, 0x010F), be16(b, 2), be32(b, makeSize), be32(b, makeAt);
    if (orientation != 0) {
        // A 16-bit value sits at the front of the four-byte value field, so the zero padding comes
        // after it.
        be16(b, 0x0112), be16(b, 3), be32(b, 1), be16(b, uint32_t(orientation)), be16(b, 0);
    }
    if (dated) {
        be16(b, 0x8769), be16(b, 4), be32(b, 1), be32(b, exifAt);
    }
    // A zero offset ends the chain: no further IFD follows.
    be32(b, 0);
    b.insert(b.end(), make.begin(), make.end());
    b.push_back(0);
    if (makeSize % 2 != 0) {
        b.push_back(0);
    }
    if (dated) {
        be16(b, 1);
        // The count of 20 is the 19 characters of "YYYY:MM:DD HH:MM:SS" and the zero byte pushed
        // after them.
        be16(b, 0x9003), be16(b, 2), be32(b, 20), be32(b, dateAt);
        be32(b, 0);
        b.insert(b.end(), date.begin(), date.end());
        b.push_back(0);
    }
    return b;
}

// The file is closed even after a short write, and a failed close counts as a failure because
// buffered bytes may only reach the disk then.
bool write_bytes(const std::string &path, const uint8_t *data, size_t size) {
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

// The manager must stay the first member: libjpeg hands back a pointer to it, and jpeg_failed
// casts that to the whole struct.
struct JpegFailure {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Takes the place of libjpeg's own handler, which would end the process. It must not return, so it
// jumps back to the setjmp in encode_jpeg.
[[noreturn]] void jpeg_failed(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegFailure *>(info->err)->jump, 1);
}

// What an encoder with a long jump needs, worked out before the jump is
// set (GCC cannot tell that a local computed before it stays unchanged).
struct Encoding {
    // Line and canvas are borrowed from the caller of write_encoded; the pixels and the EXIF bytes
    // belong to the job.
    const Line &line;
    const Canvas &canvas;
    int components;
    Bytes pixels;
    Bytes exif;
};

// Writes to a file that write_encoded opened and will close, whichever way this returns.
bool encode_jpeg(const Encoding &job, std::FILE *file) {
    jpeg_compress_struct info{};
    JpegFailure failure{};
    info.err = jpeg_std_error(&failure.manager);
    // Set after jpeg_std_error, which fills in every handler, and before jpeg_create_compress,
    // which can already report an error.
    failure.manager.error_exit = jpeg_failed;
    if (setjmp(failure.jump) != 0) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(job.canvas.width);
    info.image_height = JDIMENSION(job.canvas.height);
    info.input_components = job.components;
    info.in_color_space = job.components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on the input colour space, so that is set first; quality and progression
    // adjust the defaults, so they come after.
    jpeg_set_defaults(&info);
    // Quality runs from 80 to 94 for a seed of 0 or more; seed 20 gives 85.
    jpeg_set_quality(&info, 80 + job.line.seed % 15, TRUE);
    if (job.line.kind == "jpeg-progressive") {
        jpeg_simple_progression(&info);
    }
    jpeg_start_compress(&info, TRUE);
    // libjpeg takes extra markers only between the start of compression and the first scanline.
    if (!job.exif.empty()) {
        // JPEG wants this six-byte prefix before the TIFF header. exif_block leaves it out because
        // the PNG and WebP chunks hold the bare block.
        Bytes marker = {'E', 'x', 'i', 'f', 0, 0};
        marker.insert(marker.end(), job.exif.begin(), job.exif.end());
        jpeg_write_marker(&info, JPEG_APP0 + 1, marker.data(), unsigned(marker.size()));
    }
    const size_t stride = size_t(job.canvas.width) * job.components;
    // jpeg_write_scanlines advances next_scanline itself, which is what ends the loop.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(&job.pixels[info.next_scanline * stride]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

bool encode_png(const Encoding &job, std::FILE *file) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error callbacks given, libpng reports a failure by jumping here.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    const int type = job.components == 4   ? PNG_COLOR_TYPE_RGBA
                     : job.components == 1 ? PNG_COLOR_TYPE_GRAY
                                           : PNG_COLOR_TYPE_RGB;
    const bool interlaced = job.line.kind == "png-interlaced";
    png_set_IHDR(png, info, png_uint_32(job.canvas.width), png_uint_32(job.canvas.height), 8, type,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // png_write_info writes this chunk along with the header, so it has to be set before that
    // call.
    if (!job.exif.empty()) {
        png_set_eXIf_1(png, info, png_uint_32(job.exif.size()),
                       const_cast<png_bytep>(job.exif.data()));
    }
    png_write_info(png, info);
    // Interlacing goes over the picture several times, so png_write_image needs pointers to all
    // the rows at once.
    std::vector<png_bytep> rows(size_t(job.canvas.height));
    for (int y = 0; y < job.canvas.height; ++y) {
        rows[size_t(y)] =
            const_cast<png_bytep>(&job.pixels[size_t(y) * job.canvas.width * job.components]);
    }
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Shared by JPEG and PNG: prepares pixels and EXIF, opens the file, runs the encoder and closes
// the file. The close stands first in the result so that it also happens when encoding failed.
bool write_encoded(const Line &line, const Canvas &canvas, int components,
                   bool (*encode)(const Encoding &, std::FILE *)) {
    const Encoding job{line, canvas, components, channels(canvas, components),
                       exif_block(line.date, line.orientation)};
    std::FILE *file = std::fopen(line.path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool encoded = encode(job, file);
    return std::fclose(file) == 0 && encoded;
}

bool write_jpeg(const Line &line, const Canvas &canvas) {
    return write_encoded(line, canvas, line.kind == "jpeg-gray" ? 1 : 3, encode_jpeg);
}

bool write_png(const Line &line, const Canvas &canvas) {
    // Plain and interlaced PNGs both take three channels; encode_png tells them apart by kind.
    const int components = line.kind == "png-alpha" ? 4 : line.kind == "png-gray" ? 1 : 3;
    return write_encoded(line, canvas, components, encode_png);
}

// Frames of 8 colours; an animated one loops over three shifted frames.
bool write_gif(const Line &line, const Canvas &canvas) {
    int error = 0;
    // The false lets an existing file be overwritten.
    GifFileType *gif = EGifOpenFileName(line.path.c_str(), false, &error);
    if (gif == nullptr) {
        return false;
    }
    GifColorType colours[8];
    for (int i = 0; i < 8; ++i) {
        // Red peaks at 7 * 36 = 252 and blue drops to 45, so only green needs the wrap.
        colours[i] = {uint8_t(i * 36), uint8_t((i * 90 + line.seed * 13) % 256),
                      uint8_t(255 - i * 30)};
    }
    ColorMapObject *map = GifMakeMapObject(8, colours);
    const bool animated = line.kind == "gif-animated";
    // The version goes out with the screen descriptor, so it is chosen first. Animation needs the
    // extensions of the later format.
    EGifSetGifVersion(gif, animated);
    bool ok = EGifPutScreenDesc(gif, canvas.width, canvas.height, 3, 0, map) == GIF_OK;
    if (animated) {
        // Sub-block 1 with a 16-bit loop count of 0, which means repeat forever. It belongs before
        // the first frame.
        const uint8_t loop[3] = {1, 0, 0};
        ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
             EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK &&
             EGifPutExtensionBlock(gif, 3, loop) == GIF_OK &&
             EGifPutExtensionTrailer(gif) == GIF_OK;
    }
    std::vector<GifPixelType> row(size_t(canvas.width));
    for (int frame = 0; frame < (animated ? 3 : 1) && ok; ++frame) {
        if (animated) {
            // The delay is little-endian in hundredths of a second, so 20 is 0.2 s a frame. The
            // clear flags byte leaves the last byte, the transparent index, unused.
            const uint8_t delay[4] = {0, 20, 0, 0};
            ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, delay) == GIF_OK;
        }
        ok = ok &&
             EGifPutImageDesc(gif, 0, 0, canvas.width, canvas.height, false, nullptr) == GIF_OK;
        for (int y = 0; y < canvas.height && ok; ++y) {
            for (int x = 0; x < canvas.width; ++x) {
                const uint8_t *p = &canvas.rgba[(size_t(y) * canvas.width + x) * 4];
                // At most 3 + 1 + 2 = 6, so the index stays inside the 8 colours. Red 200 and
                // green 130 give 4 in the first frame and 6 in the third.
                row[size_t(x)] = GifPixelType((p[0] / 64 + p[1] / 128 + frame) % 8);
            }
            ok = EGifPutLine(gif, row.data(), canvas.width) == GIF_OK;
        }
    }
    // Closing stands before ok so that it happens after a failed step too.
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    GifFreeMapObject(map);
    return ok;
}

bool write_webp(const Line &line, const Canvas &canvas) {
    const bool alpha = line.kind == "webp-alpha";
    const Bytes pixels = channels(canvas, alpha ? 4 : 3);
    uint8_t *encoded = nullptr;
    size_t size = 0;
    if (line.kind == "webp-lossless") {
        size = WebPEncodeLosslessRGB(pixels.data(), canvas.width, canvas.height, canvas.width * 3,
                                     &encoded);
    } else if (alpha) {
        size = WebPEncodeRGBA(pixels.data(), canvas.width, canvas.height, canvas.width * 4, 75,
                              &encoded);
    } else {
        size = WebPEncodeRGB(pixels.data(), canvas.width, canvas.height, canvas.width * 3, 75,
                             &encoded);
    }
    // libwebp returns a size of 0 on failure.
    if (size == 0) {
        return false;
    }
    const Bytes exif = exif_block(line.date, line.orientation);
    bool ok = false;
    if (exif.empty()) {
        ok = write_bytes(line.path, encoded, size);
    } else {
        // The encoders take no metadata, so the finished picture is wrapped again in a container
        // that also holds the EXIF chunk.
        WebPMux *mux = WebPMuxNew();
        const WebPData image{encoded, size};
        const WebPData block{exif.data(), exif.size()};
        // Starts zeroed so that clearing it is valid even when the chain below stops before
        // assembling.
        WebPData assembled{};
        ok = WebPMuxSetImage(mux, &image, 1) == WEBP_MUX_OK &&
             WebPMuxSetChunk(mux, "EXIF", &block, 1) == WEBP_MUX_OK &&
             WebPMuxAssemble(mux, &assembled) == WEBP_MUX_OK &&
             write_bytes(line.path, assembled.bytes, assembled.size);
        WebPDataClear(&assembled);
        WebPMuxDelete(mux);
    }
    WebPFree(encoded);
    return ok;
}

// TIFF has tags of its own for date and orientation, so no EXIF block is built here.
bool write_tiff(const Line &line, const Canvas &canvas) {
    const Bytes pixels = channels(canvas, 3);
    TIFF *tif = TIFFOpen(line.path.c_str(), "w");
    if (tif == nullptr) {
        return false;
    }
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(canvas.width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(canvas.height));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // Even seeds use Deflate and odd ones LZW, so a table can cover both.
    TIFFSetField(tif, TIFFTAG_COMPRESSION,
                 line.seed % 2 == 0 ? COMPRESSION_ADOBE_DEFLATE : COMPRESSION_LZW);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(16));
    if (line.orientation != 0) {
        TIFFSetField(tif, TIFFTAG_ORIENTATION, uint16_t(line.orientation));
    }
    if (line.date != "-") {
        TIFFSetField(tif, TIFFTAG_DATETIME, line.date.c_str());
    }
    bool ok = true;
    // TIFFWriteScanline takes a writable buffer, so each row goes through a copy and the pixels
    // stay as they were.
    Bytes row(size_t(canvas.width) * 3);
    for (int y = 0; y < canvas.height && ok; ++y) {
        std::memcpy(row.data(), &pixels[size_t(y) * row.size()], row.size());
        ok = TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) == 1;
    }
    TIFFClose(tif);
    return ok;
}

// libheif's write callback: appends what it is given to the Bytes passed as userdata, so the file
// can be written in one go afterwards.
heif_error heif_write_out(heif_context *, const void *data, size_t size, void *userdata) {
    auto *bytes = static_cast<Bytes *>(userdata);
    const auto *at = static_cast<const uint8_t *>(data);
    bytes->insert(bytes->end(), at, at + size);
    return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

// One HEVC still; false with `noEncoder` set when libheif has none.
bool write_heic(const Line &line, const Canvas &canvas, bool &noEncoder) {
    // Frees the context on every way out, after the handle, image and encoder released by hand at
    // the end.
    std::unique_ptr<heif_context, decltype(&heif_context_free)> context(heif_context_alloc(),
                                                                        heif_context_free);
    heif_encoder *encoder = nullptr;
    if (heif_context_get_encoder_for_format(context.get(), heif_compression_HEVC, &encoder).code !=
        heif_error_Ok) {
        // Lets main tell a missing encoder, which it tolerates, from a picture that could not be
        // written.
        noEncoder = true;
        return false;
    }
    heif_encoder_set_lossy_quality(encoder, 60);
    heif_image *image = nullptr;
    heif_image_create(canvas.width, canvas.height, heif_colorspace_RGB, heif_chroma_interleaved_RGB,
                      &image);
    heif_image_add_plane(image, heif_channel_interleaved, canvas.width, canvas.height, 8);
    int stride = 0;
    uint8_t *plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    const Bytes pixels = channels(canvas, 3);
    for (int y = 0; y < canvas.height; ++y) {
        // libheif may pad its rows, so the copy goes row by row: the target moves by stride, the
        // source by width * 3.
        std::memcpy(plane + size_t(y) * stride, &pixels[size_t(y) * canvas.width * 3],
                    size_t(canvas.width) * 3);
    }
    heif_image_handle *handle = nullptr;
    bool ok = heif_context_encode_image(context.get(), image, encoder, nullptr, &handle).code ==
              heif_error_Ok;
    // The orientation is passed as 0, so a dated picture gets make and date only, and an undated
    // one gets no block.
    const Bytes exif = exif_block(line.date, 0);
    if (ok && !exif.empty()) {
        ok = heif_context_add_exif_metadata(context.get(), handle, exif.data(), int(exif.size()))
                 .code == heif_error_Ok;
    }
    Bytes out;
    heif_writer writer{1, heif_write_out};
    ok = ok && heif_context_write(context.get(), &writer, &out).code == heif_error_Ok &&
         write_bytes(line.path, out.data(), out.size());
    heif_image_handle_release(handle);
    heif_image_release(image);
    heif_encoder_release(encoder);
    return ok;
}

// Picks the writer by the start of the kind; the writer then compares the full name for its
// variants. A kind that matches none returns false, which main counts as a failure.
bool write_line(const Line &line, bool &noEncoder) {
    const Canvas canvas = draw(line.width, line.height, line.seed);
    const std::string &kind = line.kind;
    if (kind.starts_with("jpeg")) {
        return write_jpeg(line, canvas);
    }
    if (kind.starts_with("png")) {
        return write_png(line, canvas);
    }
    if (kind.starts_with("gif")) {
        return write_gif(line, canvas);
    }
    if (kind.starts_with("webp")) {
        return write_webp(line, canvas);
    }
    if (kind == "tiff") {
        return write_tiff(line, canvas);
    }
    if (kind == "heic") {
        return write_heic(line, canvas, noEncoder);
    }
    return false;
}

bool parse_line(const std::string &text, Line &line) {
    std::vector<std::string> fields;
    std::stringstream stream(text);
    for (std::string field; std::getline(stream, field, '\t');) {
        fields.push_back(field);
    }
    // Exactly seven fields. A blank line gives none, and an empty path after the last tab gives
    // six, so both are refused.
    if (fields.size() != 7) {
        return false;
    }
    line = Line{fields[0],
                std::stoi(fields[1]),
                std::stoi(fields[2]),
                std::stoi(fields[3]),
                fields[4],
                std::stoi(fields[5]),
                fields[6]};
    return line.width > 0 && line.height > 0;
}

}  // namespace

// A line that cannot be parsed ends the run at once, while a picture that cannot be written is
// counted and the rest still go ahead.
int main() {
    int failures = 0;
    bool noEncoder = false;
    for (std::string text; std::getline(std::cin, text);) {
        Line line;
        if (!parse_line(text, line)) {
            std::fprintf(stderr, "golden_pictures: cannot read the line '%s'\n", text.c_str());
            return 1;
        }
        // A fresh flag for each line, so that one HEIC left out does not excuse a later failure of
        // another kind.
        bool lineNoEncoder = false;
        if (!write_line(line, lineNoEncoder)) {
            if (lineNoEncoder) {
                noEncoder = true;
                continue;
            }
            std::fprintf(stderr, "golden_pictures: cannot write %s\n", line.path.c_str());
            ++failures;
        }
    }
    // Said once however many HEIC lines were left out, and without effect on the exit status.
    if (noEncoder) {
        std::printf("heic: no encoder\n");
    }
    return failures == 0 ? 0 : 1;
}
