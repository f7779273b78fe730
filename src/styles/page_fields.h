// SPDX-License-Identifier: GPL-3.0-or-later
// What the run hands a page style to write: the cells of an index page, the
// fields of a picture page, and the pieces an index page is made of.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "settings/gallery_settings.h"
#include "styles/common/shown_outputs.h"

// What an index page shows of one written picture.
struct IndexCell {
    std::string name;     // output name: the picture's page is name.html
    std::string comment;  // the entry's comment
    // For the styles that show more (the classic cell reads the two
    // above): the source's own name (its caption), the thumbnail's name and
    // size, and the 2x thumbnail's name (empty when there is none).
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
    // album's folder ("prev/a.jpg"); empty when it has none; with its size
    // and 2x version (empty for none) for the styles that show them.
    std::string cover;
    std::string cover2x;
    int coverWidth = 0;
    int coverHeight = 0;
};

// The pieces of a page style's index pages, in the order the writer puts
// them: a head when a page opens (with the link up to the parent album,
// when there is one), a cell per sub-album, one per written picture, a row
// break after every picture that fills a row, and an end when a page closes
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

// What one picture page shows, with the names it links to.
struct PicturePageFields {
    std::string destination;                        // tDstName
    std::string pictureDir;                         // tPictureDir
    std::string name;                               // output name of the picture
    std::optional<std::string> previous;            // output name before, or none
    std::string mainPage;                           // tHtmlName
    std::optional<std::string> next;                // output name after, or none
    std::string comment;                            // the entry's comment
    PictureText textMode = PictureText::kFilename;  // tCommSubpage
    PageMenu menuMode = PageMenu::kOnTop;           // tPageMenu
    // What the styles that show more than the name and the comment read:
    std::string listedName;               // the source's own name
    std::string indexPage;                // the index page that holds the picture
    std::vector<std::string> extraNames;  // the entry's further files (EntryFiles::extras)
    ShownOutputs shown;                   // what its work wrote
    std::vector<std::string> shared;      // the style's shared files, as planned
};
