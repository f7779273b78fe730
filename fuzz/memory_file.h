// SPDX-License-Identifier: GPL-3.0-or-later
// A read-only stdio stream over a fuzzer's input bytes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

struct MemoryFileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using MemoryFile = std::unique_ptr<std::FILE, MemoryFileCloser>;

// The stream reads exactly `size` bytes of `data` (which it never writes).
inline MemoryFile open_memory(const uint8_t *data, size_t size) {
    MemoryFile file(fmemopen(const_cast<uint8_t *>(data), size, "rb"));
    if (!file) {
        std::abort();
    }
    return file;
}

inline MemoryFile open_memory(const std::string &bytes) {
    return open_memory(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
}
