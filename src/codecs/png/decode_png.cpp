// SPDX-License-Identifier: GPL-3.0-or-later
// PNG decoding with libpng, row by row into the RGB buffer: samples as
// stored (no gamma, sBIT or colour chunks applied), 16-bit samples by their
// top byte, alpha dropped, palette pictures through the pen -> colour table.
// Also libpng's version.
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "codecs/common/decoder.h"
#include "codecs/common/row_band.h"
#include "codecs/png/png_format.h"
#include "file/report.h"
#include "pixels/decode_limits.h"

namespace {

struct PngSession {
    png_structp png = nullptr;
    png_infop info = nullptr;
    volatile DecodeStatus failure = DecodeStatus::bad_header;
    RowBand band;  // rows on their way to a row sink

    ~PngSession() { png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr); }
};

[[noreturn]] void on_png_error(png_structp png, png_const_charp message) {
    report_library_text("PNG", message);
    png_longjmp(png, 1);
}

void on_png_warning(png_structp, png_const_charp message) {
    report_library_text("PNG", message);
}

// Asks libpng for rows of 8-bit RGB, or of one 8-bit pen per pixel for
// palette pictures. Returns whether the picture has a palette.
bool set_transforms(png_structp png, png_infop info) {
    const int color_type = png_get_color_type(png, info);
    const int bit_depth = png_get_bit_depth(png, info);
    if (bit_depth == 16) {
        png_set_strip_16(png);  // the top byte of each sample
    }
    if (color_type == PNG_COLOR_TYPE_PALETTE) {
        png_set_packing(png);
        return true;
    }
    if ((color_type & PNG_COLOR_MASK_COLOR) == 0) {
        if (bit_depth < 8) {
            png_set_expand_gray_1_2_4_to_8(png);  // tRNS stays out of it
        }
        png_set_gray_to_rgb(png);
    }
    if ((color_type & PNG_COLOR_MASK_ALPHA) != 0) {
        png_set_strip_alpha(png);
    }
    return false;
}

// Turns a row of pens (its first `width` bytes) into RGB in place, from the
// right so that no pen is overwritten before it is read. A pen at or beyond
// the palette's colour count has no entry and gives black.
void pens_to_rgb(uint8_t *row, png_uint_32 width, const uint8_t (&table)[256][3]) {
    for (png_uint_32 x = width; x-- > 0;) {
        const uint8_t *color = table[row[x]];
        row[x * 3 + 2] = color[2];
        row[x * 3 + 1] = color[1];
        row[x * 3] = color[0];
    }
}

void build_palette_table(png_structp png, png_infop info, uint8_t (&table)[256][3]) {
    std::memset(table, 0, sizeof table);
    png_colorp palette = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &palette, &count) == 0) {
        return;
    }
    for (int i = 0; i < count && i < 256; ++i) {
        table[i][0] = palette[i].red;
        table[i][1] = palette[i].green;
        table[i][2] = palette[i].blue;
    }
}

// Hands the rows of a non-interlaced picture to the row sink as they are
// read, palette rows widened in the band. Returns sink_refused when the
// sink gave up; libpng errors longjmp out as in run_decode.
DecodeStatus stream_rows(PngSession &session, png_uint_32 width, png_uint_32 height, bool palette) {
    png_structp png = session.png;
    uint8_t table[256][3];
    if (palette) {
        build_palette_table(png, session.info, table);
    }
    RowBand &band = session.band;
    for (png_uint_32 y = 0; y < height; ++y) {
        if (decode_cancelled()) {
            png_error(png, "decode cancelled");
        }
        uint8_t *row = band.next_row();
        png_read_row(png, row, nullptr);
        if (palette) {
            pens_to_rgb(row, width, table);
        }
        if (!band.filled(1)) {
            return DecodeStatus::sink_refused;
        }
    }
    if (!band.flush()) {
        return DecodeStatus::sink_refused;
    }
    png_read_end(png, nullptr);
    return DecodeStatus::ok;
}

// The libpng calls; errors longjmp back to the setjmp here, and no object
// with a destructor lives in this frame.
DecodeStatus run_decode(PngSession &session, const DecodeInput &input, Picture *picture) {
    png_structp png = session.png;
    png_infop info = session.info;
    if (setjmp(png_jmpbuf(png)) != 0) {
        return session.failure;
    }
    png_init_io(png, input.file);
    // An index beyond the palette is no error here: such pixels are black.
    png_set_check_for_invalid_index(png, 0);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (!picture_size_allowed(width, height)) {
        return DecodeStatus::bad_header;
    }
    const bool palette = set_transforms(png, info);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t{width} * (palette ? 1 : 3)) {
        return DecodeStatus::bad_header;
    }
    // Interlaced rows come in passes over the whole picture: such a file
    // is decoded whole, and the loader hands its rows on.
    if (input.sink != nullptr && passes == 1) {
        const DecodeStatus begun = session.band.begin(input.sink, width, height);
        if (begun != DecodeStatus::ok) {
            return begun;
        }
        session.failure = DecodeStatus::bad_data;
        return stream_rows(session, width, height, palette);
    }
    const DecodeStatus allocated = allocate_rgb_for_overwrite(picture, width, height);
    if (allocated != DecodeStatus::ok) {
        return allocated;
    }
    session.failure = DecodeStatus::bad_data;
    const size_t stride = size_t{width} * 3;
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y) {
            if (decode_cancelled()) {
                png_error(png, "decode cancelled");
            }
            png_read_row(png, picture->data.get() + y * stride, nullptr);
        }
    }
    // The chunks after the pixels must hold together too (a second run of
    // IDATs, a broken checksum or a missing end make the file broken).
    png_read_end(png, nullptr);
    // Every byte is now written: all rows, and with interlacing every pixel
    // once by its pass; palette rows are widened in place below.
    if (palette) {
        uint8_t table[256][3];
        build_palette_table(png, info, table);
        for (png_uint_32 y = 0; y < height; ++y) {
            pens_to_rgb(picture->data.get() + y * stride, width, table);
        }
    }
    return DecodeStatus::ok;
}

}  // namespace

DecodeStatus decode_png(const DecodeInput &input, Picture *picture) {
    PngSession session;
    session.png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, on_png_error, on_png_warning);
    if (session.png == nullptr) {
        return DecodeStatus::no_buffer;
    }
    session.info = png_create_info_struct(session.png);
    if (session.info == nullptr) {
        return DecodeStatus::no_buffer;
    }
    return run_decode(session, input, picture);
}

bool cost_png(const DecodeInput &input, PictureCost *cost) {
    uint8_t header[29];
    if (std::fread(header, 1, sizeof header, input.file) != sizeof header ||
        std::memcmp(header + 12, "IHDR", 4) != 0) {
        return false;
    }
    const auto big_endian = [](const uint8_t *bytes) {
        return uint64_t{bytes[0]} << 24 | uint64_t{bytes[1]} << 16 | uint64_t{bytes[2]} << 8 |
               bytes[3];
    };
    cost->width = big_endian(header + 16);
    cost->height = big_endian(header + 20);
    // Two rows of up to 16-bit RGBA samples, and zlib's window and tables.
    cost->bytes = cost->width * 16 + (uint64_t{1} << 20);
    // The IHDR's last byte: interlaced rows come in passes, decoded whole.
    cost->streams = header[28] == 0;
    return true;
}

bool sniff_png(const uint8_t *head, size_t length) {
    return head_starts_with(head, length, "\x89PNG\r\n\x1A\n", 8);
}

std::string png_library_version() {
    return "png " + std::to_string(png_access_version_number());
}
