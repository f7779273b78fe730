// The per-thread decode stop and the header-only cost estimate.
#include "picture/decode_limits.h"

#include <cstdio>

#include "file/regular_file.h"
#include "picture/bounded_stream.h"
#include "picture/decoder.h"

namespace {

thread_local const std::atomic<bool> *cancel_flag = nullptr;

}  // namespace

DecodeCancelScope::DecodeCancelScope(const std::atomic<bool> *flag) : previous_(cancel_flag) {
    cancel_flag = flag;
}

DecodeCancelScope::~DecodeCancelScope() {
    cancel_flag = previous_;
}

bool decode_cancelled() {
    return cancel_flag != nullptr && cancel_flag->load(std::memory_order_relaxed);
}

PictureCost estimate_picture_cost(const char *path) {
    PictureCost cost;
    uint64_t size = 0;
    const FileStream file = open_regular_file(path, &size);
    if (file == nullptr) {
        return cost;
    }
    const BoundedStream stream = open_bounded_stream(::fileno(file.get()), size);
    uint8_t head[kSniffLength];
    const size_t length =
        stream.stream != nullptr ? std::fread(head, 1, sizeof head, stream.stream.get()) : 0;
    const PictureFormat *format = find_picture_format(head, length);
    if (format == nullptr || std::fseek(stream.stream.get(), 0, SEEK_SET) != 0) {
        return cost;
    }
    const DecodeInput input{stream.stream.get(), size, nullptr, nullptr};
    PictureCost header;
    if (!format->cost(input, &header)) {
        return cost;
    }
    header.known = true;
    header.refused = header.refused || !picture_size_allowed(header.width, header.height);
    // Besides the decoder's own storage: the RGB picture, and a resize of it
    // (its intermediate and its result hold at most the picture again when
    // they shrink it, as thumbnails and most re-encodings do).
    const uint64_t rgb = header.width * header.height * 3;
    header.bytes += 2 * rgb;
    return header;
}
