// SPDX-License-Identifier: GPL-3.0-or-later
// The two files the modern pages share: the stylesheet, with the page
// colours and the thumbnail box of the settings, and the keyboard script.
#pragma once

#include <string>

#include "settings/gallery_settings.h"

// The stylesheet: colours col1 to col4 (background, link, visited link,
// text) and thumbnails laid out in a grid of modernThumbnailBox cells that
// fits any window from 320 pixels wide up.
std::string modern_stylesheet(const GallerySettings &settings);

// The script: the arrow keys follow a page's Previous and Next links and
// Escape its link to the index page; every link works without it.
std::string modern_script();
