// SPDX-License-Identifier: GPL-3.0-or-later
// The file of one picture page: created under a temporary name, written in
// its style and put in place.
#pragma once

#include <optional>
#include <string>

#include "file/safe_output.h"
#include "gallery/work/output_file.h"
#include "settings/gallery_settings.h"
#include "styles/page_fields.h"

// The page of `fields` in the style of `colors` (its pageStyle), as finish_page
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
