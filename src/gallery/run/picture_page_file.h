// SPDX-License-Identifier: GPL-3.0-or-later
// The file of one picture page: created under a temporary name, written in
// its style and put in place.
#pragma once

#include <optional>
#include <string>

#include "file/failure.h"
#include "file/safe_output.h"
#include "gallery/work/output_file.h"
#include "settings/gallery_settings.h"
#include "styles/page_fields.h"

// The page of `fields` in the style of `colors` (its pageStyle), as finish_page
// writes it.
std::string picture_page_bytes(const PicturePageFields &fields, const GallerySettings &colors);

// Writes the page as name.html into `folder` (the run's open
// destination/pictureDir, which outlives the call): how it was put in
// place (published or replaced_link), or the Failure of the page's path.
// The page is written under a temporary name and renamed into place when
// whole, so a page that cannot be written is simply missing.
Result<PublishStatus> gen(const PicturePageFields &fields, const GallerySettings &colors,
                          const OutputFolder &folder);

// The two halves of gen, for a page whose neighbours are known only later:
// open_page creates the page's file under a temporary name in `folder`
// (the Failure when it cannot, nullopt once open), so that the page is
// known to exist before a neighbour links to it; finish_page writes the
// page of `fields` into that file and puts it in place as name.html (the
// Failure with the file removed when it cannot).
std::optional<Failure> open_page(const PicturePageFields &fields, const OutputFolder &folder,
                                 TemporaryOutput &file);
Result<PublishStatus> finish_page(const PicturePageFields &fields, const GallerySettings &colors,
                                  TemporaryOutput &file);
