// SPDX-License-Identifier: GPL-3.0-or-later
// EXIF orientation: reading the tag, and placing decoded rows upright.
#pragma once

#include <cstddef>
#include <cstdint>

// The Orientation tag (1 to 8) of a TIFF-structured EXIF block (starting at
// the "II"/"MM" byte-order mark), or 1 when it is absent or out of range.
int exif_orientation_from_tiff(const uint8_t *tiff, size_t length);

// The same for the payload of a JPEG APP1 marker ("Exif\0\0" + TIFF block).
int exif_orientation_from_app1(const uint8_t *payload, size_t length);

// Whether the orientation swaps width and height (5 to 8).
inline bool orientation_swaps_axes(int orientation) {
    return orientation >= 5;
}

// Writes rows of a stored (width x height) RGB picture into the buffer of the
// upright picture, turned and mirrored as the orientation asks.
class UprightWriter {
  public:
    UprightWriter(uint8_t *upright, int stored_width, int stored_height, int orientation);

    // Places stored row `y` (stored_width RGB pixels).
    void put_row(int y, const uint8_t *row) const;

  private:
    uint8_t *upright_;
    int width_;
    int height_;
    int orientation_;
};
