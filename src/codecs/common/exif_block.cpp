// SPDX-License-Identifier: GPL-3.0-or-later
// The EXIF block builder: entries made through libexif's own memory, and
// the block saved by libexif.
#include "codecs/common/exif_block.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numeric>

#include <libexif/exif-utils.h>

namespace {

// Builds a raw EXIF block inside a libexif data object. Each typed adder gets zeroed bytes from
// add_entry, which has already attached them to the block, and writes its value into them; bytes()
// then has libexif serialise the whole and cuts off the leading marker. If the data object could
// not be made, the adders do nothing and the result is empty. The deleters hand references and
// memory back to libexif or the C heap.
struct MemUnref {
    void operator()(ExifMem *mem) const { exif_mem_unref(mem); }
};
struct EntryUnref {
    void operator()(ExifEntry *entry) const { exif_entry_unref(entry); }
};
// libexif hands the saved block over in memory of the C heap.
struct SavedBlockFree {
    void operator()(unsigned char *bytes) const { std::free(bytes); }
};

constexpr unsigned kRationalScale = 1000000;

}  // namespace

ExifBlockBuilder::ExifBlockBuilder() : data_(exif_data_new()) {
    if (data_ != nullptr) {
        // Set before any field is added, because the numeric adders encode their values in the
        // order the data object reports.
        exif_data_set_byte_order(data_.get(), EXIF_BYTE_ORDER_INTEL);
    }
}

uint8_t *ExifBlockBuilder::add_entry(ExifIfd ifd, ExifTag tag, ExifFormat format,
                                     unsigned components) {
    if (data_ == nullptr || components == 0) {
        return nullptr;
    }
    // The entry and its data come from the same ExifMem, since libexif frees an entry's data
    // through the entry's own allocator.
    const std::unique_ptr<ExifMem, MemUnref> mem(exif_mem_new_default());
    const std::unique_ptr<ExifEntry, EntryUnref> entry(exif_entry_new_mem(mem.get()));
    const unsigned size = exif_format_get_size(format) * components;
    void *bytes = entry != nullptr ? exif_mem_alloc(mem.get(), size) : nullptr;
    if (bytes == nullptr) {
        return nullptr;
    }
    std::memset(bytes, 0, size);
    entry->data = static_cast<unsigned char *>(bytes);
    entry->size = size;
    entry->tag = tag;
    entry->format = format;
    entry->components = components;
    // The content keeps its own reference.
    exif_content_add_entry(data_->ifd[ifd], entry.get());
    empty_ = false;
    return entry->data;
}

void ExifBlockBuilder::add_text(ExifIfd ifd, ExifTag tag, const std::string &text) {
    const std::string kept = text.substr(0, text.find('\0'));
    // One byte more than the text, left zero by add_entry as the closing NUL: "abc" makes 4
    // components, and an empty text still makes 1.
    uint8_t *bytes = add_entry(ifd, tag, EXIF_FORMAT_ASCII, static_cast<unsigned>(kept.size() + 1));
    if (bytes != nullptr) {
        std::memcpy(bytes, kept.data(), kept.size());
    }
}

void ExifBlockBuilder::add_rational(ExifIfd ifd, ExifTag tag, double value) {
    // The bound of 4e9 lies below 2^32, so the numerator fits in 32 unsigned bits.
    if (!std::isfinite(value) || value <= 0 || value >= 4e9) {
        return;
    }
    // Six decimals where they fit in 32 bits, whole numbers above.
    const unsigned denominator = value * kRationalScale < 4e9 ? kRationalScale : 1;
    // 2.8 becomes 2800000/1000000 and, divided by 200000, is stored as 14/5; 5000 would pass 4e9
    // when scaled, so it is stored as 5000/1.
    const unsigned numerator = static_cast<unsigned>(std::lround(value * denominator));
    // A value under half a millionth rounds to 0 and is left out like the other values that do not
    // fit.
    if (numerator == 0) {
        return;
    }
    const unsigned divisor = std::gcd(numerator, denominator);
    uint8_t *bytes = add_entry(ifd, tag, EXIF_FORMAT_RATIONAL, 1);
    if (bytes != nullptr) {
        exif_set_rational(bytes, exif_data_get_byte_order(data_.get()),
                          ExifRational{numerator / divisor, denominator / divisor});
    }
}

void ExifBlockBuilder::add_short(ExifIfd ifd, ExifTag tag, uint16_t value) {
    uint8_t *bytes = add_entry(ifd, tag, EXIF_FORMAT_SHORT, 1);
    if (bytes != nullptr) {
        exif_set_short(bytes, exif_data_get_byte_order(data_.get()), value);
    }
}

std::vector<uint8_t> ExifBlockBuilder::bytes() const {
    if (data_ == nullptr || empty_) {
        return {};
    }
    unsigned char *saved = nullptr;
    unsigned int size = 0;
    exif_data_save_data(data_.get(), &saved, &size);
    // Takes ownership before the checks, so the saved block is freed on each return; the vector
    // below is a copy.
    const std::unique_ptr<unsigned char, SavedBlockFree> owner(saved);
    // The saved block starts with "Exif\0\0", which the raw block has not.
    if (saved == nullptr || size <= 6 || std::memcmp(saved, "Exif\0\0", 6) != 0) {
        return {};
    }
    return std::vector<uint8_t>(saved + 6, saved + size);
}
