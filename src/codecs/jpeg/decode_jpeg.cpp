// SPDX-License-Identifier: GPL-3.0-or-later
// JPEG decoding with libjpeg-turbo, row by row straight into the RGB buffer,
// turned upright by the EXIF orientation, optionally at a reduced scale.
// Also libjpeg's version.
#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <vector>

#include "codecs/common/decoder.h"
#include "codecs/common/row_band.h"
#include "codecs/jpeg/jpeg_errors.h"
#include "codecs/jpeg/jpeg_format.h"
#include "codecs/jpeg/jpeg_source.h"
#include "file/report.h"
#include "pixels/decode_limits.h"
#include "pixels/orientation.h"

namespace {

// A progressive file with more scans than this is treated as hostile: each
// scan costs a pass over the whole coefficient buffer.
constexpr int kMaxScans = 1000;
// The scans together may visit each block of the picture this many times
// on average (an ordinary progressive file needs 5 to 10), or this many
// blocks in all, whichever is more: a file declaring hundreds of empty
// scans costs a few passes over its pixels, not hundreds.
constexpr uint64_t kMaxBlockPasses = 24;
constexpr uint64_t kMinScanBlocks = uint64_t{1} << 20;
// Bytes of one block of coefficients in libjpeg's whole-picture arrays.
constexpr uint64_t kCoefficientBlockBytes = DCTSIZE2 * sizeof(JCOEF);

// The progress monitor and what it counts of the scans read so far.
struct JpegProgress {
    jpeg_progress_mgr base;
    int counted_scan = 0;       // the last scan whose blocks were added
    uint64_t scan_blocks = 0;   // blocks the scans so far have visited
    uint64_t block_budget = 0;  // visits allowed in all
};

// Everything the decode keeps across a possible longjmp out of libjpeg.
struct JpegSession {
    jpeg_decompress_struct cinfo;
    JpegErrors error;
    JpegProgress progress;
    volatile DecodeStatus failure = DecodeStatus::bad_header;
    std::vector<uint8_t> stored_row;  // one decoded row (RGB or CMYK)
    std::vector<uint8_t> rgb_row;     // the same row as RGB, before placing
    RowBand band;                     // rows on their way to a row sink
};

uint64_t component_blocks(const jpeg_component_info &component) {
    return uint64_t{component.width_in_blocks} * component.height_in_blocks;
}

// Adds the blocks of the scan now being read, once per scan.
void count_scan(j_decompress_ptr cinfo, JpegProgress *progress) {
    if (cinfo->input_scan_number == progress->counted_scan) {
        return;
    }
    progress->counted_scan = cinfo->input_scan_number;
    for (int i = 0; i < cinfo->comps_in_scan && i < MAX_COMPS_IN_SCAN; ++i) {
        if (cinfo->cur_comp_info[i] != nullptr) {
            progress->scan_blocks += component_blocks(*cinfo->cur_comp_info[i]);
        }
    }
}

// Called by libjpeg between rows and scans: the place to stop a decode
// that was cancelled or whose scans cost too much.
void on_progress(j_common_ptr cinfo) {
    if (decode_cancelled()) {
        stop_jpeg(cinfo, "decode cancelled");
    }
    if (!cinfo->is_decompressor) {
        return;
    }
    const j_decompress_ptr decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
    JpegProgress *progress = reinterpret_cast<JpegProgress *>(cinfo->progress);
    count_scan(decompress, progress);
    if (decompress->input_scan_number > kMaxScans) {
        stop_jpeg(cinfo, "too many scans");
    }
    if (progress->scan_blocks > progress->block_budget) {
        stop_jpeg(cinfo, "the scans cost more than a few passes over the picture");
    }
}

// Bytes of libjpeg's whole-picture coefficient arrays, which it keeps for a
// progressive or multi-scan file (as wide as whole MCUs).
uint64_t coefficient_bytes(j_decompress_ptr cinfo) {
    uint64_t bytes = 0;
    for (int i = 0; i < cinfo->num_components; ++i) {
        const jpeg_component_info &component = cinfo->comp_info[i];
        const uint64_t h = std::max(component.h_samp_factor, 1);
        const uint64_t v = std::max(component.v_samp_factor, 1);
        const uint64_t width = (component.width_in_blocks + h - 1) / h * h;
        const uint64_t height = (component.height_in_blocks + v - 1) / v * v;
        bytes += width * height * kCoefficientBlockBytes;
    }
    return bytes;
}

// Checks what the header promises against the limits, before any buffer
// is made: the size, the coefficient arrays, and sets the scans' budget.
bool within_limits(j_decompress_ptr cinfo, JpegProgress *progress) {
    if (!picture_size_allowed(cinfo->image_width, cinfo->image_height)) {
        return false;
    }
    uint64_t blocks = 0;
    for (int i = 0; i < cinfo->num_components; ++i) {
        blocks += component_blocks(cinfo->comp_info[i]);
    }
    progress->block_budget = std::max(blocks * kMaxBlockPasses, kMinScanBlocks);
    const bool buffered = cinfo->progressive_mode || cinfo->comps_in_scan < cinfo->num_components;
    if (buffered && coefficient_bytes(cinfo) > decoder_memory_limit()) {
        report_library_text("JPEG",
                            "the coefficients of this multi-scan file need too much memory");
        return false;
    }
    return true;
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

// Reads the scanlines into blocks for the row sink, CMYK ones through the
// stored row. False when the sink gave up.
bool stream_rows(JpegSession &session) {
    j_decompress_ptr cinfo = &session.cinfo;
    RowBand &band = session.band;
    const JDIMENSION width = cinfo->output_width;
    const bool cmyk = cinfo->out_color_space == JCS_CMYK;
    const bool inverted = cinfo->saw_Adobe_marker != 0;
    while (cinfo->output_scanline < cinfo->output_height) {
        if (cmyk) {
            JSAMPROW row = session.stored_row.data();
            if (jpeg_read_scanlines(cinfo, &row, 1) != 1) {
                continue;
            }
            cmyk_to_rgb(row, band.next_row(), width, inverted);
            if (!band.filled(1)) {
                return false;
            }
            continue;
        }
        JSAMPROW rows[16];
        JDIMENSION count = cinfo->output_height - cinfo->output_scanline;
        count = std::min<JDIMENSION>({count, 16, static_cast<JDIMENSION>(band.free_rows())});
        for (JDIMENSION i = 0; i < count; ++i) {
            rows[i] = band.next_row() + i * band.stride();
        }
        const JDIMENSION got = jpeg_read_scanlines(cinfo, rows, count);
        if (!band.filled(static_cast<int>(got))) {
            return false;
        }
    }
    return band.flush();
}

// Makes the record's RGB buffer, or with a row sink and no turn to make
// starts the sink instead (the rows then stream).
DecodeStatus prepare_output(JpegSession &session, const DecodeInput &input, Picture *picture,
                            int orientation) {
    const uint64_t width = session.cinfo.output_width;
    const uint64_t height = session.cinfo.output_height;
    if (input.sink != nullptr && orientation == 1) {
        return session.band.begin(input.sink, width, height);
    }
    const bool swap = orientation_swaps_axes(orientation);
    return allocate_rgb_for_overwrite(picture, swap ? height : width, swap ? width : height);
}

// The libjpeg calls. Nothing here has a destructor: libjpeg errors longjmp
// back to the setjmp below.
DecodeStatus run_decode(JpegSession &session, const DecodeInput &input, Picture *picture) {
    j_decompress_ptr cinfo = &session.cinfo;
    if (setjmp(session.error.recovery) != 0) {
        jpeg_destroy_decompress(cinfo);
        return session.failure;
    }
    jpeg_create_decompress(cinfo);
    // libjpeg's own storage stays within the limit: a request beyond it
    // fails (this build has no backing store) before the memory is taken.
    cinfo->mem->max_memory_to_use = static_cast<long>(decoder_memory_limit());
    cinfo->progress = &session.progress.base;
    jpeg_stdio_src(cinfo, input.file);
    jpeg_save_markers(cinfo, JPEG_APP0 + 1, 0xFFFF);
    if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(cinfo);
        return DecodeStatus::bad_header;
    }
    // The stored size must be within the limits even when a reduced size is
    // decoded: libjpeg's own buffers follow the stored size.
    if (!within_limits(cinfo, &session.progress)) {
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
    const DecodeStatus prepared = prepare_output(session, input, picture, orientation);
    if (prepared != DecodeStatus::ok) {
        jpeg_destroy_decompress(cinfo);
        return prepared;
    }
    if (orientation != 1 || cmyk) {
        session.stored_row.resize(width * (cmyk ? 4 : 3));
        session.rgb_row.resize(width * 3);
    }
    session.failure = DecodeStatus::bad_data;
    jpeg_start_decompress(cinfo);
    if (input.sink != nullptr && orientation == 1) {
        const bool handed = stream_rows(session);
        jpeg_destroy_decompress(cinfo);
        return handed ? DecodeStatus::ok : DecodeStatus::sink_refused;
    }
    read_rows(session, picture, orientation);
    jpeg_destroy_decompress(cinfo);
    return DecodeStatus::ok;
}

}  // namespace

DecodeStatus decode_jpeg(const DecodeInput &input, Picture *picture) {
    JpegSession session;
    session.cinfo.err = use_jpeg_errors(&session.error);
    session.progress.base.progress_monitor = on_progress;
    return run_decode(session, input, picture);
}

namespace {

// Reads the header with libjpeg and fills `cost`; false when it cannot.
bool read_header_cost(JpegSession &session, FILE *file, PictureCost *cost) {
    j_decompress_ptr cinfo = &session.cinfo;
    JpegHeaderSource source{};
    if (setjmp(session.error.recovery) != 0) {
        jpeg_destroy_decompress(cinfo);
        return false;
    }
    jpeg_create_decompress(cinfo);
    use_jpeg_header_source(cinfo, &source, file, 0);
    // The EXIF orientation tells whether the rows can stream upright.
    jpeg_save_markers(cinfo, JPEG_APP0 + 1, 0xFFFF);
    if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(cinfo);
        return false;
    }
    cost->width = cinfo->image_width;
    cost->height = cinfo->image_height;
    cost->refused = !within_limits(cinfo, &session.progress);
    cost->streams = orientation_of(cinfo) == 1;
    const bool buffered = cinfo->progressive_mode || cinfo->comps_in_scan < cinfo->num_components;
    // A single-scan file holds a few rows of blocks per component; a
    // multi-scan one the coefficients of the whole picture.
    cost->bytes = buffered ? coefficient_bytes(cinfo)
                           : uint64_t{cinfo->image_width} * 128 + (uint64_t{1} << 20);
    jpeg_destroy_decompress(cinfo);
    return true;
}

}  // namespace

bool cost_jpeg(const DecodeInput &input, PictureCost *cost) {
    JpegSession session;
    session.cinfo.err = use_jpeg_errors(&session.error);
    return read_header_cost(session, input.file, cost);
}

// Every JPEG starts with a start-of-image marker and the next marker's 0xFF.
bool sniff_jpeg(const uint8_t *head, size_t length) {
    return head_starts_with(head, length, "\xFF\xD8\xFF", 3);
}

std::string jpeg_library_version() {
    return "jpeg-turbo " + std::to_string(LIBJPEG_TURBO_VERSION_NUMBER);
}
