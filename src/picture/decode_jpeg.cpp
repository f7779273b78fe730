// JPEG decoding with libjpeg-turbo, row by row straight into the RGB buffer,
// turned upright by the EXIF orientation, optionally at a reduced scale.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <vector>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include "file/debug_output.h"
#include "picture/decoder.h"
#include "picture/orientation.h"

namespace {

// A progressive file with more scans than this is treated as hostile: each
// scan costs a pass over the whole coefficient buffer.
constexpr int kMaxScans = 1000;

struct JpegErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// Everything the decode keeps across a possible longjmp out of libjpeg.
struct JpegSession {
    jpeg_decompress_struct cinfo;
    JpegErrorManager error;
    jpeg_progress_mgr progress;
    volatile DecodeStatus failure = DecodeStatus::bad_header;
    std::vector<uint8_t> stored_row;  // one decoded row (RGB or CMYK)
    std::vector<uint8_t> rgb_row;     // the same row as RGB, before placing
};

[[noreturn]] void on_error_exit(j_common_ptr cinfo) {
    char message[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, message);
    report_library_text("JPEG", message);
    std::longjmp(reinterpret_cast<JpegErrorManager *>(cinfo->err)->jump, 1);
}

void on_output_message(j_common_ptr cinfo) {
    char message[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, message);
    report_library_text("JPEG", message);
}

void on_progress(j_common_ptr cinfo) {
    if (cinfo->is_decompressor &&
        reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans) {
        (*cinfo->err->error_exit)(cinfo);
    }
}

int orientation_of(j_decompress_ptr cinfo) {
    for (jpeg_saved_marker_ptr marker = cinfo->marker_list; marker != nullptr;
         marker = marker->next) {
        if (marker->marker == JPEG_APP0 + 1) {
            const int orientation = exif_orientation_from_app1(marker->data, marker->data_length);
            if (orientation != 1) {
                return orientation;
            }
        }
    }
    return 1;
}

// The strongest of 1/8, 1/4, 1/2 that keeps the stored picture at least twice
// the hint (already turned to stored axes); 1 when none does.
unsigned scale_denominator(j_decompress_ptr cinfo, int min_width, int min_height) {
    for (unsigned denominator : {8u, 4u, 2u}) {
        cinfo->scale_num = 1;
        cinfo->scale_denom = denominator;
        jpeg_calc_output_dimensions(cinfo);
        if (cinfo->output_width >= 2 * static_cast<JDIMENSION>(min_width) &&
            cinfo->output_height >= 2 * static_cast<JDIMENSION>(min_height)) {
            return denominator;
        }
    }
    cinfo->scale_denom = 1;
    return 1;
}

// Adobe writes CMYK inverted (255 = no ink); others write it plainly.
void cmyk_to_rgb(const uint8_t *cmyk, uint8_t *rgb, JDIMENSION width, bool inverted) {
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
        const unsigned k = inverted ? cmyk[3] : 255u - cmyk[3];
        for (int c = 0; c < 3; ++c) {
            const unsigned ink = inverted ? cmyk[c] : 255u - cmyk[c];
            rgb[c] = static_cast<uint8_t>((ink * k + 127) / 255);
        }
    }
}

