// SPDX-License-Identifier: GPL-3.0-or-later
// The refusal message of a picture over the pixel cap or a decoder limit.
#include "gallery/work/picture_refusal.h"

#include <cstdio>

namespace {

// "W x H pixels".
std::string size_text(const PictureCost &cost) {
    return std::to_string(cost.width) + " x " + std::to_string(cost.height) + " pixels";
}

// The cap in megapixels, without a fraction when it has none.
std::string megapixels_text(uint64_t pixels) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", static_cast<double>(pixels) / 1e6);
    return text;
}

bool over_cap(const PictureCost &cost, uint64_t maxPixels) {
    if (maxPixels == 0 || cost.width == 0) {
        return false;
    }
    // width * height > maxPixels, without forming the product.
    return cost.height > maxPixels / cost.width;
}

}  // namespace

std::string refusal_text(const PictureCost &cost, uint64_t maxPixels) {
    if (over_cap(cost, maxPixels)) {
        return "too large (" + size_text(cost) + ", cap " + megapixels_text(maxPixels) +
               " megapixels)";
    }
    std::string what = cost.width == 0 || cost.height == 0 ? "" : size_text(cost);
    if (!cost.detail.empty()) {
        what += (what.empty() ? "" : ": ") + cost.detail;
    }
    return what.empty() ? "too large to decode" : "too large to decode (" + what + ")";
}
