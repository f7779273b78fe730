// SPDX-License-Identifier: GPL-3.0-or-later
// The modern style as the run asks it.
#include "styles/modern/modern_style.h"

#include "styles/modern/modern_index_page.h"
#include "styles/modern/modern_names.h"
#include "styles/modern/modern_outputs.h"
#include "styles/modern/modern_picture_page.h"
#include "styles/modern/modern_stylesheet.h"

namespace {

// Its shared files in the order of shared_files().
constexpr size_t kStylesheet = 0;
// Also the bound modern_shared_files() checks, so it must remain the highest index.
constexpr size_t kScript = 1;

// Holds no data: each answer comes from the arguments and the modern helpers, which is why one
// const instance can serve every caller.
class ModernStyle final : public GalleryStyle {
  public:
    const char *name() const override { return "modern"; }

    // The thumbnail by its .jpg name, then the 2x thumbnail beside it and
    // the web version beside the picture (kModernThumbnail2x, ...).
    EntryFiles entry_files(const std::string &name) const override {
        const ModernFileNames names = modern_file_names(name);
        // The order must match kModernThumbnail2x and kModernWebVersion, which index this list
        // later; the flag is true for the preview folder. "a.JPG" gives "a.jpg", "a.2x.jpg" and
        // "a.web.jpg", while "a.png" keeps its extension and gives "a.png.jpg".
        return {names.thumbnail, {{true, names.thumbnail2x}, {false, names.webVersion}}};
    }

    bool has_entry_outputs() const override { return true; }
    std::unique_ptr<EntryOutputs> entry_outputs(const GallerySettings &settings,
                                                const WebFormat &format) const override {
        // The outputs keep a reference to `settings`, so it must outlive them.
        return std::make_unique<ModernOutputs>(settings, format);
    }

    uint64_t output_bytes(const GallerySettings &settings, uint64_t width,
                          uint64_t height) const override {
        return modern_output_bytes(settings, width, height);
    }

    std::string thumbnail_2x_name(const std::vector<std::string> &extraNames,
                                  const ShownOutputs &shown) const override {
        // entry_files() names a 2x file for every entry, but small pictures get none, so the name
        // is given only when the file was written.
        return shown.thumbnail2x && extraNames.size() > kModernThumbnail2x
                   ? extraNames[kModernThumbnail2x]
                   : "";
    }

    std::unique_ptr<IndexPageLayout> index_layout(const GallerySettings &settings,
                                                  const std::vector<std::string> &shared,
                                                  int pages) const override {
        return std::make_unique<ModernIndexLayout>(settings, modern_shared_files(shared), pages);
    }

    std::string picture_page(const PicturePageFields &fields,
                             const GallerySettings &) const override {
        // The settings go unused because the page takes its colours from the linked stylesheet.
        return modern_picture_page_html(fields);
    }

    std::vector<std::string> shared_files() const override {
        // The default member values are the names asked for; their order here must follow
        // kStylesheet and kScript.
        const ModernSharedFiles names;
        return {names.stylesheet, names.script};
    }

    std::string shared_file_bytes(size_t index, const GallerySettings &settings) const override {
        return index == kStylesheet ? modern_stylesheet(settings)
               : index == kScript   ? modern_script()
                                    : "";
    }

    std::span<const OutputSetting> fingerprint_part() const override {
        // Static, so the returned span stays valid after the call. Both boxes decide output sizes,
        // so a change to either must alter the fingerprint.
        static constexpr OutputSetting kSettings[] = {
            {"modern-thumbnail-box", setting_value<&GallerySettings::modernThumbnailBox>},
            {"modern-picture-box", setting_value<&GallerySettings::modernPictureBox>},
        };
        return kSettings;
    }
};

}  // namespace

ModernSharedFiles modern_shared_files(const std::vector<std::string> &planned) {
    ModernSharedFiles shared;
    // Taken both or neither: a list with one name falls back to both defaults instead of mixing
    // planned and default names.
    if (planned.size() > kScript) {
        shared.stylesheet = planned[kStylesheet];
        shared.script = planned[kScript];
    }
    return shared;
}

const GalleryStyle &modern_style() {
    // Built on the first call and kept until the program ends, so the reference can be held.
    static const ModernStyle style;
    return style;
}
