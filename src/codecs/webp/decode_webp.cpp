// SPDX-License-Identifier: GPL-3.0-or-later
// WebP decoding with libwebp: a still picture straight into the RGB buffer,
// an animation by its first frame on the canvas. Alpha is dropped. Only the
// chunks the picture needs are read, each checked against the sizes the
// header declares, so a file padded to gigabytes costs what its picture does.
// Also whether a file is an animation, and libwebp's version.
#include <webp/decode.h>
#include <webp/demux.h>

#include <cstring>
#include <vector>

#include "codecs/common/decoder.h"
#include "codecs/webp/webp_format.h"
#include "file/report.h"
#include "pixels/decode_limits.h"

namespace {

constexpr uint64_t kChunkHeader = 8;
// Compressed data beyond this many bytes a pixel (plus a little for the
// headers) is no honest encoding of the picture it belongs to.
constexpr uint64_t kMaxBytesPerPixel = 8;
constexpr uint64_t kDataSlack = uint64_t{1} << 20;
// VP8X flags of the chunks left out (colour profile, EXIF, XMP).
constexpr uint8_t kDroppedChunkFlags = 0x20 | 0x08 | 0x04;
constexpr uint8_t kAnimationFlag = 0x02;

uint32_t little_endian(const uint8_t *bytes, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = value << 8 | bytes[i];
    }
    return value;
}

bool is_chunk(const uint8_t *header, const char *fourcc) {
    return std::memcmp(header, fourcc, 4) == 0;
}

// The chunks of one picture, as a WebP file of their own.
struct WebpPicture {
    std::vector<uint8_t> bytes;  // RIFF header, then the chunks kept
    bool animated = false;
    uint64_t pixels = 0;  // the canvas (or the picture) as declared so far
};

// The pixels a chunk's first payload bytes declare: the canvas of VP8X, the
// frame of ANMF, the picture of VP8 or VP8L; 0 when they declare none.
uint64_t declared_pixels(const uint8_t *header, const uint8_t *payload, uint64_t size) {
    // VP8X: flags and reserved bytes, then the canvas; ANMF: the offset,
    // then the frame (each less one, in 24 bits).
    const bool canvas = is_chunk(header, "VP8X");
    if ((canvas && size >= 10) || (is_chunk(header, "ANMF") && size >= 16)) {
        const int at = canvas ? 4 : 6;
        return (uint64_t{little_endian(payload + at, 3)} + 1) *
               (uint64_t{little_endian(payload + at + 3, 3)} + 1);
    }
    if (is_chunk(header, "VP8L") && size >= 5 && payload[0] == 0x2F) {
        const uint32_t bits = little_endian(payload + 1, 4);
        return (uint64_t{bits & 0x3FFF} + 1) * (uint64_t{(bits >> 14) & 0x3FFF} + 1);
    }
    if (is_chunk(header, "VP8 ") && size >= 10) {
        return uint64_t{little_endian(payload + 6, 2) & 0x3FFFu} *
               (little_endian(payload + 8, 2) & 0x3FFFu);
    }
    return 0;
}

// Appends one chunk whose header is read already, checking its size
// against the pixels declared. False when it is cut short or too large.
bool keep_chunk(FILE *file, const uint8_t *header, uint64_t padded, WebpPicture &picture) {
    const size_t at = picture.bytes.size();
    const uint64_t peek = padded < 16 ? padded : 16;
    picture.bytes.insert(picture.bytes.end(), header, header + kChunkHeader);
    picture.bytes.resize(at + kChunkHeader + peek);
    uint8_t *payload = picture.bytes.data() + at + kChunkHeader;
    if (std::fread(payload, 1, peek, file) != peek) {
        return false;
    }
    const uint64_t pixels = declared_pixels(header, payload, peek);
    if (is_chunk(header, "VP8X")) {
        picture.animated = (payload[0] & kAnimationFlag) != 0;
        payload[0] &= static_cast<uint8_t>(~kDroppedChunkFlags);
    }
    picture.pixels = pixels != 0 ? pixels : picture.pixels;
    const uint64_t cap = decode_pixel_limit();
    if (cap != 0 && picture.pixels > cap) {
        report_library_text("WebP", "the picture is larger than the pixel cap");
        return false;
    }
    if (padded > picture.pixels * kMaxBytesPerPixel + kDataSlack) {
        report_library_text("WebP", "a chunk is larger than its picture can need");
        return false;
    }
    picture.bytes.resize(at + kChunkHeader + padded);
    const uint64_t rest = padded - peek;
    return std::fread(picture.bytes.data() + at + kChunkHeader + peek, 1, rest, file) == rest;
}

