// SPDX-License-Identifier: GPL-3.0-or-later
// The modern style's resized outputs of one picture: their sizes, and the
// row sink that makes them all from one decode.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "codecs/loader.h"
#include "codecs/web_format.h"
#include "scale/band_resize.h"
#include "scale/picture_sink.h"
#include "scale/row_fan_out.h"
#include "settings/gallery_settings.h"
#include "settings/picture_sizes.h"
#include "styles/style.h"

// `width` x `height` fitted inside a `box` x `box` square with its aspect
// kept: the longer side becomes `box`, the other is rounded and at least 1.
// A picture that fits already keeps its size (nothing is enlarged).
PictureSize fit_in_box(int width, int height, int box);

// The sizes of a picture's modern outputs.
struct ModernSizes {
    PictureSize thumbnail;  // fitted in settings.modernThumbnailBox
    // Twice the thumbnail, for screens of double density: only when the
    // picture has at least that many pixels both ways.
    std::optional<PictureSize> thumbnail2x;
    // The JPEG the picture page shows in place of the file itself: for a
    // format browsers do not show, and for a still picture larger than
    // settings.modernPictureBox; fitted in that box.
    std::optional<PictureSize> webVersion;
};

// The sizes for an upright `width` x `height` picture of `format`.
ModernSizes modern_sizes(const GallerySettings &settings, int width, int height,
                         const WebFormat &format);

// Bytes the modern outputs of a width x height picture hold at most (its
// web version counted as if it were needed).
uint64_t modern_output_bytes(const GallerySettings &settings, uint64_t width, uint64_t height);

// Sizes the outputs when the rows start, then resizes the rows for each of
// them as they arrive, so a picture is decoded once and never held whole
// (unless an output has the picture's own size).
class ModernOutputs final : public EntryOutputs {
  public:
    // `settings` must outlive the sink; `format` is the source's.
    ModernOutputs(const GallerySettings &settings, const WebFormat &format);

    // A hint rule for a reduced decode (fast thumbnails) that still has
    // twice the pixels of the largest output: it notes the full size the
    // outputs are then sized by.
    LoadHintRule reduced_decode_rule() override;

    bool start(int width, int height, int channels) override;
    bool put_rows(const uint8_t *rows, size_t stride, int count) override;
    bool finish() override;
    void abort() override;
    int preferred_rows() const override;

    // The picture's full upright size (also after a reduced decode) and
    // the outputs' sizes, once started.
    PictureSize full_size() const override { return full_; }
    const ModernSizes &sizes() const { return sizes_; }

    // The finished outputs (once each); false when there is none.
    bool take_thumbnail(Picture *picture) override { return thumbnail_.take_picture(picture); }
    bool take_thumbnail2x(Picture *picture) { return thumbnail2x_.take_picture(picture); }
    bool take_web_version(Picture *picture) { return webVersion_.take_picture(picture); }

    // The extras in the order of modern_entry_files: the 2x thumbnail and
    // the web version.
    size_t extra_count() const override { return 2; }
    bool take_extra(size_t index, Picture *picture) override;
    void note_extra(size_t index, PictureSize size, ShownOutputs &shown) const override;

  private:
    RowSink *branch(std::unique_ptr<BandResizer> &resizer, PictureSink &sink, PictureSize size);

    const GallerySettings &settings_;
    WebFormat format_;
    PictureSize full_{-1, -1};
    PictureSize decoded_{-1, -1};
    ModernSizes sizes_;
    PictureSink thumbnail_;
    PictureSink thumbnail2x_;
    PictureSink webVersion_;
    std::unique_ptr<BandResizer> resizers_[3];
    std::unique_ptr<RowFanOut> fanOut_;
};
