// SPDX-License-Identifier: GPL-3.0-or-later
// Reference decodes for the loader tests, each straight from its library.
#include "loader_references.h"

#include <gif_lib.h>
#include <libheif/heif.h>
#include <png.h>
#include <tiffio.h>
#include <webp/decode.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace {

// Turns picture files of several formats into one common form, 8-bit RGB triples packed without
// row padding, which a test can compare sample by sample. Each decoder opens the path itself,
// fills the caller's image and reports success through its return value; after a failure the image
// may already hold a size or some pixels, so only a true result makes it usable. PNG and JPEG
// errors come back by longjmp, the other libraries report theirs through return values. EXIF
// orientation is a separate pass: turned_upright takes an already decoded picture and returns a
// rearranged copy.
std::vector<uint8_t> read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators take the bytes as they are, whitespace included. A file that cannot
    // be opened gives an empty vector, which the callers notice by a failed parse, decode or size
    // check.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

struct FileCloser {
    void operator()(FILE *f) const { std::fclose(f); }
};

// One sample of a raw PNG row: `bits` wide, at sample index `i`.
unsigned png_sample(const uint8_t *row, size_t i, int bits) {
    // PNG stores 16-bit samples big-endian, so the first byte of the pair is the high one.
    if (bits == 16) {
        return row[i * 2];  // the top byte
    }
    if (bits == 8) {
        return row[i];
    }
    // Smaller samples are packed from the high bits down. With 2-bit samples and i = 1, bit is 2
    // and the shift is 8 - 2 - 2 = 4, so the byte 0x1B gives (0x1B >> 4) & 3 = 1.
    const size_t bit = i * static_cast<size_t>(bits);
    const unsigned byte = row[bit / 8];
    return (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
}

}  // namespace

bool reference_png(const std::string &path, RgbImage *image) {
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return false;
    }
    // No error callback is given, so libpng's default one applies and jumps to the setjmp below;
    // the empty lambda only silences warnings.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr,
                                             [](png_structp, png_const_charp) {});
    png_infop info = png_create_info_struct(png);
    std::vector<std::vector<uint8_t>> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file.get());
    // Switches off libpng's own check of palette indexes; the pixel loop deals with pens beyond
    // the palette itself.
    png_set_check_for_invalid_index(png, 0);
    png_read_info(png, info);
    const int width = static_cast<int>(png_get_image_width(png, info));
    const int height = static_cast<int>(png_get_image_height(png, info));
    const int bits = png_get_bit_depth(png, info);
    const int type = png_get_color_type(png, info);
    // Lets png_read_image merge the passes of an interlaced file into whole rows. It has to be
    // requested before png_read_update_info settles the row layout.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    rows.assign(height, std::vector<uint8_t>(png_get_rowbytes(png, info)));
    std::vector<png_bytep> pointers;
    for (auto &row : rows) {
        pointers.push_back(row.data());
    }
    png_read_image(png, pointers.data());
    png_colorp palette = nullptr;
    int colors = 0;
    if (type == PNG_COLOR_TYPE_PALETTE) {
        png_get_PLTE(png, info, &palette, &colors);
    }
    const int channels = png_get_channels(png, info);
    image->width = width;
    image->height = height;
    // The zero fill matters: a pen outside the palette writes nothing below and so stays black.
    image->rgb.assign(size_t(width) * height * 3, 0);
    // Largest value png_sample can return, used to scale grey. It is 3 for 2-bit samples, so a
    // grey of 1 becomes 1 * 255 / 3 = 85; 16-bit samples arrive already cut to 8 bits, hence 255.
    const unsigned top = (1u << (bits == 16 ? 8 : bits)) - 1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t *out = &image->rgb[(size_t(y) * width + x) * 3];
            // Counts samples, not bytes. Stepping by all channels passes over alpha: in an RGBA
            // row, x = 2 starts at sample 8 and only 8, 9 and 10 are read.
            const size_t first = size_t(x) * channels;
            if (type == PNG_COLOR_TYPE_PALETTE) {
                const unsigned pen = png_sample(rows[y].data(), first, bits);
                if (int(pen) < colors) {
                    out[0] = palette[pen].red, out[1] = palette[pen].green,
                    out[2] = palette[pen].blue;
                }
            } else if (type & PNG_COLOR_MASK_COLOR) {
                // PNG allows truecolour only at 8 or 16 bits, so these samples already span 0 to
                // 255 and need no scaling.
                for (int c = 0; c < 3; ++c) {
                    out[c] = uint8_t(png_sample(rows[y].data(), first + c, bits));
                }
            } else {
                const unsigned grey = png_sample(rows[y].data(), first, bits) * 255 / top;
                out[0] = out[1] = out[2] = uint8_t(grey);
            }
        }
    }
    // The palette pointer refers to memory held by info, so this must come after the pixel loop.
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

