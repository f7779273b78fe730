// SPDX-License-Identifier: GPL-3.0-or-later
// Size arithmetic in 32-bit float, truncating toward zero.
#include "settings/picture_sizes.h"

#include <algorithm>
#include <climits>
#include <cmath>

// Works out output sizes from a picture's own width and height and the scale mode in the settings.
// thumbnail_size and picture_size pick the mode, percent_of and aspect_side do the arithmetic in
// float, and both convert through truncate_to_int. An aspect side that truncates to 0 is left so
// for a thumbnail but raised to 1 for a picture.
int truncate_to_int(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    // INT_MAX has no exact float, but 2^31 has, so the test is against that with >=. Casting a
    // float outside the int range is undefined.
    if (value >= 2147483648.0f) {
        return INT_MAX;
    }
    if (value <= -2147483648.0f) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

namespace {

// The other side of a box whose side `from` becomes `target`.
int aspect_side(int target, int from, int other) {
    // Width 200 for an 800 x 600 picture gives 0.25 and a height of 150. A zero `from` gives
    // infinity or NaN, which truncate_to_int turns into a defined int.
    const float ratio = static_cast<float>(target) / static_cast<float>(from);
    return truncate_to_int(ratio * static_cast<float>(other));
}

}  // namespace

int percent_of(int dimension, int percent) {
    const float fraction = static_cast<float>(percent) / 100.0f;
    // 10 percent of 3 is 0.3, which truncates to 0 and is raised to 1.
    return std::max(1, truncate_to_int(static_cast<float>(dimension) * fraction));
}

PictureSize thumbnail_size(const GallerySettings &s, int width, int height) {
    switch (s.tScaleprv) {
        case ThumbnailScale::kPercent:
            return {percent_of(width, s.tPreviewWidth), percent_of(height, s.tPreviewHeight)};
        case ThumbnailScale::kSameWidth:
            return {s.tPreviewWidth, aspect_side(s.tPreviewWidth, width, height)};
        case ThumbnailScale::kSameHeight:
            return {aspect_side(s.tPreviewHeight, height, width), s.tPreviewHeight};
        default:  // ThumbnailScale::kPixels
            return {s.tPreviewWidth, s.tPreviewHeight};
    }
}

std::optional<PictureSize> picture_size(const GallerySettings &s, int width, int height) {
    switch (s.tScale) {
        case PictureScale::kNone:
            return std::nullopt;
        case PictureScale::kPixels:
            return PictureSize{s.tWidth, s.tHeight};
        case PictureScale::kPercent:
            return PictureSize{percent_of(width, s.tWidth), percent_of(height, s.tHeight)};
        // Below 1 there would be nothing to encode: such sizes are raised.
        case PictureScale::kSameWidth:
            return PictureSize{s.tWidth, std::max(1, aspect_side(s.tWidth, width, height))};
        case PictureScale::kSameHeight:
            return PictureSize{std::max(1, aspect_side(s.tHeight, height, width)), s.tHeight};
        default:
            return std::nullopt;
    }
}