// Reads the chunks of the picture (of the first frame of an animation) up
// to the declared end of the file, skipping metadata. False on a file cut
// short, a chunk beyond the declared end, or data too large for its size.
bool read_picture_chunks(const DecodeInput &input, WebpPicture &picture) {
    uint8_t riff[12];
    if (std::fread(riff, 1, sizeof riff, input.file) != sizeof riff) {
        return false;
    }
    // Bytes after the declared end are not the picture's; a file shorter
    // than it declares is cut, as libwebp itself would refuse it.
    const uint64_t end = uint64_t{little_endian(riff + 4, 4)} + kChunkHeader;
    if (end > input.size) {
        return false;
    }
    picture.bytes.assign(riff, riff + sizeof riff);
    for (uint64_t position = sizeof riff; position + kChunkHeader <= end;) {
        uint8_t header[kChunkHeader];
        if (std::fread(header, 1, sizeof header, input.file) != sizeof header) {
            return false;
        }
        const uint64_t size = little_endian(header + 4, 4);
        const uint64_t padded = size + (size & 1);
        if (padded > end - position - kChunkHeader) {
            return false;
        }
        const bool picture_data = is_chunk(header, "VP8 ") || is_chunk(header, "VP8L");
        const bool frame = is_chunk(header, "ANMF");
        if (picture_data || frame || is_chunk(header, "VP8X") || is_chunk(header, "ANIM") ||
            is_chunk(header, "ALPH")) {
            if (!keep_chunk(input.file, header, padded, picture)) {
                return false;
            }
            if ((picture_data && !picture.animated) || frame) {
                break;  // what follows is metadata or later frames
            }
        } else if (::fseeko(input.file, static_cast<off_t>(padded), SEEK_CUR) != 0) {
            return false;
        }
        position += kChunkHeader + padded;
    }
    const uint32_t riff_size = static_cast<uint32_t>(picture.bytes.size() - kChunkHeader);
    for (int i = 0; i < 4; ++i) {
        picture.bytes[4 + i] = static_cast<uint8_t>(riff_size >> (8 * i));
    }
    return true;
}

// Bytes of data handed to the decoder at a time, between two looks at the
// decode's stop.
constexpr size_t kDecodeSlice = size_t{256} << 10;

struct IncrementalDecoderDelete {
    void operator()(WebPIDecoder *decoder) const { WebPIDelete(decoder); }
};

// Decodes the picture in `bytes` as RGB into `output` (rows `stride` bytes
// apart), through libwebp's incremental decoder a slice of the data at a
// time, so that a stop asked for during a large picture is seen between
// slices. The pixels are those of a decode in one call. False when the
// data is broken or cut short, or the decode was stopped.
bool decode_rgb_into(const uint8_t *bytes, size_t size, uint8_t *output, size_t output_size,
                     size_t stride) {
    std::unique_ptr<WebPIDecoder, IncrementalDecoderDelete> decoder(
        WebPINewRGB(MODE_RGB, output, output_size, static_cast<int>(stride)));
    if (decoder == nullptr) {
        return false;
    }
    for (size_t fed = 0; fed < size;) {
        if (decode_cancelled()) {
            return false;
        }
        fed = size - fed > kDecodeSlice ? fed + kDecodeSlice : size;
        const VP8StatusCode status = WebPIUpdate(decoder.get(), bytes, fed);
        if (status == VP8_STATUS_OK) {
            return true;
        }
        if (status != VP8_STATUS_SUSPENDED) {
            return false;
        }
    }
    return false;
}

struct DemuxCloser {
    void operator()(WebPDemuxer *demuxer) const { WebPDemuxDelete(demuxer); }
};
struct FrameIteratorRelease {
    void operator()(WebPIterator *iterator) const { WebPDemuxReleaseIterator(iterator); }
};

