// SPDX-License-Identifier: GPL-3.0-or-later
// The classic style's picture page: the picture centred, navigation rows,
// its name and comment.
#pragma once

#include <string>

#include "settings/gallery_settings.h"
#include "styles/page_fields.h"

// The whole page of `fields`, with the body tag of `colors`.
std::string picture_page_html(const PicturePageFields &fields, const GallerySettings &colors);
