// WebP decoding with libwebp: a still picture straight into the RGB buffer,
// an animation by its first frame on the canvas. Alpha is dropped.
#include <webp/decode.h>
#include <webp/demux.h>

#include <cstring>

#include "file/debug_output.h"
#include "picture/decoder.h"

namespace {

struct AnimationCloser {
    void operator()(WebPAnimDecoder *decoder) const { WebPAnimDecoderDelete(decoder); }
};

DecodeStatus decode_first_frame(const uint8_t *bytes, size_t size, Picture *picture) {
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) {
        return DecodeStatus::bad_header;
    }
    // RGBA order puts the three colour bytes first in each pixel, so the copy loop below can take
    // them as they are.
    options.color_mode = MODE_RGBA;
    options.use_threads = 0;
    const WebPData data{bytes, size};
    // The decoder keeps reading from `bytes` rather than from a copy, so the caller's buffer has
    // to outlive it.
    std::unique_ptr<WebPAnimDecoder, AnimationCloser> decoder(WebPAnimDecoderNew(&data, &options));
    WebPAnimInfo info;
    if (decoder == nullptr || !WebPAnimDecoderGetInfo(decoder.get(), &info)) {
        return DecodeStatus::bad_header;
    }
    const DecodeStatus allocated = allocate_rgb(picture, info.canvas_width, info.canvas_height);
    if (allocated != DecodeStatus::ok) {
        return allocated;
    }
    uint8_t *canvas = nullptr;
    int timestamp = 0;
    // The canvas belongs to the decoder and dies with it, which is why its pixels are copied out
    // before returning.
    if (!WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp) || canvas == nullptr) {
        return DecodeStatus::bad_data;
    }
    const size_t pixels = size_t{info.canvas_width} * info.canvas_height;
    uint8_t *rgb = picture->data.get();
    // Four bytes in, three out: pixel 2 goes from canvas bytes 8 to 10 to RGB bytes 6 to 8, and
    // its alpha at byte 11 is skipped.
    for (size_t i = 0; i < pixels; ++i) {
        std::memcpy(rgb + i * 3, canvas + i * 4, 3);
    }
    return DecodeStatus::ok;
}

}  // namespace

DecodeStatus decode_webp(const DecodeInput &input, Picture *picture) {
    std::unique_ptr<uint8_t[]> bytes;
    if (!read_whole_input(input, bytes)) {
        return DecodeStatus::bad_header;
    }
    const size_t size = static_cast<size_t>(input.size);
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(bytes.get(), size, &features) != VP8_STATUS_OK) {
        return DecodeStatus::bad_header;
    }
    // libwebp's simple decoding call used further down refuses animated files, so they take the
    // demuxer path.
    if (features.has_animation) {
        return decode_first_frame(bytes.get(), size, picture);
    }
    const DecodeStatus allocated = allocate_rgb(picture, features.width, features.height);
    if (allocated != DecodeStatus::ok) {
        return allocated;
    }
    // Rows are packed without padding: a 100 x 50 picture has a stride of 300 and a buffer of
    // 15000 bytes. With sides capped at 65535 the stride is at most 196605, so the cast to int
    // below is lossless.
    const size_t stride = size_t(picture->width) * 3;
    if (WebPDecodeRGBInto(bytes.get(), size, picture->data.get(), stride * picture->height,
                          static_cast<int>(stride)) == nullptr) {
        report_library_text("WebP", "the picture data is broken");
        return DecodeStatus::bad_data;
    }
    return DecodeStatus::ok;
}
