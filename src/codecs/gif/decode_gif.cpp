// SPDX-License-Identifier: GPL-3.0-or-later
// GIF decoding with giflib: the first frame on its logical screen, through
// the palette path (pens -> colour table -> RGB). Pixels off the frame take
// the screen's background pen; a transparent pen keeps its stored colour.
// Also whether a file is an animation, and giflib's version.
#include <cstring>
#include <new>
#include <vector>

#include "codecs/common/bounded_stream.h"
#include "codecs/common/decoder.h"
#include "codecs/common/row_band.h"
#include "codecs/gif/gif_format.h"
#include "codecs/gif/gif_stream.h"
#include "file/report.h"
#include "pixels/decode_limits.h"

namespace {

// Colour table of 256 pens: those the map defines, black for the others.
struct PenTable {
    uint8_t rgb[256][3] = {};

    explicit PenTable(const ColorMapObject *map) {
        if (map == nullptr || map->Colors == nullptr) {
            return;
        }
        for (int i = 0; i < map->ColorCount && i < 256; ++i) {
            rgb[i][0] = map->Colors[i].Red;
            rgb[i][1] = map->Colors[i].Green;
            rgb[i][2] = map->Colors[i].Blue;
        }
    }
};

// Skips extension records up to the first image. False at the end or on error.
bool find_first_image(GifFileType *gif) {
    GifRecordType record;
    do {
        if (DGifGetRecordType(gif, &record) == GIF_ERROR) {
            return false;
        }
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType *block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) {
                return false;
            }
            while (block != nullptr) {
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) {
                    return false;
                }
            }
        }
    } while (record != IMAGE_DESC_RECORD_TYPE && record != TERMINATE_RECORD_TYPE);
    return record == IMAGE_DESC_RECORD_TYPE && DGifGetImageDesc(gif) != GIF_ERROR;
}

// A screen this large must be covered by its frames to some degree: a few
// bytes of frames cannot ask for gigabytes of background.
constexpr uint64_t kLargeScreenPixels = uint64_t{16} << 20;
constexpr uint64_t kMaxScreenToFrames = 64;

// Whether the frames the file declares cover at least `needed` pixels
// together, reading their descriptors and skipping their data; a broken or
// ended file counts the frames before the break. Stops once enough are seen.
bool frames_cover(GifFileType *gif, uint64_t needed) {
    uint64_t area = 0;
    GifRecordType record;
    while (DGifGetRecordType(gif, &record) != GIF_ERROR && record != TERMINATE_RECORD_TYPE) {
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType *block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) {
                break;
            }
            while (block != nullptr && DGifGetExtensionNext(gif, &block) != GIF_ERROR) {
            }
            if (block != nullptr) {
                break;
            }
        } else if (record == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif) == GIF_ERROR) {
                break;
            }
            area += uint64_t(gif->Image.Width) * uint64_t(gif->Image.Height);
            if (area >= needed || !skip_gif_frame_data(gif)) {
                break;
            }
        }
    }
    return area >= needed;
}

// A screen over 16 megapixels is refused when all frames together cover
// less than 1/64 of it; smaller screens are never refused by this.
bool screen_fits_frames(const DecodeInput &input, uint64_t width, uint64_t height) {
    const uint64_t screen = width * height;
    if (screen <= kLargeScreenPixels) {
        return true;
    }
    int error = 0;
    if (std::fseek(input.file, 0, SEEK_SET) != 0) {
        return false;
    }
    GifHandle gif(DGifOpen(input.file, read_gif_bytes, &error));
    const uint64_t needed = (screen + kMaxScreenToFrames - 1) / kMaxScreenToFrames;
    const bool covered = gif != nullptr && frames_cover(gif.get(), needed);
    return covered && std::fseek(input.file, 0, SEEK_SET) == 0;
}

// The frame's row order: plain, or the four passes of an interlaced frame.
std::vector<int> frame_row_order(int height, bool interlaced) {
    std::vector<int> order;
    order.reserve(static_cast<size_t>(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y) {
            order.push_back(y);
        }
        return order;
    }
    const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        for (int y = starts[pass]; y < height; y += steps[pass]) {
            order.push_back(y);
        }
    }
    return order;
}