namespace {
struct ReferenceJpegError {
    // Must stay the first member: libjpeg hands back a pointer to base, and the error handler
    // casts it to the whole struct to reach jump.
    jpeg_error_mgr base;
    std::jmp_buf jump;
};
}  // namespace

bool reference_jpeg(const std::string &path, RgbImage *image) {
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return false;
    }
    jpeg_decompress_struct cinfo;
    ReferenceJpegError error;
    cinfo.err = jpeg_std_error(&error.base);
    // libjpeg does not expect error_exit to return, and its default ends the process. Jumping out
    // turns a bad file into a false result. The override must follow jpeg_std_error, which fills
    // in all the handlers.
    error.base.error_exit = [](j_common_ptr c) {
        std::longjmp(reinterpret_cast<ReferenceJpegError *>(c->err)->jump, 1);
    };
    error.base.output_message = [](j_common_ptr) {};
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file.get());
    jpeg_read_header(&cinfo, TRUE);
    // Set after jpeg_read_header, which chooses default output settings, and before
    // jpeg_start_decompress, which acts on them. libjpeg has no CMYK to RGB conversion, so such a
    // file raises an error there and lands in the setjmp branch.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    image->width = int(cinfo.output_width);
    image->height = int(cinfo.output_height);
    image->rgb.assign(size_t(image->width) * image->height * 3, 0);
    while (cinfo.output_scanline < cinfo.output_height) {
        // jpeg_read_scanlines advances output_scanline, so the target row is worked out afresh on
        // each turn.
        JSAMPROW row = &image->rgb[size_t(cinfo.output_scanline) * image->width * 3];
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_destroy_decompress(&cinfo);
    return true;
}

bool reference_pnm(const std::string &path, RgbImage *image) {
    const std::vector<uint8_t> bytes = read_file(path);
    std::string header(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), 64));
    char kind = 0;
    int width = 0, height = 0, maxval = 1, consumed = 0;
    // %n is not counted in the result, so a complete match returns 3. The copy in header gives
    // sscanf the terminated string it needs.
    if (std::sscanf(header.c_str(), "P%c %d %d%n", &kind, &width, &height, &consumed) < 3) {
        return false;
    }
    // PBM has no maxval field; reading one would swallow pixel data.
    if (kind != '4') {
        int more = 0;
        std::sscanf(header.c_str() + consumed, " %d%n", &maxval, &more);
        consumed += more;
    }
    // Exactly one whitespace byte separates header and pixels. For "P6", "640 480" and "255" on
    // lines of their own, consumed is 10 + 4 = 14 and the data starts at byte 15.
    const uint8_t *data = bytes.data() + consumed + 1;
    image->width = width;
    image->height = height;
    image->rgb.assign(size_t(width) * height * 3, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t *out = &image->rgb[(size_t(y) * width + x) * 3];
            const size_t i = size_t(y) * width + x;
            if (kind == '6') {
                std::memcpy(out, data + i * 3, 3);
            } else if (kind == '5') {
                out[0] = out[1] = out[2] = data[i];
            } else {
                // PBM rows are padded to whole bytes, with the leftmost pixel in the high bit and
                // 1 meaning black. At width 10 a row takes 2 bytes, and x = 9 is bit 6 of the
                // second.
                const size_t row_bytes = (size_t(width) + 7) / 8;
                const bool black = (data[y * row_bytes + x / 8] >> (7 - x % 8)) & 1;
                out[0] = out[1] = out[2] = black ? 0 : 255;
            }
        }
    }
    return maxval == 255 || kind == '4';
}

bool reference_raw_rgb(const std::string &path, int width, int height, RgbImage *image) {
    image->rgb = read_file(path);
    image->width = width;
    image->height = height;
    // The dump has no header, so the byte count is the only check on the given size: 10 x 4 needs
    // 120 bytes.
    return image->rgb.size() == size_t(width) * height * 3;
}

bool reference_webp(const std::string &path, RgbImage *image) {
    const std::vector<uint8_t> bytes = read_file(path);
    int width = 0, height = 0;
    uint8_t *rgb = WebPDecodeRGB(bytes.data(), bytes.size(), &width, &height);
    if (rgb == nullptr) {
        return false;
    }
    image->width = width;
    image->height = height;
    // The buffer belongs to libwebp and has no row padding, so one copy takes it all before
    // WebPFree.
    image->rgb.assign(rgb, rgb + size_t(width) * height * 3);
    WebPFree(rgb);
    return true;
}

