// SPDX-License-Identifier: GPL-3.0-or-later
// The page of one picture: the picture with its navigation and text.
#pragma once

#include <optional>
#include <string>

#include "file/safe_output.h"
#include "gallery/modern_names.h"
#include "gallery/modern_shown.h"
#include "gallery/output_file.h"
#include "settings/gallery_settings.h"

// What a modern picture page shows besides the classic page's fields.
struct ModernPageFields {
    std::string listedName;      // the source's own name: title and caption
    std::string indexPage;       // the index page that holds the picture
    std::string webVersionName;  // shown in place of the picture, if written
    ModernShown shown;
    ModernSharedFiles shared;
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
    // Set for a modern page, which is then written in place of the classic
    // one.
    std::optional<ModernPageFields> modern;
};

// Directory levels from `pictureDir` up to the destination: 0 for an empty
// name, else 1 plus one per "/".
int back_link_depth(const std::string &pictureDir);

// The whole page of `fields`, with the body tag of `colors`.
std::string picture_page_html(const PicturePageFields &fields, const GallerySettings &colors);

// The page of `fields` in its style (fields.modern), as finish_page
// writes it.
std::string picture_page_bytes(const PicturePageFields &fields, const GallerySettings &colors);

// Writes the page as name.html into `folder` (the run's open
// destination/pictureDir, which outlives the call), unless
// `mayWrite` (when given) refuses its path: nullopt then. The page is
// written under a temporary name and renamed into place when whole, so a
// page that cannot be written is simply missing: `failed`, with the reason
// reported (take_failure_reason).
std::optional<PublishStatus> gen(const PicturePageFields &fields, const GallerySettings &colors,
                                 const OutputFolder &folder, const WriteGuard &mayWrite = {});

// The two halves of gen, for a page whose neighbours are known only later:
// open_page creates the page's file under a temporary name in `folder`
// (false when it cannot, with the reason reported), so that the page is
// known to exist before a neighbour links to it; finish_page writes the
// page of `fields` into that file and puts it in place as name.html
// (`failed` with the reason reported, the file removed).
bool open_page(const PicturePageFields &fields, const OutputFolder &folder, TemporaryOutput &file);
PublishStatus finish_page(const PicturePageFields &fields, const GallerySettings &colors,
                          TemporaryOutput &file);

// Path of the page file of the picture `name`.
std::string picture_page_path(const std::string &destination, const std::string &pictureDir,
                              const std::string &name);
