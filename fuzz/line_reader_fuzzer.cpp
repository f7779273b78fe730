// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the line reader: every line is the start of the matching input
// line, never longer than the capacity, and no line is lost or shifted.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "file/line_reader.h"
#include "memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte picks a small capacity (0 to 63) or the default.
    const size_t capacity = data[0] < 64 ? data[0] : kLineCapacity;
    const std::string_view input(reinterpret_cast<const char *>(data) + 1, size - 1);
    const MemoryFile file = open_memory(data + 1, size - 1);
    std::string line;
    size_t start = 0;
    for (;;) {
        const int ended = freadLine(line, file.get(), capacity);
        const size_t feed = input.find('\n', start);
        const size_t end = feed == std::string_view::npos ? input.size() : feed;
        const std::string_view expected = input.substr(start, std::min(end - start, capacity));
        if (line != expected || ended != (feed != std::string_view::npos ? 1 : 0)) {
            std::abort();
        }
        if (!ended) {
            return 0;
        }
        start = feed + 1;
    }
}
