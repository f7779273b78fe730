// SPDX-License-Identifier: GPL-3.0-or-later
// What a page style declares, and the table of styles the run looks its
// style up in. The run asks its style for everything that differs between
// styles: the files of an entry and the pictures in them, the index pages,
// the picture pages, the files every page shares and the style's part of
// the update fingerprint. A style is a folder of src/styles/ with one line
// in the table (table/style_table.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "codecs/loader.h"
#include "codecs/web_format.h"
#include "pixels/picture.h"
#include "pixels/row_sink.h"
#include "settings/gallery_settings.h"
#include "settings/output_setting.h"
#include "settings/picture_sizes.h"
#include "styles/common/shown_outputs.h"
#include "styles/page_fields.h"

// A file an entry gets besides its thumbnail, picture and page: its folder
// (tPreviewDir, else tPictureDir) and its name there.
struct EntryFileName {
    bool inPreviewDir = false;
    std::string name;
};

// The names of an entry's files, from its output name: the thumbnail's
// name in tPreviewDir, then the further files in the style's own order
// (the order of PlannedPicture::extras and PicturePageFields::extraNames).
struct EntryFiles {
    std::string thumbnail;
    std::vector<EntryFileName> extras;
};

// A style's own resized outputs of one picture, made from one decode: a
// row sink that sizes them when the rows start. The thumbnail goes to
// EntryFiles::thumbnail, extra `i` to EntryFiles::extras[i].
class EntryOutputs : public RowSink {
  public:
    // A hint rule for a reduced decode (fast thumbnails) that still has
    // the pixels the outputs need; it notes the full size they are sized by.
    virtual LoadHintRule reduced_decode_rule() = 0;
    // The picture's full upright size (also after a reduced decode), once
    // started.
    virtual PictureSize full_size() const = 0;
    // The finished outputs (once each); false when there is none.
    virtual bool take_thumbnail(Picture *picture) = 0;
    virtual size_t extra_count() const = 0;
    virtual bool take_extra(size_t index, Picture *picture) = 0;
    // Notes in `shown` that extra `index` was written at `size`.
    virtual void note_extra(size_t index, PictureSize size, ShownOutputs &shown) const = 0;
};

// A page style.
class GalleryStyle {
  public:
    virtual ~GalleryStyle() = default;

    // Its name, as the command line gives it.
    virtual const char *name() const = 0;

    // The files of the entry whose output name is `name`.
    virtual EntryFiles entry_files(const std::string &name) const = 0;

    // Whether it makes the pictures of its entry files itself: false for a
    // style whose files are the thumbnail and the picture as the picture
    // settings (tScale, tJpeg) make them; true for one that gives its own
    // outputs of a picture of `format` (the source's, from entry_outputs;
    // the picture is then copied as it is).
    virtual bool has_entry_outputs() const = 0;
    virtual std::unique_ptr<EntryOutputs> entry_outputs(const GallerySettings &settings,
                                                        const WebFormat &format) const = 0;

    // Bytes the resized outputs of a width x height picture hold at most,
    // for the run's memory budget.
    virtual uint64_t output_bytes(const GallerySettings &settings, uint64_t width,
                                  uint64_t height) const = 0;

    // The name of the entry's 2x thumbnail as its pages link it (in
    // tPreviewDir), from its further files' names and what its work wrote;
    // empty when it has none.
    virtual std::string thumbnail_2x_name(const std::vector<std::string> &extraNames,
                                          const ShownOutputs &shown) const = 0;

    // The pieces of its index pages, for `pages` pages linking the shared
    // files by their planned names `shared`. `settings` must outlive it.
    virtual std::unique_ptr<IndexPageLayout> index_layout(const GallerySettings &settings,
                                                          const std::vector<std::string> &shared,
                                                          int pages) const = 0;

    // The whole picture page of `fields`, with the page colours of
    // `settings`.
    virtual std::string picture_page(const PicturePageFields &fields,
                                     const GallerySettings &settings) const = 0;

    // The files every page of it shares, by the names it asks for in the
    // destination (the plan may number them), and the bytes of file
    // `index` of them.
    virtual std::vector<std::string> shared_files() const = 0;
    virtual std::string shared_file_bytes(size_t index, const GallerySettings &settings) const = 0;

    // Its own settings that shape its outputs: their entries in the update
    // fingerprint, after the run's (output_settings).
    virtual std::span<const OutputSetting> fingerprint_part() const = 0;
};

// The style of `style`.
const GalleryStyle &page_style(PageStyle style);

// Every style, in the table's order.
std::span<const GalleryStyle *const> page_styles();
