// SPDX-License-Identifier: GPL-3.0-or-later
// Sizing and making the modern style's thumbnails and web versions.
#include "styles/modern/modern_outputs.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "styles/modern/modern_names.h"

// The longer side is set to `box` outright instead of being rounded, so it can't land a pixel off.
// With a box of 1600, 6000 x 4000 gives 1600 x 1067; a 5000 x 2 strip in a box of 100 would round
// to height 0, so it is held at 1.
PictureSize fit_in_box(int width, int height, int box) {
    if (width <= box && height <= box) {
        return PictureSize{width, height};
    }
    const double scale = double(box) / double(std::max(width, height));
    const auto side = [scale, box](int length, bool longer) {
        return longer ? box : std::max(1, static_cast<int>(std::lround(length * scale)));
    };
    return PictureSize{side(width, width >= height), side(height, height > width)};
}

ModernSizes modern_sizes(const GallerySettings &settings, int width, int height,
                         const WebFormat &format) {
    ModernSizes sizes;
    sizes.thumbnail = fit_in_box(width, height, settings.modernThumbnailBox);
    // Doubled from the rounded thumbnail, not fitted again, so the pair is exactly 2:1. With a box
    // of 160, a 300 x 200 picture has a 160 x 107 thumbnail and no 2x version, since 300 is less
    // than 320.
    const PictureSize doubled{sizes.thumbnail.width * 2, sizes.thumbnail.height * 2};
    if (width >= doubled.width && height >= doubled.height) {
        sizes.thumbnail2x = doubled;
    }
    const int box = settings.modernPictureBox;
    // Animation lifts only the size limit; a decodable format that browsers don't show gets a web
    // version even when animated or small, and a small one keeps its own size.
    const bool tooLarge = !format.animated && (width > box || height > box);
    if ((format.decodable && !format.shownByBrowsers) || tooLarge) {
        sizes.webVersion = fit_in_box(width, height, box);
    }
    return sizes;
}

uint64_t modern_output_bytes(const GallerySettings &settings, uint64_t width, uint64_t height) {
    const auto bytes = [](PictureSize size) {
        return uint64_t(std::max(size.width, 0)) * uint64_t(std::max(size.height, 0)) * 3;
    };
    const auto fitted = [&](int box) {
        if (width <= uint64_t(box) && height <= uint64_t(box)) {
            return width * height * 3;
        }
        // The longer side is the box, the other at most the box.
        return bytes(PictureSize{box, box});
    };
    const uint64_t thumbnail = fitted(settings.modernThumbnailBox);
    // Five thumbnails stand for the thumbnail plus its 2x version, which has four times the
    // pixels. At 3 bytes a pixel, a large picture with a box of 160 counts 76,800 x 5 = 384,000
    // bytes here, plus the web version.
    return thumbnail * 5 + fitted(settings.modernPictureBox);
}

ModernOutputs::ModernOutputs(const GallerySettings &settings, const WebFormat &format)
    : settings_(settings), format_(format) {}

LoadHintRule ModernOutputs::reduced_decode_rule() {
    // The rule captures `this`, so it must not be called after these outputs are gone. It has to
    // run before start(), which sizes by the `full_` noted here; a reduced decode's own size could
    // make a large picture seem to need no web version.
    return [this](int width, int height) {
        full_ = PictureSize{width, height};
        const ModernSizes sizes = modern_sizes(settings_, width, height, format_);
        PictureSize largest = sizes.thumbnail2x.value_or(sizes.thumbnail);
        if (sizes.webVersion) {
            largest.width = std::max(largest.width, sizes.webVersion->width);
            largest.height = std::max(largest.height, sizes.webVersion->height);
        }
        return LoadHint{largest.width, largest.height};
    };
}

// The sink one output's rows go to: a resizer into `sink`, or `sink` itself
// when the output keeps the size of the rows.
RowSink *ModernOutputs::branch(std::unique_ptr<BandResizer> &resizer, PictureSink &sink,
                               PictureSize size) {
    // Compared with the size of the arriving rows, not with `full_`, because a reduced decode may
    // already match an output. The returned pointer is not owning: the resizer stays in its
    // `resizers_` slot.
    if (size.width == decoded_.width && size.height == decoded_.height) {
        resizer.reset();
        return &sink;
    }
    resizer = std::make_unique<BandResizer>(&sink, size.width, size.height,
                                            filter_kind(settings_.scaleMode));
    return resizer.get();
}

bool ModernOutputs::start(int width, int height, int channels) {
    if (width < 1 || height < 1) {
        return false;
    }
    decoded_ = PictureSize{width, height};
    // Still negative when no hint rule ran, and then the decoded size is the full size. `decoded_`
    // must be set before the branch() calls below, which compare against it.
    if (full_.width < 0) {
        full_ = decoded_;
    }
    sizes_ = modern_sizes(settings_, full_.width, full_.height, format_);
    std::vector<RowSink *> sinks{branch(resizers_[0], thumbnail_, sizes_.thumbnail)};
    if (sizes_.thumbnail2x) {
        sinks.push_back(branch(resizers_[1], thumbnail2x_, *sizes_.thumbnail2x));
    }
    if (sizes_.webVersion) {
        sinks.push_back(branch(resizers_[2], webVersion_, *sizes_.webVersion));
    }
    fanOut_ = std::make_unique<RowFanOut>(std::move(sinks));
    return fanOut_->start(width, height, channels);
}

bool ModernOutputs::put_rows(const uint8_t *rows, size_t stride, int count) {
    // False until start() has built the fan-out, so rows that come too early are refused.
    return fanOut_ != nullptr && fanOut_->put_rows(rows, stride, count);
}

bool ModernOutputs::finish() {
    return fanOut_ != nullptr && fanOut_->finish();
}

void ModernOutputs::abort() {
    if (fanOut_ != nullptr) {
        fanOut_->abort();
    }
    // Aborted directly as well, which covers a start() that never built the fan-out and the
    // optional outputs that were left out of it.
    thumbnail_.abort();
    thumbnail2x_.abort();
    webVersion_.abort();
}

int ModernOutputs::preferred_rows() const {
    return fanOut_ != nullptr ? fanOut_->preferred_rows() : 1;
}

bool ModernOutputs::take_extra(size_t index, Picture *picture) {
    // Any index but the first means the web version, so callers must stay below extra_count().
    return index == kModernThumbnail2x ? take_thumbnail2x(picture) : take_web_version(picture);
}

void ModernOutputs::note_extra(size_t index, PictureSize size, ShownOutputs &shown) const {
    if (index == kModernThumbnail2x) {
        // A flag is enough here, as the size is twice the thumbnail's; the web version's size is
        // kept because the picture page writes it into its img tag.
        shown.thumbnail2x = true;
    } else {
        shown.webVersion = size;
    }
}
