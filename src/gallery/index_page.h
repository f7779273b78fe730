// SPDX-License-Identifier: GPL-3.0-or-later
// The index pages: tables of thumbnails spread over numbered pages.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "file/safe_output.h"

#include "gallery/output_file.h"
#include "settings/gallery_settings.h"

// File name of the index page with index `index`: `htmlName` for 0, else
// the number index - 1 followed by `htmlName` (0index.html, 1index.html...).
std::string page_name(int index, const std::string &htmlName);

// The site title `title` as page `index` of `pages` shows it: as it is for
// a single page, else with each %d the page number (index + 1) and each %%
// one %; any other character, a lone % too, stays as it is.
std::string site_title_of_page(const std::string &title, int pages, int index);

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

// What an index page shows of one written picture.
struct IndexCell {
    std::string name;     // output name: the picture's page is name.html
    std::string comment;  // the entry's comment
    // The modern style's: the source's own name (its caption), the
    // thumbnail's name and size, and the 2x thumbnail's name (empty when
    // there is none).
    std::string listedName;
    std::string thumbnailName;
    std::string thumbnail2xName;
    int thumbnailWidth = 0;
    int thumbnailHeight = 0;
};

// What an index page shows of a sub-album.
struct AlbumCell {
    std::string folder;  // its folder in the destination (planned name)
    std::string name;    // its source folder's name, the cell's caption
    int pictures = 0;    // in it and in its own sub-albums
    // The cover, the thumbnail of its first picture, as a path from the
    // album's folder ("prev/a.jpg"); empty when it has none. The modern
    // style's also has its size and 2x version (empty for none).
    std::string cover;
    std::string cover2x;
    int coverWidth = 0;
    int coverHeight = 0;
};

// The classic cell of a sub-album: its cover and its name with the number
// of its pictures, both linking to its first index page.
std::string album_cell(const GallerySettings &settings, const AlbumCell &cell);

// The pieces of a page style's index pages, in the order the writer puts
// them: a head when a page opens (with the link up to the parent album,
// when there is one), a cell per sub-album, one per written picture, a row
// break
// after every picture that fills a row, and an end when a page closes
// (at a page break, or as the last page).
class IndexPageLayout {
  public:
    virtual ~IndexPageLayout() = default;
    virtual std::string head(int pages, int index, const std::string &upLink) const = 0;
    virtual std::string cell(const IndexCell &cell) const = 0;
    virtual std::string album(const AlbumCell &cell) const = 0;
    virtual std::string row_break() const = 0;
    virtual std::string page_break_end(int index) const = 0;
    virtual std::string last_page_end(int index) const = 0;
};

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

// Writes the index pages of one run while the worker walks the pictures:
// the open page, its index and the row and page counters.
class IndexPageWriter {
  public:
    // Pages go into `destination`, the run's open settings.tDstName, which
    // outlives the writer; a page whose path `mayWrite` refuses cannot be
    // created. Each page is written under a temporary name and renamed into
    // place when it is closed whole; `onReplacedLink` (may be empty) hears
    // of every page that replaced a link standing at its name.
    IndexPageWriter(const GallerySettings &settings, int pages, WriteGuard mayWrite,
                    const OutputFolder &destination,
                    std::function<void(const std::string &path)> onReplacedLink = {});

    // Pages of another style than the classic one: from here on, the
    // pieces come from `layout`, which must outlive the writer. Call it
    // before open_first.
    void use_layout(const IndexPageLayout &layout) { layout_ = &layout; }

    // The pages of a sub-album: each links up to `upLink` (the parent's
    // first index page, as a path from them). Call it before open_first.
    void link_up(std::string upLink) { upLink_ = std::move(upLink); }

    // Opens page 0 and writes its head. False when it cannot be created.
    bool open_first();

    // Writes the cell of a written picture into the open page.
    void add_cell(const std::string &name, const std::string &comment);
    void add_cell(const IndexCell &cell);
    // Writes the cell of a sub-album into the open page.
    void add_album_cell(const AlbumCell &cell);

    // Counts one picture (written or skipped) in the row and the page,
    // closing them when full. `picturesRemain` tells whether a page break
    // opens a next page. False when that page cannot be created, or when
    // the page just closed could not be written whole (a full disk); no
    // page is open then.
    bool count_picture(bool picturesRemain);

    // Closes the open page (if any) with its end. False when that page
    // could not be written whole.
    bool finish();

    // The path of the page that could not be created or written whole
    // after one of the calls above returned false; its reason is reported
    // (take_failure_reason).
    const std::string &failed_page() const { return failedPage_; }

  private:
    bool open_page(int index);
    bool close_page();
    void write(const std::string &text);
    void put(const std::string &text);

    const GallerySettings &settings_;
    ClassicIndexLayout classic_;
    const IndexPageLayout *layout_ = &classic_;
    std::string upLink_;
    WriteGuard mayWrite_;
    int pages_;
    long long perRow_;
    long long perPage_;
    const OutputFolder &destination_;
    std::function<void(const std::string &path)> onReplacedLink_;
    OutputFolder pageFolder_;  // the folder of a page name with a "/"
    TemporaryOutput file_;
    std::FILE *stream_ = nullptr;  // file_'s stream while a page is open
    std::string pageName_;         // the open page's name in its folder
    std::string pageText_;         // its bytes so far, kept for an update
    bool writeFailed_ = false;     // a write to the open page fell short
    int writeError_ = 0;           // errno of the first write that fell short
    std::string openPage_;         // the open page's path
    std::string failedPage_;
    int index_ = 0;
    long long column_ = 0;
    long long onPage_ = 0;
};
