// SPDX-License-Identifier: GPL-3.0-or-later
// The modern style's picture page: the picture fitted to the window, its
// caption, and the links to its neighbours and its index page.
#pragma once

#include <cstdint>
#include <string>

#include "settings/gallery_settings.h"
#include "styles/page_fields.h"

// A file size as people read it: "812 bytes", "35 kB", "4.2 MB".
std::string readable_file_size(uint64_t bytes);

// The whole modern page of `fields`.
std::string modern_picture_page_html(const PicturePageFields &fields);
