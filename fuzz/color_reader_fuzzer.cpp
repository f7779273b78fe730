// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the colour file reader: any bytes read safely, and what is read
// survives being written and read again unchanged.
#include <cstdint>
#include <cstdlib>

#include "memory_file.h"
#include "settings/color_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const auto colors = read_colors(open_memory(data, size).get());
    if (!colors) {
        return 0;
    }
    const auto again = read_colors(open_memory(color_file_text(*colors)).get());
    if (!again || !(*again == *colors)) {
        std::abort();
    }
    return 0;
}
