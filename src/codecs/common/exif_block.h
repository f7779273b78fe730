// SPDX-License-Identifier: GPL-3.0-or-later
// Making a raw EXIF block of a few fields with libexif, for containers that
// store their EXIF fields as tags of their own (TIFF) rather than a block.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <libexif/exif-data.h>

// Collects fields and gives the block they make.
class ExifBlockBuilder {
  public:
    // An empty block; fails (empty bytes()) only when libexif has no memory.
    ExifBlockBuilder();

    // Adds an ASCII field (the text up to its first NUL) to `ifd`.
    void add_text(ExifIfd ifd, ExifTag tag, const std::string &text);
    // Adds a positive unsigned RATIONAL field close to `value`; a value
    // that is not positive and finite, or too large for one, is left out.
    void add_rational(ExifIfd ifd, ExifTag tag, double value);
    // Adds a SHORT field.
    void add_short(ExifIfd ifd, ExifTag tag, uint16_t value);

    // The raw block (TIFF header first), or empty when no field was added.
    std::vector<uint8_t> bytes() const;

  private:
    struct DataUnref {
        void operator()(ExifData *data) const { exif_data_unref(data); }
    };
    // Adds an entry of `components` values of `format` to `ifd` and returns
    // its data bytes (zeroed), or null when it cannot be made.
    uint8_t *add_entry(ExifIfd ifd, ExifTag tag, ExifFormat format, unsigned components);

    std::unique_ptr<ExifData, DataUnref> data_;
    bool empty_ = true;
};
