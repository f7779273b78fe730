// SPDX-License-Identifier: GPL-3.0-or-later
// Resizing a picture's outputs while its rows are decoded.
#include "gallery/work/resized_outputs.h"

#include <algorithm>
#include <vector>

ResizedOutputs::ResizedOutputs(const GallerySettings &settings, bool reencode)
    : settings_(settings), reencode_(reencode) {}

LoadHintRule ResizedOutputs::thumbnail_rule() {
    return [this](int width, int height) {
        full_ = PictureSize{width, height};
        const PictureSize thumbnail = thumbnail_size(settings_, width, height);
        return LoadHint{std::max(0, thumbnail.width), std::max(0, thumbnail.height)};
    };
}

// The sink one output's rows go to: a resizer into `sink`, or `sink` itself
// when there is no resize or the resize cannot make that size (a picture
// left as decoded, as the whole-picture resize leaves it).
RowSink *ResizedOutputs::branch(std::unique_ptr<BandResizer> &resizer, PictureSink &sink,
                                std::optional<PictureSize> size) {
    if (!size || picture_byte_count(size->width, size->height, 3) == 0) {
        resizer.reset();
        return &sink;
    }
    resizer = std::make_unique<BandResizer>(&sink, size->width, size->height,
                                            filter_kind(settings_.scaleMode));
    return resizer.get();
}

bool ResizedOutputs::start(int width, int height, int channels) {
    if (full_.width < 0) {
        full_ = PictureSize{width, height};
    }
    const PictureSize thumbnail = thumbnail_size(settings_, full_.width, full_.height);
    if (thumbnail.width < 1 || thumbnail.height < 1) {
        thumbnailBelowOnePixel_ = true;
        return false;
    }
    std::vector<RowSink *> sinks{branch(thumbnailResizer_, thumbnail_, thumbnail)};
    if (reencode_) {
        sinks.push_back(branch(pictureResizer_, picture_, picture_size(settings_, width, height)));
    }
    fanOut_ = std::make_unique<RowFanOut>(std::move(sinks));
    return fanOut_->start(width, height, channels);
}

bool ResizedOutputs::put_rows(const uint8_t *rows, size_t stride, int count) {
    return fanOut_ != nullptr && fanOut_->put_rows(rows, stride, count);
}

bool ResizedOutputs::finish() {
    return fanOut_ != nullptr && fanOut_->finish();
}

void ResizedOutputs::abort() {
    if (fanOut_ != nullptr) {
        fanOut_->abort();
    }
    thumbnail_.abort();
    picture_.abort();
}

int ResizedOutputs::preferred_rows() const {
    return fanOut_ != nullptr ? fanOut_->preferred_rows() : 1;
}
