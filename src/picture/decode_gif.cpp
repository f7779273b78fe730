// GIF decoding with giflib: the first frame on its logical screen, through
// the palette path (pens -> colour table -> RGB). Pixels off the frame take
// the screen's background pen; a transparent pen keeps its stored colour.
#include <gif_lib.h>

#include <cstring>
#include <new>
#include <vector>

#include "file/debug_output.h"
#include "picture/decoder.h"

namespace {

struct GifCloser {
    void operator()(GifFileType *gif) const { DGifCloseFile(gif, nullptr); }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

int read_from_stream(GifFileType *gif, GifByteType *bytes, int length) {
    return static_cast<int>(
        std::fread(bytes, 1, static_cast<size_t>(length), static_cast<FILE *>(gif->UserData)));
}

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

}  // namespace

DecodeStatus decode_gif(const DecodeInput &input, Picture *picture) {
    int error = 0;
    GifHandle gif(DGifOpen(input.file, read_from_stream, &error));
    if (gif == nullptr) {
        report_library_text("GIF", GifErrorString(error));
        return DecodeStatus::bad_header;
    }
    if (!find_first_image(gif.get())) {
        return DecodeStatus::bad_header;
    }
    const GifImageDesc &frame = gif->Image;
    if (frame.Width <= 0 || frame.Height <= 0 || frame.Left < 0 || frame.Top < 0) {
        return DecodeStatus::bad_header;
    }
    // A screen of size 0 is taken as just large enough for the frame.
    const uint64_t width = gif->SWidth > 0 ? gif->SWidth : uint64_t(frame.Left) + frame.Width;
    const uint64_t height = gif->SHeight > 0 ? gif->SHeight : uint64_t(frame.Top) + frame.Height;
    const DecodeStatus allocated = allocate_rgb(picture, width, height);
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
    return paint_frame(gif.get(), picture, pens, row);
}
