// SPDX-License-Identifier: GPL-3.0-or-later
// The classic style's index pages: tables of thumbnails spread over
// numbered pages.
#pragma once

#include <string>

#include "settings/gallery_settings.h"
#include "styles/page_fields.h"

// Head of index page `index` of `pages`: document head, body tag, heading
// (the site title, a %d/%% template when there are several pages), the
// link up to the parent album when `upLink` (a path from the page) is not
// empty, the top menu and the opening of the thumbnail table.
std::string index_page_head(const GallerySettings &settings, int pages, int index,
                            const std::string &upLink = {});

// The thumbnail cell of a written picture with output name `name`.
std::string thumbnail_cell(const GallerySettings &settings, const std::string &name,
                           const std::string &comment);

// What closes page `index` at a page break: table end, bottom menu,
// footer and page close.
std::string page_break_end(const GallerySettings &settings, int index);

// What closes the last page written, `index`, when the pictures are done.
std::string last_page_end(const GallerySettings &settings, int index);

// The footer row with the validator link, and the page close.
std::string footer_and_close();

// The classic cell of a sub-album: its cover and its name with the number
// of its pictures, both linking to its first index page.
std::string album_cell(const GallerySettings &settings, const AlbumCell &cell);

// The classic pages' pieces: the functions above.
class ClassicIndexLayout final : public IndexPageLayout {
  public:
    // `settings` must outlive the layout.
    explicit ClassicIndexLayout(const GallerySettings &settings) : settings_(settings) {}
    std::string head(int pages, int index, const std::string &upLink) const override {
        return index_page_head(settings_, pages, index, upLink);
    }
    std::string cell(const IndexCell &cell) const override {
        return thumbnail_cell(settings_, cell.name, cell.comment);
    }
    std::string album(const AlbumCell &cell) const override { return album_cell(settings_, cell); }
    std::string row_break() const override { return "</tr>\n<tr>\n"; }
    std::string page_break_end(int index) const override {
        return ::page_break_end(settings_, index);
    }
    std::string last_page_end(int index) const override {
        return ::last_page_end(settings_, index);
    }

  private:
    const GallerySettings &settings_;
};
