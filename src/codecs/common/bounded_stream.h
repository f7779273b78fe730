// SPDX-License-Identifier: GPL-3.0-or-later
// A read-only stdio stream over an open file that ends at a fixed size, so a
// file that grows while it is decoded is read no further than it was.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "file/regular_file.h"

// The stream's end and position over the descriptor it reads from.
struct BoundedSource {
    int descriptor = -1;
    uint64_t size = 0;
    uint64_t position = 0;
};

// Owns the stream, the state it reads through and its buffer; the stream
// goes first.
struct BoundedStream {
    std::unique_ptr<BoundedSource> source;
    std::unique_ptr<char[]> buffer;
    FileStream stream;
};

// A stream reading `descriptor` (not taken over, not moved) from offset 0
// up to `size` bytes, with positioned reads. Its stream is empty when it
// cannot be made.
BoundedStream open_bounded_stream(int descriptor, uint64_t size);
