// SPDX-License-Identifier: GPL-3.0-or-later
// Telling the formats browsers show from those they do not (HEIF, TIFF),
// and animated GIF and WebP files from still ones.
#include "codecs/web_format.h"

#include <unistd.h>

#include <cstring>
#include <memory>

#include "codecs/common/bounded_stream.h"
#include "codecs/common/decoder.h"
#include "codecs/gif/gif_stream.h"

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

// A WebP file is animated when its extended header (VP8X) sets the
// animation flag.
bool webp_is_animated(const uint8_t *head, size_t length) {
    constexpr uint8_t kAnimationFlag = 0x02;
    return length >= 21 && std::memcmp(head + 12, "VP8X", 4) == 0 &&
           (head[20] & kAnimationFlag) != 0;
}

// An ISO media file that names AVIF among its brands (the major brand or
// a compatible one in the head): browsers show it, unlike the other files
// of the HEIF family. A file of AVIF pictures that does not say so is
// taken as one they may not show.
bool is_avif(const uint8_t *head, size_t length) {
    if (length < 12) {
        return false;
    }
    const size_t box = (size_t(head[0]) << 24) | (size_t(head[1]) << 16) | (size_t(head[2]) << 8) |
                       size_t(head[3]);
    const size_t end = box < length ? box : length;
    for (size_t at = 8; at + 4 <= end; at += at == 8 ? 8 : 4) {
        if (std::memcmp(head + at, "avif", 4) == 0 || std::memcmp(head + at, "avis", 4) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

WebFormat web_format_of(int fd, uint64_t size) {
    WebFormat result;
    uint8_t head[kSniffLength];
    const size_t wanted = size < sizeof head ? static_cast<size_t>(size) : sizeof head;
    const ssize_t length = ::pread(fd, head, wanted, 0);
    if (length <= 0) {
        return result;
    }
    const size_t have = static_cast<size_t>(length);
    const PictureFormat *format = find_picture_format(head, have);
    if (format == nullptr) {
        return result;
    }
    result.decodable = true;
    if (format == &kTiffFormat) {
        return result;
    }
    if (format == &kHeifFormat) {
        result.shownByBrowsers = is_avif(head, have);
        return result;
    }
    result.shownByBrowsers = true;
    if (format == &kWebpFormat) {
        result.animated = webp_is_animated(head, have);
    } else if (format == &kGifFormat) {
        const BoundedStream bounded = open_bounded_stream(fd, size);
        result.animated = bounded.stream != nullptr && gif_has_second_frame(bounded.stream.get());
    }
    return result;
}