// Paints the screen with the background, then the frame's rows over it,
// reading each row's pens into `row`.
DecodeStatus paint_frame(GifFileType *gif, Picture *picture, const PenTable &pens,
                         std::vector<GifPixelType> &row) {
    const GifImageDesc &frame = gif->Image;
    uint8_t *screen = picture->data.get();
    const size_t pixels = size_t(picture->width) * size_t(picture->height);
    const uint8_t *background = pens.rgb[gif->SBackGroundColor & 0xFF];
    for (size_t i = 0; i < pixels; ++i) {
        std::memcpy(screen + i * 3, background, 3);
    }
    for (int y : frame_row_order(frame.Height, frame.Interlace)) {
        if (decode_cancelled()) {
            return DecodeStatus::bad_data;
        }
        if (DGifGetLine(gif, row.data(), frame.Width) == GIF_ERROR) {
            report_library_text("GIF", GifErrorString(gif->Error));
            return DecodeStatus::bad_data;
        }
        const int screen_y = frame.Top + y;
        if (screen_y >= picture->height) {
            continue;
        }
        for (int x = 0; x < frame.Width && frame.Left + x < picture->width; ++x) {
            std::memcpy(screen + (size_t(screen_y) * picture->width + frame.Left + x) * 3,
                        pens.rgb[row[x]], 3);
        }
    }
    return DecodeStatus::ok;
}

// Reads the frame's next line of pens into `row`; false (reported) on a
// broken line.
bool read_frame_line(GifFileType *gif, std::vector<GifPixelType> &row) {
    if (DGifGetLine(gif, row.data(), gif->Image.Width) == GIF_ERROR) {
        report_library_text("GIF", GifErrorString(gif->Error));
        return false;
    }
    return true;
}

// paint_frame for a frame that is not interlaced, a screen row at a time
// into the row band: the background, and the frame's line over it where
// the frame is. The frame's lines below the screen are read too, as
// paint_frame reads them, so that a broken one fails the decode alike.
DecodeStatus stream_frame(GifFileType *gif, RowBand &band, int width, int height,
                          const PenTable &pens, std::vector<GifPixelType> &row) {
    const GifImageDesc &frame = gif->Image;
    const uint8_t *background = pens.rgb[gif->SBackGroundColor & 0xFF];
    int line = 0;  // the frame's next line
    for (int y = 0; y < height; ++y) {
        if (decode_cancelled()) {
            return DecodeStatus::bad_data;
        }
        uint8_t *screen = band.next_row();
        for (int x = 0; x < width; ++x) {
            std::memcpy(screen + size_t(x) * 3, background, 3);
        }
        if (y >= frame.Top && line < frame.Height) {
            if (!read_frame_line(gif, row)) {
                return DecodeStatus::bad_data;
            }
            ++line;
            for (int x = 0; x < frame.Width && frame.Left + x < width; ++x) {
                std::memcpy(screen + size_t(frame.Left + x) * 3, pens.rgb[row[x]], 3);
            }
        }
        if (!band.filled(1)) {
            return DecodeStatus::sink_refused;
        }
    }
    for (; line < frame.Height; ++line) {
        if (decode_cancelled() || !read_frame_line(gif, row)) {
            return DecodeStatus::bad_data;
        }
    }
    return band.flush() ? DecodeStatus::ok : DecodeStatus::sink_refused;
}

// Opens the file at its first frame. Null when it has none.
GifHandle open_at_first_frame(FILE *file) {
    int error = 0;
    GifHandle gif(DGifOpen(file, read_gif_bytes, &error));
    if (gif == nullptr) {
        report_library_text("GIF", GifErrorString(error));
        return nullptr;
    }
    return find_first_image(gif.get()) ? std::move(gif) : nullptr;
}

// The screen's size: as stored, or when 0 just large enough for the frame.
// False when it, or the frame, is out of the limits.
bool screen_size(const GifFileType *gif, uint64_t *width, uint64_t *height) {
    const GifImageDesc &frame = gif->Image;
    if (frame.Width <= 0 || frame.Height <= 0 || frame.Left < 0 || frame.Top < 0) {
        return false;
    }
    *width = gif->SWidth > 0 ? gif->SWidth : uint64_t(frame.Left) + frame.Width;
    *height = gif->SHeight > 0 ? gif->SHeight : uint64_t(frame.Top) + frame.Height;
    // The frame's rows are all decoded, also those off the screen, so the
    // frame too must be within the cap.
    const uint64_t cap = decode_pixel_limit();
    return picture_size_allowed(*width, *height) &&
           (cap == 0 || uint64_t(frame.Width) * uint64_t(frame.Height) <= cap);
}

}  // namespace

