// SPDX-License-Identifier: GPL-3.0-or-later
// The index page files of one run, written from a style's pieces while the
// worker walks the pictures.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "file/failure.h"
#include "file/safe_output.h"
#include "gallery/work/output_file.h"
#include "settings/gallery_settings.h"
#include "styles/page_fields.h"

// Writes the index pages of one run while the worker walks the pictures:
// the open page, its index and the row and page counters.
class IndexPageWriter {
  public:
    // The pieces of the pages come from `layout`, the run's style's, which
    // outlives the writer. Pages go into `destination`, the run's open settings.tDstName, which
    // outlives the writer; a page whose path `mayWrite` refuses cannot be
    // created. Each page is written under a temporary name and renamed into
    // place when it is closed whole; `onReplacedLink` (may be empty) hears
    // of every page that replaced a link standing at its name.
    IndexPageWriter(const GallerySettings &settings, const IndexPageLayout &layout, int pages,
                    WriteGuard mayWrite, const OutputFolder &destination,
                    std::function<void(const std::string &path)> onReplacedLink = {});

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

    // The page that could not be created or written whole, and why, after
    // one of the calls above returned false.
    const Failure &failure() const { return failure_; }

  private:
    bool open_page(int index);
    bool fail(const std::string &path, std::string reason);
    bool close_page();
    void write(const std::string &text);
    void put(const std::string &text);

    const GallerySettings &settings_;
    const IndexPageLayout *layout_;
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
    Failure failure_;
    int index_ = 0;
    long long column_ = 0;
    long long onPage_ = 0;
};
