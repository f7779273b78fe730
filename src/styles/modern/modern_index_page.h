// SPDX-License-Identifier: GPL-3.0-or-later
// The modern style's index pages: HTML5 pages with a responsive grid of
// thumbnails, page links by number, and the shared stylesheet and script.
#pragma once

#include <string>

#include "settings/gallery_settings.h"
#include "styles/modern/modern_names.h"
#include "styles/page_fields.h"

// The page links of index page `index` of `pages`: Prev, every page's
// number (the page itself unlinked) and Next; empty for a single page.
std::string modern_page_links(const GallerySettings &settings, int pages, int index);

// The modern index pages of `settings`, linking the `shared` files.
class ModernIndexLayout final : public IndexPageLayout {
  public:
    // `settings` must outlive the layout.
    ModernIndexLayout(const GallerySettings &settings, ModernSharedFiles shared, int pages)
        : settings_(settings), shared_(std::move(shared)), pages_(pages) {}

    std::string head(int pages, int index, const std::string &upLink) const override;
    std::string cell(const IndexCell &cell) const override;
    std::string album(const AlbumCell &cell) const override;
    std::string row_break() const override { return ""; }
    std::string page_break_end(int index) const override { return page_end(index); }
    std::string last_page_end(int index) const override { return page_end(index); }

  private:
    std::string page_end(int index) const;

    const GallerySettings &settings_;
    ModernSharedFiles shared_;
    int pages_;
};

// The document head of a modern page titled `title` (already escaped),
// linking the shared files through `up` ("" or "../" repeated).
std::string modern_document_head(const std::string &title, const ModernSharedFiles &shared,
                                 const std::string &up);
