// SPDX-License-Identifier: GPL-3.0-or-later
// The size-bounded stream: positioned reads on the descriptor, an end fixed
// when the stream is made.
#include "codecs/common/bounded_stream.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

constexpr size_t kReadBuffer = size_t{64} << 10;

ssize_t read_bounded(void *cookie, char *buffer, size_t count) {
    BoundedSource *source = static_cast<BoundedSource *>(cookie);
    if (source->position >= source->size) {
        return 0;
    }
    const uint64_t left = source->size - source->position;
    const size_t wanted = count < left ? count : static_cast<size_t>(left);
    ssize_t got = -1;
    do {
        got = ::pread(source->descriptor, buffer, wanted, static_cast<off_t>(source->position));
    } while (got < 0 && errno == EINTR);
    if (got > 0) {
        source->position += static_cast<uint64_t>(got);
    }
    return got;
}

int seek_bounded(void *cookie, off64_t *offset, int whence) {
    BoundedSource *source = static_cast<BoundedSource *>(cookie);
    int64_t base = 0;
    if (whence == SEEK_CUR) {
        base = static_cast<int64_t>(source->position);
    } else if (whence == SEEK_END) {
        base = static_cast<int64_t>(source->size);
    } else if (whence != SEEK_SET) {
        errno = EINVAL;
        return -1;
    }
    if ((*offset > 0 && base > INT64_MAX - *offset) || base + *offset < 0) {
        errno = EINVAL;
        return -1;
    }
    source->position = static_cast<uint64_t>(base + *offset);
    *offset = static_cast<off64_t>(source->position);
    return 0;
}

int close_bounded(void *) {
    return 0;  // the descriptor belongs to the caller
}

}  // namespace

BoundedStream open_bounded_stream(int descriptor, uint64_t size) {
    BoundedStream bounded;
    bounded.source = std::make_unique<BoundedSource>(BoundedSource{descriptor, size, 0});
    const cookie_io_functions_t functions{read_bounded, nullptr, seek_bounded, close_bounded};
    bounded.stream.reset(::fopencookie(bounded.source.get(), "rb", functions));
    if (bounded.stream != nullptr) {
        // Fewer, larger reads than stdio's default 8 KiB, and no more
        // buffer than a small file fills. The buffer must be given: glibc
        // ignores the size of a buffer it is to allocate itself.
        const size_t bytes = static_cast<size_t>(std::clamp<uint64_t>(size, 1, kReadBuffer));
        bounded.buffer = std::make_unique_for_overwrite<char[]>(bytes);
        std::setvbuf(bounded.stream.get(), bounded.buffer.get(), _IOFBF, bytes);
    }
    return bounded;
}