bool reference_tiff(const std::string &path, RgbImage *image) {
    // These handlers are global to the process, so libtiff stays silent for later callers too.
    TIFFSetWarningHandler(nullptr);
    TIFFSetErrorHandler(nullptr);
    TIFF *tif = TIFFOpen(path.c_str(), "r");
    if (tif == nullptr) {
        return false;
    }
    uint32_t width = 0, height = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    std::vector<uint32_t> raster(size_t(width) * height);
    // The last argument makes libtiff stop at the first read error, so a damaged file fails
    // instead of giving a partial picture. Asking for a top-left origin puts the top row first in
    // the raster.
    const bool ok =
        width > 0 && height > 0 &&
        TIFFReadRGBAImageOriented(tif, width, height, raster.data(), ORIENTATION_TOPLEFT, 1) != 0;
    TIFFClose(tif);
    if (!ok) {
        return false;
    }
    image->width = int(width);
    image->height = int(height);
    image->rgb.resize(raster.size() * 3);
    for (size_t i = 0; i < raster.size(); ++i) {
        image->rgb[i * 3] = uint8_t(TIFFGetR(raster[i]));
        image->rgb[i * 3 + 1] = uint8_t(TIFFGetG(raster[i]));
        image->rgb[i * 3 + 2] = uint8_t(TIFFGetB(raster[i]));
    }
    return true;
}

bool reference_heif(const std::string &path, RgbImage *image) {
    heif_context *context = heif_context_alloc();
    heif_image_handle *handle = nullptr;
    heif_image *decoded = nullptr;
    // Each step needs the result of the one before, and && stops at the first failure. Control
    // still reaches the releases at the end, so ok carries the outcome there.
    bool ok = heif_context_read_from_file(context, path.c_str(), nullptr).code == heif_error_Ok &&
              heif_context_get_primary_image_handle(context, &handle).code == heif_error_Ok &&
              heif_decode_image(handle, &decoded, heif_colorspace_RGB, heif_chroma_interleaved_RGB,
                                nullptr)
                      .code == heif_error_Ok;
    if (ok) {
        int stride = 0;
        const uint8_t *plane =
            heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
        image->width = heif_image_get_width(decoded, heif_channel_interleaved);
        image->height = heif_image_get_height(decoded, heif_channel_interleaved);
        ok = plane != nullptr;
        image->rgb.resize(size_t(image->width) * image->height * 3);
        // Rows are copied one by one because libheif's stride may be larger than width * 3, while
        // the target has no padding.
        for (int y = 0; ok && y < image->height; ++y) {
            std::memcpy(&image->rgb[size_t(y) * image->width * 3], plane + size_t(y) * stride,
                        size_t(image->width) * 3);
        }
    }
    heif_image_release(decoded);
    heif_image_handle_release(handle);
    heif_context_free(context);
    return ok;
}

RgbImage turned_upright(const RgbImage &stored, int orientation) {
    // Orientations 5 to 8 exchange rows and columns, so a stored 3 x 2 picture becomes 2 x 3.
    const bool swap = orientation >= 5;
    RgbImage upright;
    upright.width = swap ? stored.height : stored.width;
    upright.height = swap ? stored.width : stored.height;
    upright.rgb.resize(stored.rgb.size());
    const int w = stored.width, h = stored.height;
    for (int uy = 0; uy < upright.height; ++uy) {
        for (int ux = 0; ux < upright.width; ++ux) {
            // Where the upright pixel (ux, uy) sits in the stored picture.
            int sx = ux, sy = uy;
            // The mapping runs from upright to stored, so each target pixel is written exactly
            // once. For orientation 6 with w = 3 and h = 2, upright (0, 0) reads stored (0, 1):
            // the bottom-left pixel moves to the top left, a quarter turn clockwise. Orientation 1
            // keeps the coordinates as they are.
            switch (orientation) {
                case 2:
                    sx = w - 1 - ux;
                    break;
                case 3:
                    sx = w - 1 - ux, sy = h - 1 - uy;
                    break;
                case 4:
                    sy = h - 1 - uy;
                    break;
                case 5:
                    sx = uy, sy = ux;
                    break;
                case 6:
                    sx = uy, sy = h - 1 - ux;
                    break;
                case 7:
                    sx = w - 1 - uy, sy = h - 1 - ux;
                    break;
                case 8:
                    sx = w - 1 - uy, sy = ux;
                    break;
                default:
                    break;
            }
            std::memcpy(&upright.rgb[(size_t(uy) * upright.width + ux) * 3],
                        &stored.rgb[(size_t(sy) * w + sx) * 3], 3);
        }
    }
    return upright;
}
