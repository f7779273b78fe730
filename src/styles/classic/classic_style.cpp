// SPDX-License-Identifier: GPL-3.0-or-later
// The classic style as the run asks it.
#include "styles/classic/classic_style.h"

#include <algorithm>
#include <climits>

#include "styles/classic/index_page.h"
#include "styles/classic/picture_page.h"

namespace {

// Answers the GalleryStyle interface for the classic style, in large part by saying that it adds
// nothing: no extra entry outputs, shared files or fingerprint settings. output_bytes adds up
// pixel data from the sizes that thumbnail_size and picture_size give, while index_layout and
// picture_page hand their work to the classic page code. The class has no fields, so one const
// instance serves every caller.
class ClassicStyle final : public GalleryStyle {
  public:
    const char *name() const override { return "classic"; }

    // The thumbnail keeps the entry's own name; there are no further files.
    EntryFiles entry_files(const std::string &name) const override { return {name, {}}; }

    bool has_entry_outputs() const override { return false; }
    std::unique_ptr<EntryOutputs> entry_outputs(const GallerySettings &,
                                                const WebFormat &) const override {
        return nullptr;
    }

    // The thumbnail, and the re-encoded picture (whole when it is not
    // resized).
    uint64_t output_bytes(const GallerySettings &settings, uint64_t width,
                          uint64_t height) const override {
        // The size functions are called with int, so larger sides must not reach the casts below;
        // the whole picture at three bytes a pixel is the answer instead.
        if (width > INT32_MAX || height > INT32_MAX) {
            return width * height * 3;
        }
        const int w = static_cast<int>(width);
        const int h = static_cast<int>(height);
        const auto bytes = [](PictureSize size) {
            // Negative sides become 0 first, as converting them to uint64_t would give a huge
            // count. A 160 by 120 size gives 57600.
            return uint64_t(std::max(size.width, 0)) * uint64_t(std::max(size.height, 0)) * 3;
        };
        uint64_t total = bytes(thumbnail_size(settings, w, h));
        // Pictures kept as loaded add nothing, which leaves the thumbnail's bytes alone.
        if (settings.tJpeg != PictureFiles::kAsLoaded) {
            total += bytes(picture_size(settings, w, h).value_or(PictureSize{w, h}));
        }
        return total;
    }

    std::string thumbnail_2x_name(const std::vector<std::string> &,
                                  const ShownOutputs &) const override {
        return "";
    }

    std::unique_ptr<IndexPageLayout> index_layout(const GallerySettings &settings,
                                                  const std::vector<std::string> &,
                                                  int) const override {
        return std::make_unique<ClassicIndexLayout>(settings);
    }

    std::string picture_page(const PicturePageFields &fields,
                             const GallerySettings &settings) const override {
        return picture_page_html(fields, settings);
    }

    std::vector<std::string> shared_files() const override { return {}; }
    std::string shared_file_bytes(size_t, const GallerySettings &) const override { return ""; }

    // The sizes its outputs have are the run's own settings already.
    std::span<const OutputSetting> fingerprint_part() const override { return {}; }
};

}  // namespace

const GalleryStyle &classic_style() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const ClassicStyle style;
    return style;
}
