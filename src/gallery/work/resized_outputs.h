// SPDX-License-Identifier: GPL-3.0-or-later
// The row sink that makes a picture's resized outputs (its thumbnail, and
// its re-encoded picture) from the rows of one decode, holding no more of
// the source picture than the resize filters need.
#pragma once

#include <memory>
#include <optional>

#include "codecs/loader.h"
#include "scale/band_resize.h"
#include "scale/picture_sink.h"
#include "scale/row_fan_out.h"
#include "settings/gallery_settings.h"
#include "settings/picture_sizes.h"

// Sizes both outputs when the rows start, from the full picture's size,
// then resizes the rows for each output as they arrive. The outputs are
// the pixels the whole-picture resizes give: a size the resize cannot make
// leaves that output unresized, as they leave it.
class ResizedOutputs final : public RowSink {
  public:
    // `reencode`: the picture is re-encoded (resized by settings.tScale, or
    // kept as decoded), so it is made besides the thumbnail. `settings`
    // must outlive the sink.
    ResizedOutputs(const GallerySettings &settings, bool reencode);

    // A hint rule for a reduced decode sized by the thumbnail: it notes the
    // full size the thumbnail is then sized by.
    LoadHintRule thumbnail_rule();

    // Sizes the outputs; false (the decode then ends) when the thumbnail
    // would be below 1 pixel or a buffer cannot be made.
    bool start(int width, int height, int channels) override;
    bool put_rows(const uint8_t *rows, size_t stride, int count) override;
    bool finish() override;
    void abort() override;
    int preferred_rows() const override;

    // The finished outputs (once each); false when there is none.
    bool take_thumbnail(Picture *thumbnail) { return thumbnail_.take_picture(thumbnail); }
    bool take_picture(Picture *picture) { return picture_.take_picture(picture); }

    // The full picture's size once the rows started; -1 x -1 before.
    PictureSize full_size() const { return full_; }

    // Whether the rows were refused at their start because the thumbnail
    // would be below 1 pixel: the source is a picture all the same.
    bool thumbnail_below_one_pixel() const { return thumbnailBelowOnePixel_; }

  private:
    RowSink *branch(std::unique_ptr<BandResizer> &resizer, PictureSink &sink,
                    std::optional<PictureSize> size);

    const GallerySettings &settings_;
    bool reencode_;
    PictureSize full_{-1, -1};
    bool thumbnailBelowOnePixel_ = false;
    PictureSink thumbnail_;
    PictureSink picture_;
    std::unique_ptr<BandResizer> thumbnailResizer_;
    std::unique_ptr<BandResizer> pictureResizer_;
    std::unique_ptr<RowFanOut> fanOut_;
};
