// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the count of a HEIF file's items from its box headers: any bytes
// must give the same answer whether the stream ends at the size given or
// goes on past it (nothing beyond the size is read), and a count that
// stops at its bound stops just past it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "codecs/heif/heif_items.h"
#include "memory_file.h"

namespace {

bool same(const HeifItemCount &a, const HeifItemCount &b) {
    return a.items == b.items && a.references == b.references;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) {
        return 0;
    }
    // The last byte chooses the bound (a few references to many), so that
    // a file's own bytes keep their places.
    const uint64_t most = uint64_t{data[size - 1]} * data[size - 1];
    const uint8_t *bytes = data;
    const size_t length = size - 1;

    HeifItemCount whole;
    const MemoryFile file = open_memory(bytes, length);
    const bool counted = count_heif_items(file.get(), length, most, &whole);
    // A reference box adds at most 65535 references, so a count that
    // stops once past the bound is never much beyond it.
    if (counted && whole.references > most + 65535) {
        std::abort();
    }

    // The same bytes with a stream that goes on past the size: the walk
    // must not look there.
    if (length >= 2) {
        const size_t cut = length / 2;
        HeifItemCount bounded, alone;
        const MemoryFile longer = open_memory(bytes, length);
        const MemoryFile exact = open_memory(bytes, cut);
        const bool bounded_counted = count_heif_items(longer.get(), cut, most, &bounded);
        const bool alone_counted = count_heif_items(exact.get(), cut, most, &alone);
        if (bounded_counted != alone_counted || (bounded_counted && !same(bounded, alone))) {
            std::abort();
        }
    }
    return 0;
}