// The first frame of an animation, decoded straight onto a canvas of
// transparent black (whose colour is black), as libwebp's animation
// decoder shows it, without that decoder's two RGBA canvases.
DecodeStatus decode_first_frame(const WebpPicture &file, Picture *picture) {
    const WebPData data{file.bytes.data(), file.bytes.size()};
    std::unique_ptr<WebPDemuxer, DemuxCloser> demuxer(WebPDemux(&data));
    if (demuxer == nullptr) {
        return DecodeStatus::bad_header;
    }
    const uint32_t width = WebPDemuxGetI(demuxer.get(), WEBP_FF_CANVAS_WIDTH);
    const uint32_t height = WebPDemuxGetI(demuxer.get(), WEBP_FF_CANVAS_HEIGHT);
    WebPIterator iterator;
    if (!WebPDemuxGetFrame(demuxer.get(), 1, &iterator)) {
        return DecodeStatus::bad_header;
    }
    std::unique_ptr<WebPIterator, FrameIteratorRelease> release(&iterator);
    if (iterator.x_offset < 0 || iterator.y_offset < 0 ||
        uint64_t(iterator.x_offset) + iterator.width > width ||
        uint64_t(iterator.y_offset) + iterator.height > height) {
        return DecodeStatus::bad_header;
    }
    const DecodeStatus allocated = allocate_rgb(picture, width, height);
    if (allocated != DecodeStatus::ok) {
        return allocated;
    }
    const size_t stride = size_t{width} * 3;
    const size_t offset = size_t(iterator.y_offset) * stride + size_t(iterator.x_offset) * 3;
    if (!decode_rgb_into(iterator.fragment.bytes, iterator.fragment.size,
                         picture->data.get() + offset, stride * height - offset, stride)) {
        report_library_text("WebP", "the first frame is broken");
        return DecodeStatus::bad_data;
    }
    return DecodeStatus::ok;
}

}  // namespace

DecodeStatus decode_webp(const DecodeInput &input, Picture *picture) {
    WebpPicture file;
    if (!read_picture_chunks(input, file)) {
        return DecodeStatus::bad_header;
    }
    const uint8_t *bytes = file.bytes.data();
    const size_t size = file.bytes.size();
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(bytes, size, &features) != VP8_STATUS_OK) {
        return DecodeStatus::bad_header;
    }
    if (features.has_animation) {
        return decode_first_frame(file, picture);
    }
    const DecodeStatus allocated =
        allocate_rgb_for_overwrite(picture, features.width, features.height);
    if (allocated != DecodeStatus::ok) {
        return allocated;
    }
    const size_t stride = size_t(picture->width) * 3;
    if (!decode_rgb_into(bytes, size, picture->data.get(), stride * picture->height, stride)) {
        report_library_text("WebP", "the picture data is broken");
        return DecodeStatus::bad_data;
    }
    return DecodeStatus::ok;
}

bool cost_webp(const DecodeInput &input, PictureCost *cost) {
    uint8_t head[12 + kChunkHeader + 16];
    if (std::fread(head, 1, sizeof head, input.file) != sizeof head) {
        return false;
    }
    const uint8_t *chunk = head + 12;
    const uint64_t pixels = declared_pixels(chunk, chunk + kChunkHeader, 16);
    uint64_t width = 0, height = 0;
    if (is_chunk(chunk, "VP8X")) {
        width = uint64_t{little_endian(chunk + 12, 3)} + 1;
        height = uint64_t{little_endian(chunk + 15, 3)} + 1;
    } else if (is_chunk(chunk, "VP8L")) {
        const uint32_t bits = little_endian(chunk + 9, 4);
        width = uint64_t{bits & 0x3FFF} + 1;
        height = uint64_t{(bits >> 14) & 0x3FFF} + 1;
    } else if (is_chunk(chunk, "VP8 ")) {
        width = little_endian(chunk + 14, 2) & 0x3FFFu;
        height = little_endian(chunk + 16, 2) & 0x3FFFu;
    }
    if (pixels == 0 || width * height != pixels) {
        return false;
    }
    cost->width = width;
    cost->height = height;
    // Lossless data (and any picture behind VP8X, which may be lossless) is
    // decoded whole into 32-bit pixels first; lossy data a few rows at a
    // time, with an alpha plane.
    cost->bytes = pixels * (is_chunk(chunk, "VP8 ") ? 1 : 4) + (uint64_t{1} << 20);
    return true;
}

bool sniff_webp(const uint8_t *head, size_t length) {
    return length >= 12 && std::memcmp(head, "RIFF", 4) == 0 &&
           std::memcmp(head + 8, "WEBP", 4) == 0;
}

bool webp_animated(int, uint64_t, const uint8_t *head, size_t length) {
    // An animated file says so in its extended header (VP8X).
    constexpr uint8_t kAnimationFlag = 0x02;
    return length >= 21 && std::memcmp(head + 12, "VP8X", 4) == 0 &&
           (head[20] & kAnimationFlag) != 0;
}

std::string webp_library_version() {
    return "webp " + std::to_string(WebPGetDecoderVersion());
}