// Reads the scanlines. Rows that need no turning go straight into the buffer.
void read_rows(JpegSession &session, Picture *picture, int orientation) {
    j_decompress_ptr cinfo = &session.cinfo;
    const JDIMENSION width = cinfo->output_width;
    const size_t stride = size_t{width} * 3;
    if (orientation == 1 && cinfo->out_color_space == JCS_RGB) {
        JSAMPROW rows[16];
        while (cinfo->output_scanline < cinfo->output_height) {
            const JDIMENSION first = cinfo->output_scanline;
            JDIMENSION count = cinfo->output_height - first;
            count = count < 16 ? count : 16;
            for (JDIMENSION i = 0; i < count; ++i) {
                rows[i] = picture->data.get() + (first + i) * stride;
            }
            jpeg_read_scanlines(cinfo, rows, count);
        }
        return;
    }
    const UprightWriter writer(picture->data.get(), static_cast<int>(width),
                               static_cast<int>(cinfo->output_height), orientation);
    const bool cmyk = cinfo->out_color_space == JCS_CMYK;
    const bool inverted = cinfo->saw_Adobe_marker != 0;
    while (cinfo->output_scanline < cinfo->output_height) {
        const JDIMENSION y = cinfo->output_scanline;
        JSAMPROW row = session.stored_row.data();
        if (jpeg_read_scanlines(cinfo, &row, 1) != 1) {
            continue;
        }
        const uint8_t *rgb = session.stored_row.data();
        if (cmyk) {
            cmyk_to_rgb(rgb, session.rgb_row.data(), width, inverted);
            rgb = session.rgb_row.data();
        }
        writer.put_row(static_cast<int>(y), rgb);
    }
}

// The libjpeg calls. Nothing here has a destructor: libjpeg errors longjmp
// back to the setjmp below.
DecodeStatus run_decode(JpegSession &session, const DecodeInput &input, Picture *picture) {
    j_decompress_ptr cinfo = &session.cinfo;
    if (setjmp(session.error.jump) != 0) {
        jpeg_destroy_decompress(cinfo);
        return session.failure;
    }
    jpeg_create_decompress(cinfo);
    cinfo->progress = &session.progress;
    jpeg_stdio_src(cinfo, input.file);
    jpeg_save_markers(cinfo, JPEG_APP0 + 1, 0xFFFF);
    if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(cinfo);
        return DecodeStatus::bad_header;
    }
    // The stored size must be within the limits even when a reduced size is
    // decoded: libjpeg's own buffers follow the stored size.
    if (!picture_size_allowed(cinfo->image_width, cinfo->image_height)) {
        jpeg_destroy_decompress(cinfo);
        return DecodeStatus::bad_header;
    }
    const int orientation = orientation_of(cinfo);
    const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    const LoadHint *hint = input.hint;
    LoadHint chosen;
    if (input.rule != nullptr) {
        const bool swap = orientation_swaps_axes(orientation);
        const int stored_width = static_cast<int>(cinfo->image_width);
        const int stored_height = static_cast<int>(cinfo->image_height);
        chosen =
            (*input.rule)(swap ? stored_height : stored_width, swap ? stored_width : stored_height);
        hint = &chosen;
    }
    if (hint != nullptr) {
        const bool swap = orientation_swaps_axes(orientation);
        scale_denominator(cinfo, swap ? hint->min_height : hint->min_width,
                          swap ? hint->min_width : hint->min_height);
    }
    jpeg_calc_output_dimensions(cinfo);
    const uint64_t width = cinfo->output_width;
    const uint64_t height = cinfo->output_height;
    const bool swap = orientation_swaps_axes(orientation);
    const DecodeStatus allocated =
        allocate_rgb_for_overwrite(picture, swap ? height : width, swap ? width : height);
    if (allocated != DecodeStatus::ok) {
        jpeg_destroy_decompress(cinfo);
        return allocated;
    }
    if (orientation != 1 || cmyk) {
        session.stored_row.resize(width * (cmyk ? 4 : 3));
        session.rgb_row.resize(width * 3);
    }
    session.failure = DecodeStatus::bad_data;
    jpeg_start_decompress(cinfo);
    read_rows(session, picture, orientation);
    jpeg_destroy_decompress(cinfo);
    return DecodeStatus::ok;
}

}  // namespace

DecodeStatus decode_jpeg(const DecodeInput &input, Picture *picture) {
    JpegSession session;
    session.cinfo.err = jpeg_std_error(&session.error.base);
    session.error.base.error_exit = on_error_exit;
    session.error.base.output_message = on_output_message;
    session.progress.progress_monitor = on_progress;
    return run_decode(session, input, picture);
}