DecodeStatus decode_gif(const DecodeInput &input, Picture *picture) {
    GifHandle gif = open_at_first_frame(input.file);
    uint64_t width = 0, height = 0;
    if (gif == nullptr || !screen_size(gif.get(), &width, &height)) {
        return DecodeStatus::bad_header;
    }
    if (width * height > kLargeScreenPixels) {
        gif.reset();
        if (!screen_fits_frames(input, width, height)) {
            report_library_text("GIF", "a screen far larger than all its frames");
            return DecodeStatus::bad_header;
        }
        // The frames were counted on another reading: start this one afresh.
        gif = open_at_first_frame(input.file);
        if (gif == nullptr) {
            return DecodeStatus::bad_header;
        }
    }
    const GifImageDesc &frame = gif->Image;
    // An interlaced frame's lines come in passes: it is painted whole, and
    // the loader hands its rows on.
    RowBand band;
    const bool streamed = input.sink != nullptr && !frame.Interlace;
    const DecodeStatus allocated =
        streamed ? band.begin(input.sink, width, height) : allocate_rgb(picture, width, height);
    if (allocated != DecodeStatus::ok) {
        return allocated;
    }
    // The pen row is the palette path's working storage: without it the
    // zero-filled picture stays, as the caller expects of that failure.
    std::vector<GifPixelType> row;
    try {
        row.resize(static_cast<size_t>(frame.Width));
    } catch (const std::bad_alloc &) {
        return DecodeStatus::no_temp_buffer;
    }
    const PenTable pens(frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap);
    if (streamed) {
        return stream_frame(gif.get(), band, int(width), int(height), pens, row);
    }
    return paint_frame(gif.get(), picture, pens, row);
}

bool cost_gif(const DecodeInput &input, PictureCost *cost) {
    GifHandle gif = open_at_first_frame(input.file);
    if (gif == nullptr) {
        return false;
    }
    uint64_t width = 0, height = 0;
    cost->refused = !screen_size(gif.get(), &width, &height);
    cost->streams = !gif->Image.Interlace;
    cost->width = width;
    cost->height = height;
    // One row of pens besides the screen.
    cost->bytes = uint64_t(gif->Image.Width > 0 ? gif->Image.Width : 0) + (uint64_t{64} << 10);
    // A large screen's frames are counted as the decode counts them: the
    // descriptors are read until enough are found, the data skipped.
    if (!cost->refused && width * height > kLargeScreenPixels) {
        gif.reset();
        cost->refused = !screen_fits_frames(input, width, height);
    }
    return true;
}

bool sniff_gif(const uint8_t *head, size_t length) {
    return head_starts_with(head, length, "GIF87a", 6) ||
           head_starts_with(head, length, "GIF89a", 6);
}

namespace {

// Skips the sub-blocks that follow a block giflib handed out; false on
// error.
bool skip_extension_blocks(GifFileType *gif, GifByteType *block) {
    while (block != nullptr) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) {
            return false;
        }
    }
    return true;
}

// Whether the GIF stream holds a second image. Only the records up to it
// are read; a file broken before it counts as one frame, as the decoder
// shows only its first frame then.
bool gif_has_second_frame(FILE *stream) {
    int error = 0;
    const GifHandle gif(DGifOpen(stream, read_gif_bytes, &error));
    if (gif == nullptr) {
        return false;
    }
    int frames = 0;
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    while (frames < 2 && record != TERMINATE_RECORD_TYPE) {
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) {
            return false;
        }
        if (record == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif.get()) == GIF_ERROR) {
                return false;
            }
            if (++frames < 2 && !skip_gif_frame_data(gif.get())) {
                return false;
            }
        } else if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType *block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR ||
                !skip_extension_blocks(gif.get(), block)) {
                return false;
            }
        }
    }
    return frames >= 2;
}

}  // namespace

bool gif_animated(int fd, uint64_t size, const uint8_t *, size_t) {
    const BoundedStream bounded = open_bounded_stream(fd, size);
    return bounded.stream != nullptr && gif_has_second_frame(bounded.stream.get());
}

std::string gif_library_version() {
    return "gif " + std::to_string(GIFLIB_MAJOR) + "." + std::to_string(GIFLIB_MINOR) + "." +
           std::to_string(GIFLIB_RELEASE);
}
