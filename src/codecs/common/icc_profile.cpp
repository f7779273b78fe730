// SPDX-License-Identifier: GPL-3.0-or-later
// The ICC profile check: the header fields and the tag table, big-endian
// as the ICC format stores them.
#include "codecs/common/icc_profile.h"

#include <cstring>

namespace {

constexpr size_t kHeaderBytes = 128;
constexpr size_t kTagEntryBytes = 12;

uint32_t big_endian(const uint8_t *bytes) {
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 |
           uint32_t{bytes[3]};
}

// Whether every tag of the table starting at `table` (`count` entries, the
// table itself inside the profile) points at data inside the profile.
bool tags_inside(const uint8_t *table, uint32_t count, size_t length) {
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t *entry = table + size_t{i} * kTagEntryBytes;
        const uint64_t offset = big_endian(entry + 4);
        const uint64_t size = big_endian(entry + 8);
        if (offset < kHeaderBytes || offset + size > length) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool is_rgb_icc_profile(const uint8_t *profile, size_t length) {
    if (profile == nullptr || length < kHeaderBytes + 4 || big_endian(profile) != length ||
        std::memcmp(profile + 36, "acsp", 4) != 0 || std::memcmp(profile + 16, "RGB ", 4) != 0) {
        return false;
    }
    const uint32_t count = big_endian(profile + kHeaderBytes);
    const uint64_t table_end = kHeaderBytes + 4 + uint64_t{count} * kTagEntryBytes;
    return table_end <= length && tags_inside(profile + kHeaderBytes + 4, count, length);
}
